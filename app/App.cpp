#include "app/App.h"

#include <iostream>

#include "screens/Teselas.h"

namespace teselas {

App::App(const Options& options, const BackendMaker& makeBackend, std::unique_ptr<rt::AdService> adService,
         std::ostream* events)
    : options_(options), adService_(adService ? std::move(adService) : std::make_unique<rt::DesktopAds>()) {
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

  if (events) {
    events_ = EventLog(events);
  } else if (options_.eventsFile == "-") {
    events_ = EventLog(&std::cout);
  } else if (!options_.eventsFile.empty()) {
    eventsFile_.open(options_.eventsFile, std::ios::trunc);
    if (!eventsFile_) throw RunError(2, "cannot write events file " + options_.eventsFile);
    events_ = EventLog(&eventsFile_);
  }
  // Without an events file a dump still has somewhere to go.
  dumps_ = options_.eventsFile.empty() && !events ? EventLog(&std::cout) : events_;
  if (!options_.recordFile.empty()) {
    recordFile_.open(options_.recordFile, std::ios::trunc);
    if (!recordFile_) throw RunError(2, "cannot write record file " + options_.recordFile);
    recorder_.emplace();
  }

  backend_ = makeBackend(options_, pacedAds_);
  rt::Platform* backend = backend_.platform.get();
  platform_ = std::make_unique<rt::RecordingPlatform>(
      *backend, [this](const rt::PlatformEvent& e) { events_.write(framesRun(), e); });
  world_ = std::make_unique<rt::World>(*platform_, *backend_.assets);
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
  if (backend_.waitForNextFrame && !over_) backend_.waitForNextFrame();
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
