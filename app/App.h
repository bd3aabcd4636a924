#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ads/AdPacing.h"
#include "app/EventLog.h"
#include "app/KeyTaps.h"
#include "app/Options.h"
#include "app/Script.h"
#include "runtime/DesktopAds.h"
#include "runtime/GameProfile.h"
#include "runtime/Recording.h"
#include "runtime/SaveFiles.h"
#include "runtime/Texts.h"
#include "runtime/World.h"

namespace rt {
class IniStore;
}  // namespace rt

namespace teselas {

class GameWiring;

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
  std::shared_ptr<void> held;  // kept for the whole run, let go last (the desktop's save-folder lock)
  std::unique_ptr<rt::AssetCatalog> assets;
  // texts.ini parsed, when the backend needed its words before the game (the desktop's lock message);
  // the game takes it over rather than parse the file again. Null: the game parses it.
  std::unique_ptr<rt::Texts> texts;
  std::unique_ptr<rt::SaveFiles> saveFiles;  // under the store, when the backend keeps its own
  std::unique_ptr<rt::IniStore> ini;
  std::unique_ptr<rt::Platform> platform;  // over the assets and the store above
  std::function<void()> waitForNextFrame;  // paces a window; empty: frames run flat out
  // On a still screen: waits for input or a while, returns the whole frames that passed.
  std::function<long()> waitWhileStill;
};

// The exit status of a copy of the game started on a save folder that another running copy uses.
constexpr int kAlreadyRunningStatus = 75;

// Where a run's text comes from and goes: files and the standard streams on a desktop, the page in a
// browser.
struct RunIo {
  std::vector<ScriptCommand> script;
  LineSink events;  // every event line; without it none is written
  LineSink dumps;   // the state lines of `dump`, when they go elsewhere than the events
  // Writes the recorded input as a script when the run finishes (--record); false if it could not.
  std::function<bool(const std::string& script)> saveRecord;
};

// Makes the backend the options ask for, for the game the profile describes, its platform passing
// advert calls to ads. Throws RunError or rt::AssetError when it cannot.
using BackendMaker = std::function<Backend(const Options& options, const rt::GameProfile& profile, rt::AdService& ads)>;

// One run of the program: the backend the command line asks for, the recording layer over it,
// the game, the script being played and the events and input being written.
class App : public rt::WorldObserver {
 public:
  // Sets everything up and enters the menu. Throws ScriptError (65), RunError, or rt::AssetError (2).
  // The paced advert calls reach adService (a desktop's, which shows nothing, when null).
  App(const Options& options, RunIo io, const BackendMaker& makeBackend,
      std::unique_ptr<rt::AdService> adService = nullptr);
  // The desktop's: a window, or offscreen with --headless, over the assets folder and save folder.
  App(const Options& options, const std::filesystem::path& executable);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // One step of the run: the script's commands up to its next frame, then that frame. The desktop
  // loop calls it, and so can a browser's main loop; false once the run is over.
  bool frame();
  // In a window, waits for the next 1/60 s frame boundary, or while the screen is still for input;
  // headless runs go flat out.
  void waitForNextFrame();
  // The screen is still and no input waits: nothing changes until input comes (or a timer or the
  // page's visibility wakes a browser's loop).
  bool asleep() const;
  // Counts n frames passed while asleep as run (the rules would have changed nothing in them).
  void skipStillFrames(long n);
  long framesSlept() const { return world_->framesSlept(); }
  // Asleep, whether something outside the game changed (a save ended): the next frame must run.
  bool stirred() { return world_->stirredOutside(); }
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
  // The next waiting tap, keys turned into theirs; keys that name no widget here are dropped.
  std::optional<rt::Point> nextTap();

  Options options_;
  std::vector<ScriptCommand> script_;
  size_t pc_ = 0;
  long framesLeft_ = 0;  // of the script command at pc_

  EventLog events_;
  EventLog dumps_;
  std::function<bool(const std::string&)> saveRecord_;
  std::optional<ScriptWriter> recorder_;

  std::unique_ptr<rt::AdService> adService_;
  AdPacing pacedAds_{*adService_};  // the service as the game sees it: interstitials kept rare
  Backend backend_;
  std::unique_ptr<rt::RecordingPlatform> platform_;
  std::unique_ptr<rt::World> world_;
  std::unique_ptr<GameWiring> game_;

  std::optional<KeyTaps> keyTaps_;
  std::optional<long> frameLimit_;
  // Taps and keys waiting for a frame without Back held, one a frame; a key becomes its tap when
  // its frame comes, so two keys of one frame each find the tile the one before left.
  struct Press {
    std::optional<rt::Point> tap;
    std::string key;
  };
  std::deque<Press> presses_;
  int backPresses_ = 0;  // Back presses waiting for their frame, one a frame
  bool over_ = false;
  int status_ = 0;
};

// The desktop's input and output: the script file or standard input, the events and record files or
// standard output. Throws ScriptError (65) or RunError (65, 2) when one cannot be read or written.
RunIo desktopIo(const Options& options);

// The desktop's backend: a window, or offscreen with --headless.
Backend desktopBackend(const Options& options, const rt::GameProfile& profile, rt::AdService& ads,
                       const std::filesystem::path& executable);

// The assets folder used without --assets: the build tree's for the program built there, else the
// install prefix's share/teselas/assets, then an assets folder beside the program. Throws RunError (2)
// when none exists.
std::filesystem::path findAssets(const std::filesystem::path& executable);

}  // namespace teselas
