// Prints what one headless frame costs and how memory behaves over a run through every level.
//   teselas_bench [ASSETS_DIR]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/GameWiring.h"
#include "runtime/Assets.h"
#include "runtime/DesktopAds.h"
#include "runtime/IniFileStore.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/sdl/SdlCanvas.h"

namespace fs = std::filesystem;

namespace {

long residentKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

void storeLevel(const fs::path& dir, int level) {
  std::ofstream(dir / "niveles.ini") << "[niveles]\nactual = " << level << "\nmonedas = 100\n";
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path assetsDir = argc > 1 ? fs::path(argv[1]) : fs::path(TESELAS_ASSETS_BUILD_DIR);
  const fs::path saveDir = fs::temp_directory_path() / ("teselas-bench-" + std::to_string(getpid()));
  fs::create_directories(saveDir);

  rt::AssetCatalog assets = rt::AssetCatalog::load(assetsDir);
  rt::IniFileStore ini(saveDir);
  rt::DesktopAds ads;
  const rt::GameProfile profile = teselas::GameWiring::profile();
  rt::HeadlessPlatform platform(assets, ini, ads, profile.view);
  platform.attachCanvas(rt::makeOffscreenCanvas(assets, profile));
  rt::World world(platform, assets, profile.view);
  teselas::GameWiring game(world);

  // A nine-letter level with the hint popup open: the busiest game screen there is.
  storeLevel(saveDir, 13);
  world.enterScreen("room1");
  if (rt::Widget* hint = world.first("Biblia")) {
    rt::Rect box = world.imageBox(*hint);
    platform.queueTap({box.left + box.width / 2, box.top + box.height / 2});
  }
  rt::FrameInput input;
  for (int i = 0; i < 40; ++i) {
    platform.pollInput(input);
    world.frame(input);
  }
  // Up to 40 widgets with a few more counters, each an image and a number.
  for (int extra = 0; world.widgets().size() < 40; ++extra) world.create("Monedas", 60 + 90 * (extra % 4), 480);
  const size_t widgets = world.widgets().size();
  std::vector<double> micros;
  for (int i = 0; i < 600; ++i) {
    platform.pollInput(input);
    auto t0 = std::chrono::steady_clock::now();
    world.frame(input);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  std::printf(
      "headless frame, %zu widgets (nine letters, hint open), drawn offscreen at 1x: median %.1f us, p90 %.1f us (600 "
      "frames)\n",
      widgets, micros[micros.size() / 2], micros[micros.size() * 9 / 10]);

  // Memory over a run through all 61 levels: each level's game screen entered and drawn.
  std::printf("level  rss_kb  peak_rss_kb\n");
  for (int level = 1; level <= 61; ++level) {
    storeLevel(saveDir, level);
    world.enterScreen("room1");
    for (int i = 0; i < 3; ++i) {
      platform.pollInput(input);
      world.frame(input);
    }
    std::printf("%5d  %6ld  %11ld\n", level, residentKb("VmRSS:"), residentKb("VmHWM:"));
  }
  fs::remove_all(saveDir);
  return 0;
}
