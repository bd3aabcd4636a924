#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Assets.h"
#include "runtime/Platform.h"

namespace rt {

class Canvas;

// A backend without a display: input is queued by the caller (a script, a test), sounds and effects
// are remembered, and with a canvas attached each frame is rendered offscreen for screenshots.
class HeadlessPlatform : public Platform {
 public:
  struct Sound {
    std::string name;
    int priority = 0;
    bool loop = false;
  };
  struct Smoke {
    double x = 0, y = 0, size = 0;
    Color color;
  };

  // display: the display's size in display pixels (the view's, for a display at 1x).
  HeadlessPlatform(const AssetCatalog& assets, IniStore& ini, AdService& ads, Size display);
  ~HeadlessPlatform() override;

  // Renders frames offscreen (needed for screenshots); without it drawing is only recorded by the world.
  void attachCanvas(std::unique_ptr<Canvas> canvas);

  // Input for the next frame.
  void queueTap(Point p) { pending_.taps.push_back(p); }
  void setBackDown(bool down) { pending_.backDown = down; }
  // A Back press released before the next poll.
  void pressBack() { ++pending_.backPresses; }
  void setDisplaySize(Size size) { display_ = size; }
  void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }

  const std::vector<Sound>& sounds() const { return sounds_; }
  // The feedback's own sounds (playCue), the buzzes asked for, and the sound switch as last set.
  const std::vector<std::string>& cues() const { return cues_; }
  const std::vector<int>& vibrations() const { return vibrations_; }
  bool soundOn() const { return soundOn_; }
  // The backdrop of the last frame drawn, or "" for none.
  const std::string& backdrop() const { return backdrop_; }
  const std::vector<Smoke>& smokes() const { return smokes_; }
  const std::vector<std::string>& urls() const { return urls_; }
  // What a screen reader was given: the latest screen description, how many were sent, and every text
  // to speak in order.
  const AccessibleScreen& screenDescribed() const { return described_; }
  long descriptionsSent() const { return descriptions_; }
  const std::vector<std::string>& announcements() const { return announcements_; }
  void clearRecords() {
    sounds_.clear();
    cues_.clear();
    vibrations_.clear();
    smokes_.clear();
    urls_.clear();
    descriptions_ = 0;
    announcements_.clear();
  }

  Size displaySize() const override { return display_; }
  void beginFrame() override;
  void drawSprite(const SpriteDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void endFrame() override;
  void newScreenVisit() override;
  void prepareImage(std::string_view sprite, int frame) override;
  bool writeScreenshot(const std::string& file) override;
  bool mustRedraw() override;
  void pollInput(FrameInput& input) override;
  void drawBackdrop(std::string_view sprite) override;
  void playSound(std::string_view name, int priority, bool loop) override;
  void setSoundOn(bool on) override { soundOn_ = on; }
  void playCue(std::string_view name) override { cues_.emplace_back(name); }
  void vibrate(int milliseconds) override { vibrations_.push_back(milliseconds); }
  void smoke(double x, double y, double size, Color color) override;
  void openUrl(const std::string& url) override { urls_.push_back(url); }
  IniStore& ini() override { return ini_; }
  AdService& ads() override { return ads_; }
  void describeScreen(const AccessibleScreen& screen) override {
    described_ = screen;
    ++descriptions_;
  }
  void announce(std::string_view text) override { announcements_.emplace_back(text); }
  bool reducedMotion() const override { return reducedMotion_; }

 private:
  const AssetCatalog& assets_;
  IniStore& ini_;
  AdService& ads_;
  Size display_;
  std::unique_ptr<Canvas> canvas_;
  FrameInput pending_;
  std::vector<Sound> sounds_;
  std::vector<std::string> cues_;
  std::vector<int> vibrations_;
  bool soundOn_ = true;
  std::string backdrop_;
  std::vector<Smoke> smokes_;
  std::vector<std::string> urls_;
  AccessibleScreen described_;
  long descriptions_ = 0;
  bool reducedMotion_ = false;
  std::vector<std::string> announcements_;
};

}  // namespace rt
