#pragma once
// A real game on the headless backend: the repo's assets, a fresh save folder of its own, every INI
// write remembered in order. Tests enter screens, tap widgets by type, run frames, hold Back, and read
// the game state and niveles.ini.

#include <stdlib.h>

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

#include "runtime/Assets.h"
#include "runtime/DesktopAds.h"
#include "runtime/IniFileStore.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "screens/Teselas.h"
#include "state/Game.h"

namespace teselas::testing {

namespace fs = std::filesystem;

// A new folder under the system's temporary folder, removed with its content at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "teselas-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct IniWrite {
  std::string file, section, key;
  double value = 0;
  bool operator==(const IniWrite&) const = default;
};

// Passes every call on to a real store and remembers the writes.
class RecordingIni : public rt::IniStore {
 public:
  explicit RecordingIni(rt::IniStore& inner) : inner_(inner) {}
  rt::IniFile& open(std::string_view fileName) override {
    auto it = files_.find(fileName);
    if (it == files_.end())
      it = files_.emplace(std::string(fileName), std::make_unique<File>(*this, std::string(fileName))).first;
    return *it->second;
  }
  std::vector<IniWrite> writes;

 private:
  class File : public rt::IniFile {
   public:
    File(RecordingIni& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    bool hasKey(std::string_view s, std::string_view k) override { return inner().hasKey(s, k); }
    double readNumber(std::string_view s, std::string_view k, double fallback) override {
      return inner().readNumber(s, k, fallback);
    }
    void writeNumber(std::string_view s, std::string_view k, double v) override {
      owner_.writes.push_back({name_, std::string(s), std::string(k), v});
      inner().writeNumber(s, k, v);
    }
    void beginBatch() override { inner().beginBatch(); }
    void commitBatch() override { inner().commitBatch(); }
    bool lastSaved() const override { return owner_.inner_.open(name_).lastSaved(); }
    std::string readProblem() const override { return owner_.inner_.open(name_).readProblem(); }

   private:
    rt::IniFile& inner() { return owner_.inner_.open(name_); }
    RecordingIni& owner_;
    std::string name_;
  };
  rt::IniStore& inner_;
  std::map<std::string, std::unique_ptr<File>, std::less<>> files_;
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
    teselas_ = std::make_unique<Teselas>(world, ads);
  }

  Game& game() { return teselas_->game(); }
  GameState& state() { return teselas_->game().state; }
  ProgressStore& store() { return teselas_->game().store; }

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
  const std::vector<IniWrite>& writes() const { return ini.writes; }

  TempDir saveDir;
  rt::IniFileStore files{saveDir.path()};
  RecordingIni ini{files};
  rt::DesktopAds ads;
  rt::HeadlessPlatform platform{realAssets(), ini, ads};
  rt::World world{platform, realAssets()};

 private:
  std::unique_ptr<Teselas> teselas_;
};

}  // namespace teselas::testing
