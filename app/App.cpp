#include "app/App.h"

#include <iostream>

#include "runtime/IniFileStore.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/sdl/DesktopPlatform.h"
#include "runtime/sdl/RasterCache.h"
#include "runtime/sdl/SdlCanvas.h"
#include "screens/Teselas.h"

namespace teselas {

namespace fs = std::filesystem;

fs::path findAssets(const fs::path& executable) {
  const fs::path dir = executable.parent_path();
  const fs::path candidates[] = {dir / "assets", TESELAS_ASSETS_BUILD_DIR, dir / "../share/teselas/assets",
                                 TESELAS_ASSETS_INSTALL_DIR};
  std::string looked;
  for (const fs::path& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c, ec)) return c.lexically_normal();
    looked += "\n  " + c.lexically_normal().string();
  }
  throw RunError(2, "no assets folder found; looked in:" + looked + "\ngive one with --assets DIR");
}

App::App(const Options& options, const fs::path& executable) : options_(options) {
  if (!options_.scriptFile.empty()) {
    if (options_.scriptFile == "-") {
      script_ = parseScript(std::cin);
    } else {
      std::ifstream in(options_.scriptFile);
      if (!in) throw RunError(65, "cannot read script " + options_.scriptFile);
      script_ = parseScript(in);
    }
  }
  loadCommand();

  if (options_.eventsFile == "-") {
    events_ = EventLog(&std::cout);
  } else if (!options_.eventsFile.empty()) {
    eventsFile_.open(options_.eventsFile, std::ios::trunc);
    if (!eventsFile_) throw RunError(2, "cannot write events file " + options_.eventsFile);
    events_ = EventLog(&eventsFile_);
  }
  // Without an events file a dump still has somewhere to go.
  dumps_ = options_.eventsFile.empty() ? EventLog(&std::cout) : events_;
  if (!options_.recordFile.empty()) {
    recordFile_.open(options_.recordFile, std::ios::trunc);
    if (!recordFile_) throw RunError(2, "cannot write record file " + options_.recordFile);
    recorder_.emplace();
  }

  const fs::path assetsDir = options_.assetsDir.empty() ? findAssets(executable) : fs::path(options_.assetsDir);
  assets_ = std::make_unique<rt::AssetCatalog>(rt::AssetCatalog::load(assetsDir));
  ini_ =
      std::make_unique<rt::IniFileStore>(options_.saveDir.empty() ? rt::defaultSaveDir() : fs::path(options_.saveDir));

  rt::Platform* backend = nullptr;
  if (options_.headless) {
    headless_ = std::make_unique<rt::HeadlessPlatform>(*assets_, *ini_, pacedAds_);
    rt::CanvasOptions canvas;
    canvas.rasterCache = rt::defaultCacheDir();
    headless_->attachCanvas(rt::makeOffscreenCanvas(*assets_, 1, canvas));
    backend = headless_.get();
  } else {
    std::string error;
    desktop_ = rt::DesktopPlatform::open(*assets_, *ini_, pacedAds_, error, rt::defaultCacheDir());
    if (!desktop_) throw RunError(3, "cannot open a window (" + error + ")\nuse --headless to run without a display");
    backend = desktop_.get();
  }
  platform_ = std::make_unique<rt::RecordingPlatform>(*backend, [this](const rt::PlatformEvent& e) {
    events_.write(framesRun(), e);
    // A frame that starts a sound or an effect is drawn, even if its draw list is the last one's.
    if (world_ && (e.event == "sound" || e.event == "effect")) world_->redrawNext();
  });
  world_ = std::make_unique<rt::World>(*platform_, *assets_);
  world_->setObserver(this);
  // The game's advert calls are recorded as the hooks make them, then paced, then reach the service.
  game_ = std::make_unique<Teselas>(*world_, platform_->ads());

  // A headless run without a script or a frame count shows one frame.
  frameLimit_ = options_.frames;
  if (!frameLimit_ && options_.headless && options_.scriptFile.empty()) frameLimit_ = 1;
  game_->start();
}

App::~App() = default;

long App::framesRun() const { return world_ ? world_->framesRun() : 0; }

void App::loadCommand() {
  using Kind = ScriptCommand::Kind;
  framesLeft_ = 0;
  if (pc_ >= script_.size()) return;
  const ScriptCommand& c = script_[pc_];
  if (c.kind == Kind::Wait || c.kind == Kind::Back) framesLeft_ = c.count;
  if (c.kind == Kind::Tap) framesLeft_ = 1;
}

bool App::runCommandsBetweenFrames() {
  using Kind = ScriptCommand::Kind;
  while (pc_ < script_.size() && framesLeft_ == 0) {
    const ScriptCommand& c = script_[pc_];
    if (c.kind == Kind::Quit) return false;
    if (c.kind == Kind::Dump) dump();
    if (c.kind == Kind::Screenshot && !platform_->writeScreenshot(c.file)) {
      std::cerr << "teselas: cannot write screenshot " << c.file << " (script line " << c.line << ")\n";
      status_ = 2;
      return false;
    }
    ++pc_;
    loadCommand();
  }
  return true;
}

void App::dump() {
  dumps_.write(framesRun(), "state", stateFields(*world_, game_->state()));
  if (recorder_) recorder_->command("dump");
}

bool App::frame() {
  using Kind = ScriptCommand::Kind;
  if (over_ || world_->ended()) return stop();
  if (!runCommandsBetweenFrames()) return stop();
  const bool scripted = pc_ < script_.size();
  // A window stays open after its script; a headless run ends with it.
  if (!scripted && options_.headless && !options_.scriptFile.empty()) return stop();
  if (frameLimit_ && framesRun() >= *frameLimit_) return stop();

  rt::FrameInput polled;
  platform_->pollInput(polled);
  if (polled.quit) return stop();
  bool back = polled.backDown;
  if (scripted) {
    const ScriptCommand& c = script_[pc_];
    if (c.kind == Kind::Tap) taps_.push_front(c.at);
    if (c.kind == Kind::Back) back = true;
    if (--framesLeft_ == 0) {
      ++pc_;
      loadCommand();
    }
  }
  taps_.insert(taps_.end(), polled.taps.begin(), polled.taps.end());

  // One tap a frame, and none while Back is held: every frame is then one script command, so the
  // recorded input replays to the same events.
  std::optional<rt::Point> tap;
  if (!back && !taps_.empty()) {
    tap = taps_.front();
    taps_.pop_front();
  }
  if (recorder_) recorder_->frame(tap, back);

  rt::FrameInput input;
  input.backDown = back;
  // A tap outside the view reaches nothing, not even a widget that overhangs the edge.
  if (tap && world_->view().contains(*tap)) input.taps.push_back(*tap);
  world_->frame(input);
  pacedAds_.tick();
  if (world_->ended()) return stop();
  return true;
}

void App::waitForNextFrame() {
  if (desktop_ && !over_) desktop_->waitForNextFrame();
}

int App::finish() {
  over_ = true;
  const std::string& shot = options_.screenshotFile;
  if (!shot.empty() && status_ == 0 && !platform_->writeScreenshot(shot)) {
    std::cerr << "teselas: cannot write screenshot " << shot << "\n";
    status_ = 2;
  }
  if (recorder_) {
    recordFile_ << recorder_->text();
    recordFile_.flush();
    if (!recordFile_) {
      std::cerr << "teselas: cannot write record file " << options_.recordFile << "\n";
      if (status_ == 0) status_ = 2;
    }
  }
  return status_;
}

void App::screenEntered(const std::string& name) {
  const GameState* state = game_ ? &game_->state() : nullptr;
  events_.write(framesRun(), "screen",
                {{"name", name}, {"Room", state && state->Room ? jsonNumber(*state->Room) : Json(nullptr)}});
}

void App::gameEnded() { events_.write(framesRun(), "end"); }

}  // namespace teselas
