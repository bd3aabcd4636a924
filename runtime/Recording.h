#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/Platform.h"

namespace rt {

// One service call the game made (a sound, an effect, an address, an advert call, a saved number),
// as named fields in the order they are reported; the program turns it into an event line.
struct PlatformEvent {
  using Value = std::variant<bool, double, std::string, Color>;
  std::string event;  // sound, effect, url, ad, ini_write, ini_unreadable
  std::vector<std::pair<std::string, Value>> fields;
};

using EventSink = std::function<void(const PlatformEvent&)>;

// An advertising service that reports every call, then passes it on.
class RecordingAds : public AdService {
 public:
  RecordingAds(AdService& inner, EventSink sink) : inner_(inner), sink_(std::move(sink)) {}

  void start(const std::string& appId) override;
  void loadInterstitial() override;
  void showInterstitial() override;
  double bannerWidth() override { return inner_.bannerWidth(); }
  double bannerHeight() override { return inner_.bannerHeight(); }
  void addBanner(const std::string& unitId, int type, double x, double y) override;

 private:
  AdService& inner_;
  EventSink sink_;
};

// An INI store whose files pass every call on and report every number written, with whether it
// was saved, and a file that cannot be read.
class RecordingIniStore : public IniStore {
 public:
  RecordingIniStore(IniStore& inner, EventSink sink);
  ~RecordingIniStore() override;
  IniFile& open(std::string_view fileName) override;

 private:
  class File;
  IniStore& inner_;
  EventSink sink_;
  std::map<std::string, std::unique_ptr<File>, std::less<>> files_;
};

// A layer over any backend: forwards every call, and reports what the game asked of the device's
// services to a sink. Drawing and input pass straight through.
class RecordingPlatform : public Platform {
 public:
  RecordingPlatform(Platform& inner, EventSink sink);

  Platform& inner() { return inner_; }

  Size displaySize() const override { return inner_.displaySize(); }
  void beginFrame() override { inner_.beginFrame(); }
  void drawSprite(const SpriteDraw& draw) override { inner_.drawSprite(draw); }
  void drawText(const TextDraw& draw) override { inner_.drawText(draw); }
  void endFrame() override { inner_.endFrame(); }
  void newScreenVisit() override { inner_.newScreenVisit(); }
  void prepareImage(std::string_view sprite, int frame) override { inner_.prepareImage(sprite, frame); }
  void drawBackdrop(std::string_view sprite) override { inner_.drawBackdrop(sprite); }
  bool writeScreenshot(const std::string& file) override { return inner_.writeScreenshot(file); }
  bool mustRedraw() override { return inner_.mustRedraw(); }
  void pollInput(FrameInput& input) override { inner_.pollInput(input); }

  // While the sound is off a sound the game plays is still reported, marked "silent", and not played.
  void playSound(std::string_view name, int priority, bool loop) override;
  void setSoundOn(bool on) override;
  void playCue(std::string_view name) override {
    if (soundOn_) inner_.playCue(name);
  }
  void vibrate(int milliseconds) override { inner_.vibrate(milliseconds); }
  void smoke(double x, double y, double size, Color color) override;
  void openUrl(const std::string& url) override;
  IniStore& ini() override { return ini_; }
  AdService& ads() override { return ads_; }
  void describeScreen(const AccessibleScreen& screen) override { inner_.describeScreen(screen); }
  void announce(std::string_view text) override { inner_.announce(text); }
  bool reducedMotion() const override { return inner_.reducedMotion(); }
  void askToKeepSaves() override { inner_.askToKeepSaves(); }

 private:
  Platform& inner_;
  EventSink sink_;
  RecordingIniStore ini_;
  RecordingAds ads_;
  bool soundOn_ = true;
};

}  // namespace rt
