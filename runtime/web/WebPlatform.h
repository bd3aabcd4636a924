#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/Assets.h"
#include "runtime/GameProfile.h"
#include "runtime/Platform.h"
#include "runtime/Smoke.h"

namespace rt {

// The browser backend: drawing on the page's canvas, pointer and Back input, Web Audio and the
// store link, through the small JavaScript library beside this file (library.js). The page
// rasterises the images and renders the text itself, at the screen's pixel density.
class WebPlatform : public Platform {
 public:
  WebPlatform(const AssetCatalog& assets, const GameProfile& profile, IniStore& ini, AdService& ads);

  // The page's size in CSS pixels, where a web advert would be placed.
  Size displaySize() const override;
  void beginFrame() override;
  // The page fills the screen around the view with it (stage.js).
  void drawBackdrop(std::string_view sprite) override;
  void drawSprite(const SpriteDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  // Draws the effects over everything and hands the frame to the page, which shows it once its
  // images are decoded.
  void endFrame() override;
  void newScreenVisit() override;
  // The page decodes and rasterises it between frames, for the screen to come.
  void prepareImage(std::string_view sprite, int frame) override;
  bool writeScreenshot(const std::string&) override { return false; }
  void pollInput(FrameInput& input) override;
  void playSound(std::string_view name, int priority, bool loop) override;
  void setSoundOn(bool on) override;
  void vibrate(int milliseconds) override;
  // With less motion asked for, a puff is drawn at its end: not at all.
  void smoke(double x, double y, double size, Color color) override {
    if (!reducedMotion()) smoke_.start(x, y, size, color);
  }
  // A running puff moves every frame, even over a screen that is otherwise still.
  bool mustRedraw() override { return !smoke_.empty(); }
  void openUrl(const std::string& url) override;
  IniStore& ini() override { return ini_; }
  AdService& ads() override { return ads_; }
  // Screen readers: the page's accessible layer and live region (access.js, web/a11y.js).
  void describeScreen(const AccessibleScreen& screen) override;
  void announce(std::string_view text) override;
  bool reducedMotion() const override;
  // navigator.storage.persist(), once.
  void askToKeepSaves() override;

 private:
  // The page's number for a file, told the file's path the first time.
  int fileId(const std::filesystem::path& file, bool image);
  // A sprite's info and the page's number for the image it shows at a frame number (wrapped past
  // either end); no info for a sprite the catalog lacks or one without images.
  std::pair<const SpriteInfo*, int> spriteFrame(std::string_view sprite, int frame);
  void drawSmoke();

  const AssetCatalog& assets_;
  const std::string smokeSprite_;
  IniStore& ini_;
  AdService& ads_;
  std::map<std::string, int, std::less<>> fileIds_;
  std::map<std::string, int, std::less<>> fontIds_;
  Smoke smoke_;
};

}  // namespace rt
