#pragma once
// A real game on the headless backend: the repo's assets, a fresh save folder of its own, and every
// service call (sound, effect, address, advert, INI write) remembered in order by the runtime's
// recording layer, as the program reports them. Tests enter screens, tap widgets by type, run frames, hold Back, and
// read the game state and niveles.ini.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "game/GameWiring.h"
#include "runtime/Assets.h"
#include "runtime/DesktopAds.h"
#include "runtime/IniFileStore.h"
#include "runtime/Recording.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "state/Game.h"

namespace teselas::testing {

namespace fs = std::filesystem;

struct IniWrite {
  std::string file, section, key;
  double value = 0;
  bool operator==(const IniWrite&) const = default;
};

// The repo's assets, read once per test run: they never change while tests run.
inline const rt::AssetCatalog& realAssets() {
  static const rt::AssetCatalog catalog = rt::AssetCatalog::load(TESELAS_SOURCE_DIR "/assets");
  return catalog;
}

class TestGame {
 public:
  // save: the content of niveles.ini before the game starts; none for a new installation.
  explicit TestGame(std::optional<std::string> save = std::nullopt) {
    if (save) std::ofstream(saveFile(), std::ios::binary) << *save;
    wiring_ = std::make_unique<GameWiring>(world);
  }
  // The store over other save files than the folder's (storage that fails, or answers later).
  explicit TestGame(rt::SaveFiles& saveFiles) : files(saveFiles) { wiring_ = std::make_unique<GameWiring>(world); }

  Game& game() { return wiring_->game(); }
  GameState& state() { return wiring_->game().state; }
  ProgressStore& store() { return wiring_->game().store; }

  // Goes to a screen the way a button does; applied at once, outside any handler.
  void enter(std::string_view screen) { world.gotoScreen(screen); }
  // The menu first (it deals the default letters), then the game screen.
  void play() {
    enter("room2");
    enter("room1");
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      rt::FrameInput in;
      platform.pollInput(in);
      world.frame(in);
    }
  }
  // A tap released at p, delivered in the frame that then runs.
  void tap(rt::Point p) {
    platform.queueTap(p);
    frames();
  }
  // Taps the first widget of the type at the centre of its image box; false when there is none.
  bool tap(std::string_view type) {
    rt::Widget* w = world.first(type);
    if (!w) return false;
    rt::Rect box = world.imageBox(*w);
    tap({box.left + box.width / 2, box.top + box.height / 2});
    return true;
  }
  // Holds the Back key for n frames, then lets it go.
  void holdBack(int n = 1) {
    platform.setBackDown(true);
    frames(n);
    platform.setBackDown(false);
  }

  fs::path saveFile() const { return saveDir.path() / "niveles.ini"; }
  // A key of section "niveles" as the next run of the game would read it from disk.
  std::optional<double> stored(std::string_view key) const {
    rt::IniFileStore fresh(saveDir.path());
    rt::IniFile& file = fresh.open("niveles.ini");
    if (!file.hasKey("niveles", key)) return std::nullopt;
    return file.readNumber("niveles", key, 0);
  }
  std::optional<std::string> storedText() const {
    std::ifstream in(saveFile(), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every number written to the store, in order.
  std::vector<IniWrite> writes() const {
    std::vector<IniWrite> out;
    for (const rt::PlatformEvent& e : events) {
      if (e.event != "ini_write") continue;
      IniWrite w;
      for (const auto& [key, value] : e.fields) {
        if (key == "file") w.file = std::get<std::string>(value);
        if (key == "section") w.section = std::get<std::string>(value);
        if (key == "key") w.key = std::get<std::string>(value);
        if (key == "value") w.value = std::get<double>(value);
      }
      out.push_back(w);
    }
    return out;
  }
  // The names of the events since the last clear, in order ("sound", "ini_write" ...).
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const rt::PlatformEvent& e : events) names.push_back(e.event);
    return names;
  }

  TempDir saveDir;
  rt::IniFileStore files{saveDir.path()};
  rt::DesktopAds ads;
  rt::HeadlessPlatform platform{realAssets(), files, ads, GameWiring::profile().view};
  std::vector<rt::PlatformEvent> events;
  rt::RecordingPlatform recording{platform, [this](const rt::PlatformEvent& e) { events.push_back(e); }};
  rt::World world{recording, realAssets(), GameWiring::profile().view};

 private:
  std::unique_ptr<GameWiring> wiring_;
};

}  // namespace teselas::testing
