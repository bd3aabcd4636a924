/*
 * Wraps a platform's services so that selected requests also reach an event sink as named fields.
 * Sounds, smoke, addresses and advert calls are reported before they are forwarded. An INI write
 * goes the other way round: it is forwarded first and reported after its save is over, because the
 * event carries the outcome. The INI wrappers are kept by file name, and open() points one at the
 * store's current file before handing it out.
 */
#include "runtime/Recording.h"

#include <utility>

namespace rt {

namespace {

PlatformEvent adCall(const char* call) { return {"ad", {{"call", std::string(call)}}}; }

}  // namespace

void RecordingAds::start(const std::string& appId) {
  PlatformEvent e = adCall("start");
  e.fields.emplace_back("id", appId);
  sink_(e);
  inner_.start(appId);
}

void RecordingAds::loadInterstitial() {
  sink_(adCall("load_interstitial"));
  inner_.loadInterstitial();
}

void RecordingAds::showInterstitial() {
  sink_(adCall("show_interstitial"));
  inner_.showInterstitial();
}

void RecordingAds::addBanner(const std::string& unitId, int type, double x, double y) {
  PlatformEvent e = adCall("add_banner");
  e.fields.emplace_back("id", unitId);
  // Value has no integer alternative, so the type goes in as a double.
  e.fields.emplace_back("type", static_cast<double>(type));
  e.fields.emplace_back("x", x);
  e.fields.emplace_back("y", y);
  sink_(e);
  inner_.addBanner(unitId, type, x, y);
}

class RecordingIniStore::File : public IniFile {
 public:
  // Keeps the address of the store's sink, not a copy; the store owns its files and destroys them
  // before the sink.
  File(std::string name, const EventSink& sink) : name_(std::move(name)), sink_(&sink) {}

  // Must run before any other call, since inner_ starts null and the forwarding methods don't
  // check it.
  void retarget(IniFile& inner) {
    inner_ = &inner;
    // An unreadable file is reported once, the first time the game opens it.
    if (!problemReported_ && !inner.readProblem().empty()) {
      problemReported_ = true;
      (*sink_)({"ini_unreadable", {{"file", name_}, {"reason", inner.readProblem()}}});
    }
  }

  bool hasKey(std::string_view section, std::string_view key) override { return inner_->hasKey(section, key); }
  double readNumber(std::string_view section, std::string_view key, double fallback) override {
    return inner_->readNumber(section, key, fallback);
  }
  // Each write is reported once its fate is known: at once, or when its batch is committed.
  void writeNumber(std::string_view section, std::string_view key, double value) override {
    inner_->writeNumber(section, key, value);
    pending_.push_back({std::string(section), std::string(key), value});
    if (batchDepth_ == 0) reportPending();
  }
  void beginBatch() override {
    ++batchDepth_;
    inner_->beginBatch();
  }
  void commitBatch() override {
    inner_->commitBatch();
    // The inner commit comes first, so whenSaved is asked about a batch already handed over. Two
    // begins and two commits take the depth 1, 2, 1, 0: only the second commit reports. A commit
    // without a begin leaves it at 0.
    if (batchDepth_ > 0 && --batchDepth_ == 0) reportPending();
  }
  bool lastSaved() const override { return inner_->lastSaved(); }
  void whenSaved(std::function<void(bool)> done) override { inner_->whenSaved(std::move(done)); }
  SaveStatus saveStatus() const override { return inner_->saveStatus(); }
  std::string readProblem() const override { return inner_->readProblem(); }

 private:
  // Reported once the save they went into is over, which on some storage is a few frames later.
  void reportPending() {
    if (pending_.empty()) return;
    // The exchange empties pending_ before whenSaved runs, so no write is reported twice, even if
    // the callback is called at once.
    inner_->whenSaved([this, writes = std::exchange(pending_, {}), alive = std::weak_ptr<bool>(alive_)](bool saved) {
      if (!alive.lock()) return;
      for (const Write& w : writes)
        (*sink_)({"ini_write",
                  {{"file", name_}, {"section", w.section}, {"key", w.key}, {"value", w.value}, {"saved", saved}}});
    });
  }

  struct Write {
    std::string section, key;
    double value;
  };

  std::string name_;
  const EventSink* sink_;
  IniFile* inner_ = nullptr;
  std::vector<Write> pending_;  // written, not yet reported
  int batchDepth_ = 0;
  bool problemReported_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // saves over after this is gone report nothing
};

RecordingIniStore::RecordingIniStore(IniStore& inner, EventSink sink) : inner_(inner), sink_(std::move(sink)) {}

// Defined here, where File is complete, as unique_ptr needs for deleting it.
RecordingIniStore::~RecordingIniStore() = default;

// A name gets the same wrapper each time, so a second open doesn't repeat the unreadable report,
// and the reference stays good as long as the store lives.
IniFile& RecordingIniStore::open(std::string_view fileName) {
  auto it = files_.find(fileName);
  if (it == files_.end())
    it = files_.emplace(std::string(fileName), std::make_unique<File>(std::string(fileName), sink_)).first;
  // Asked every time, so the wrapper follows whatever file object the store hands out now.
  it->second->retarget(inner_.open(fileName));
  return *it->second;
}

// sink_ is declared before ini_ and ads_, so it is ready when they copy it. State that a sink must
// share between the copies has to live outside it.
RecordingPlatform::RecordingPlatform(Platform& inner, EventSink sink)
    : inner_(inner), sink_(std::move(sink)), ini_(inner.ini(), sink_), ads_(inner.ads(), sink_) {}

void RecordingPlatform::playSound(std::string_view name, int priority, bool loop) {
  PlatformEvent e{"sound", {{"name", std::string(name)}, {"priority", static_cast<double>(priority)}, {"loop", loop}}};
  if (!soundOn_) e.fields.emplace_back("silent", true);
  sink_(e);
  if (soundOn_) inner_.playSound(name, priority, loop);
}

// The flag is kept here as well because playSound and playCue decide by it whether to forward.
void RecordingPlatform::setSoundOn(bool on) {
  soundOn_ = on;
  inner_.setSoundOn(on);
}

void RecordingPlatform::smoke(double x, double y, double size, Color color) {
  sink_({"effect", {{"kind", std::string("smoke")}, {"x", x}, {"y", y}, {"size", size}, {"color", color}}});
  inner_.smoke(x, y, size, color);
}

void RecordingPlatform::openUrl(const std::string& url) {
  sink_({"url", {{"url", url}}});
  inner_.openUrl(url);
}

}  // namespace rt
