#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWiring.h"
#include "runtime/Assets.h"
#include "runtime/DesktopAds.h"
#include "runtime/IniFileStore.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/sdl/SdlCanvas.h"

struct SDL_Window;
struct SDL_Renderer;

namespace bench {

// Milliseconds the set-up took, in the order the program does it.
struct StartParts {
  double assets = 0, window = 0, canvas = 0, game = 0, firstFrame = 0;
};

struct FrameFigure {
  std::string screen;
  double game = 0, floor = 0;  // median ms of an uncapped frame
  double ratio = 0;            // median of the pairs' ratios
};

struct ChangeFigure {
  std::string what;
  std::vector<double> ms;  // the frame that changes screen, one per round
};

// The game in a 480 x 800 window of its own, driven in-process: frames forced to draw, screen changes
// timed frame by frame, and the floor that draws the same textures from memory on the same renderer.
class WindowBench {
 public:
  WindowBench(const std::filesystem::path& assets, const std::filesystem::path& saveDir,
              const std::filesystem::path& rasterCache);
  ~WindowBench();

  const StartParts& start() const { return start_; }
  // Paired game and floor frames on the menu, a nine-letter level and that level with its hint open.
  std::vector<FrameFigure> frames(int pairs);
  // Rounds through levels first..first+rounds-1: Jugar from the menu, the solving tap, Jugar on the
  // answer screen, Back to the menu.
  std::vector<ChangeFigure> changes(int first, int rounds);
  // Enters each level's game screen in turn; returns resident kB after each.
  std::vector<long> walkLevels(int levels);

 private:
  double frame(bool force);
  void run(int n) {
    for (int i = 0; i < n; ++i) frame(false);
  }
  double tapType(const std::string& type);
  void storeLevel(int level);
  FrameFigure pair(const std::string& screen, int pairs);

  std::filesystem::path saveDir_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<rt::AssetCatalog> assets_;
  std::unique_ptr<rt::IniFileStore> ini_;
  rt::DesktopAds ads_;
  std::unique_ptr<rt::HeadlessPlatform> platform_;
  std::unique_ptr<rt::World> world_;
  std::unique_ptr<teselas::GameWiring> game_;
  StartParts start_;
  rt::Canvas* canvas_ = nullptr;
};

long residentKb(const char* field = "VmRSS:", int pid = 0);
double median(std::vector<double> v);

}  // namespace bench
