#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ads/AdPacing.h"
#include "app/EventLog.h"
#include "app/Options.h"
#include "app/Script.h"
#include "runtime/DesktopAds.h"
#include "runtime/Recording.h"
#include "runtime/SaveFiles.h"
#include "runtime/World.h"

namespace rt {
class IniStore;
}  // namespace rt

namespace teselas {

class Teselas;

// A run that cannot start: the message and the exit status it ends with.
class RunError : public std::runtime_error {
 public:
  RunError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// The device a run plays on, made by the build's own code: a window, offscreen, or a browser page.
struct Backend {
  std::unique_ptr<rt::AssetCatalog> assets;
  std::unique_ptr<rt::SaveFiles> saveFiles;  // under the store, when the backend keeps its own
  std::unique_ptr<rt::IniStore> ini;
  std::unique_ptr<rt::Platform> platform;  // over the assets and the store above
  std::function<void()> waitForNextFrame;  // paces a window; empty: frames run flat out
};

// Makes the backend the options ask for, its platform passing advert calls to ads. Throws
// RunError or rt::AssetError when it cannot.
using BackendMaker = std::function<Backend(const Options& options, rt::AdService& ads)>;

// One run of the program: the backend the command line asks for, the recording layer over it,
// the game, the script being played and the events and input being written.
class App : public rt::WorldObserver {
 public:
  // Sets everything up and enters the menu. Throws ScriptError (65), RunError, or rt::AssetError (2).
  // The paced advert calls reach adService (a desktop's, which shows nothing, when null); with an
  // events stream, event lines go there whatever the options say.
  App(const Options& options, const BackendMaker& makeBackend, std::unique_ptr<rt::AdService> adService = nullptr,
      std::ostream* events = nullptr);
  // The desktop's: a window, or offscreen with --headless, over the assets folder and save folder.
  App(const Options& options, const std::filesystem::path& executable);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // One step of the run: the script's commands up to its next frame, then that frame. The desktop
  // loop calls it, and so can a browser's main loop; false once the run is over.
  bool frame();
  // In a window, waits for the next 1/60 s frame boundary; headless runs go flat out.
  void waitForNextFrame();
  // The fields of a state event now, as `dump` writes them, and the frames run so far.
  Json state() const;
  long framesRun() const;
  // Writes the last frame (--screenshot) and the recorded input (--record); returns the exit status.
  int finish();

  void screenEntered(const std::string& name) override;
  void gameEnded() override;

 private:
  bool stop() {
    over_ = true;
    return false;
  }
  // Runs the commands that take no frame; false when the run must stop (quit, failed screenshot).
  bool runCommandsBetweenFrames();
  void loadCommand();
  void dump();

  Options options_;
  std::vector<ScriptCommand> script_;
  size_t pc_ = 0;
  long framesLeft_ = 0;  // of the script command at pc_

  std::ofstream eventsFile_;
  EventLog events_{nullptr};
  EventLog dumps_{nullptr};
  std::ofstream recordFile_;
  std::optional<ScriptWriter> recorder_;

  std::unique_ptr<rt::AdService> adService_;
  AdPacing pacedAds_{*adService_};  // the service as the game sees it: interstitials kept rare
  Backend backend_;
  std::unique_ptr<rt::RecordingPlatform> platform_;
  std::unique_ptr<rt::World> world_;
  std::unique_ptr<Teselas> game_;

  std::optional<long> frameLimit_;
  std::deque<rt::Point> taps_;  // taps waiting for a frame without Back held
  bool over_ = false;
  int status_ = 0;
};

// The desktop's backend: a window, or offscreen with --headless.
Backend desktopBackend(const Options& options, rt::AdService& ads, const std::filesystem::path& executable);

// The assets folder used without --assets: beside the program, then the build tree, then the
// install prefix. Throws RunError (2) when none exists.
std::filesystem::path findAssets(const std::filesystem::path& executable);

}  // namespace teselas
