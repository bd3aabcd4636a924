#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/GameWiring.h"

namespace teselas {

App::App(const Options& options, RunIo io, const BackendMaker& makeBackend, std::unique_ptr<rt::AdService> adService)
    : options_(options),
      script_(std::move(io.script)),
      events_(io.events),
      dumps_(io.dumps ? EventLog(io.dumps) : events_),
      saveRecord_(std::move(io.saveRecord)),
      adService_(adService ? std::move(adService) : std::make_unique<rt::DesktopAds>()) {
  loadCommand();
  if (saveRecord_) recorder_.emplace();

  const rt::GameProfile profile = GameWiring::profile();
  backend_ = makeBackend(options_, profile, pacedAds_);
  rt::Platform* backend = backend_.platform.get();
  platform_ = std::make_unique<rt::RecordingPlatform>(*backend, [this](const rt::PlatformEvent& e) {
    events_.write(framesRun(), e);
    if (world_) world_->stir();
    // A frame that starts a sound or an effect is drawn, even if its draw list is the last one's.
    if (world_ && (e.event == "sound" || e.event == "effect")) world_->redrawNext();
  });
  world_ = std::make_unique<rt::World>(*platform_, *backend_.assets, profile.view);
  world_->setObserver(this);
  // A still screen sleeps (frames counted, not run); TESELAS_NEVER_SLEEP=1 runs every one, to compare.
#ifdef __EMSCRIPTEN__
  world_->allowSleep(true);
#else
  const char* never = std::getenv("TESELAS_NEVER_SLEEP");
  world_->allowSleep(!(never && *never && std::string_view(never) != "0"));
#endif
  // The game's advert calls are recorded as the hooks make them, then paced, then reach the service.
  game_ = std::make_unique<GameWiring>(*world_, GameWiring::defaultSettings(), std::move(backend_.texts));
  keyTaps_.emplace(*world_, game_->state());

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
  if (c.kind == Kind::Tap || c.kind == Kind::Key) framesLeft_ = 1;
}

bool App::runCommandsBetweenFrames() {
  using Kind = ScriptCommand::Kind;
  while (pc_ < script_.size() && framesLeft_ == 0) {
    const ScriptCommand& c = script_[pc_];
    if (c.kind == Kind::Quit) return false;
    if (c.kind == Kind::Dump) dump();
    if (c.kind == Kind::Screenshot && !platform_->writeScreenshot(c.file)) {
      std::fprintf(stderr, "teselas: cannot write screenshot %s (script line %d)\n", c.file.c_str(), c.line);
      status_ = 2;
      return false;
    }
    ++pc_;
    loadCommand();
  }
  return true;
}

Json App::state() const { return stateFields(*world_, game_->state()); }

void App::dump() {
  dumps_.write(framesRun(), "state", state());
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
  bool held = polled.backDown;
  bool pressed = false;
  if (scripted) {
    const ScriptCommand& c = script_[pc_];
    if (c.kind == Kind::Tap) presses_.push_front({c.at, {}});
    // Each back command, and key Escape, is a press of its own, down from its first frame.
    if (c.kind == Kind::Key && KeyTaps::read(c.key).action == KeyTaps::Action::Back)
      pressed = true;
    else if (c.kind == Kind::Key)
      presses_.push_front({std::nullopt, c.key});
    if (c.kind == Kind::Back) held = true;
    if (c.kind == Kind::Back && framesLeft_ == c.count) pressed = true;
    if (--framesLeft_ == 0) {
      ++pc_;
      loadCommand();
    }
  }
  for (rt::Point p : polled.taps) presses_.push_back({p, {}});
  backPresses_ += polled.backPresses;
  for (std::string& key : polled.keys) {
    // A backend may report a Back key among the others.
    if (KeyTaps::read(key).action == KeyTaps::Action::Back)
      ++backPresses_;
    else
      presses_.push_back({std::nullopt, std::move(key)});
  }

  // One Back press a frame, each down for at least that frame, so a press released before this
  // frame still acts; one tap a frame, and none while Back is down. Every frame is then one script
  // command, so the recorded input replays to the same events.
  if (!pressed && backPresses_ > 0) {
    --backPresses_;
    pressed = true;
  }
  const bool back = held || pressed;
  std::optional<rt::Point> tap;
  if (!back) tap = nextTap();
  if (recorder_) recorder_->frame(tap, back, pressed);

  rt::FrameInput input;
  input.backDown = back;
  input.backPresses = pressed ? 1 : 0;
  // A tap outside the view reaches nothing, not even a widget that overhangs the edge.
  if (tap && world_->view().contains(*tap)) input.taps.push_back(*tap);
  world_->frame(input);
  pacedAds_.tick();
  if (world_->ended()) return stop();
  return true;
}

std::optional<rt::Point> App::nextTap() {
  while (!presses_.empty()) {
    Press next = std::move(presses_.front());
    presses_.pop_front();
    if (next.tap) return next.tap;
    if (std::optional<rt::Point> at = keyTaps_->tapFor(next.key)) return at;
  }
  return std::nullopt;
}

bool App::asleep() const {
  return world_->asleep() && presses_.empty() && backPresses_ == 0 && pc_ >= script_.size() && !over_;
}

void App::skipStillFrames(long n) {
  if (!asleep() || n <= 0) return;
  world_->skipStillFrames(n);
  pacedAds_.tick(n);
}

void App::waitForNextFrame() {
  if (over_) return;
  // Asleep, a window waits for input (or a while) instead of the next frame, and the frames that
  // passed meanwhile are counted as the still frames they would have been.
  if (asleep() && backend_.waitWhileStill) {
    skipStillFrames(backend_.waitWhileStill());
    return;
  }
  if (backend_.waitForNextFrame) backend_.waitForNextFrame();
}

int App::finish() {
  over_ = true;
  const std::string& shot = options_.screenshotFile;
  if (!shot.empty() && status_ == 0 && !platform_->writeScreenshot(shot)) {
    std::fprintf(stderr, "teselas: cannot write screenshot %s\n", shot.c_str());
    status_ = 2;
  }
  if (recorder_) {
    if (!saveRecord_(recorder_->text())) {
      std::fprintf(stderr, "teselas: cannot write record file %s\n", options_.recordFile.c_str());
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
