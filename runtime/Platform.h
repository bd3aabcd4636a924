#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Types.h"

namespace rt {

// One image frame to draw, in view pixels. The sprite's origin sits at (x, y).
struct SpriteDraw {
  std::string_view sprite;
  int frame = 0;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1, rotation = 0;
  Color blend{255, 255, 255};
  double alpha = 1;
};

// Text centred on x with its first line's top at y, opaque, wrapped at kTextWrap view pixels.
struct TextDraw {
  std::string_view text;
  std::string_view font;
  Color color;
  double x = 0, y = 0;
};
inline constexpr double kTextWrap = 460;

// What the player did since the last frame.
struct FrameInput {
  std::vector<Point> taps;  // taps released, in view pixels
  bool backDown = false;    // the Back key is held
  bool quit = false;        // the window was closed
};

// A number store in INI form; one per file name.
class IniFile {
 public:
  virtual ~IniFile() = default;
  virtual bool hasKey(std::string_view section, std::string_view key) = 0;
  virtual double readNumber(std::string_view section, std::string_view key, double fallback) = 0;
  virtual void writeNumber(std::string_view section, std::string_view key, double value) = 0;
};

class IniStore {
 public:
  virtual ~IniStore() = default;
  // Opens (or creates on first write) the file of that name in the save folder.
  virtual IniFile& open(std::string_view fileName) = 0;
};

// The advertising service: calls are fire-and-forget.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void start(const std::string& appId) = 0;
  virtual void loadInterstitial() = 0;
  virtual void showInterstitial() = 0;
  virtual double bannerWidth() = 0;
  virtual double bannerHeight() = 0;
  virtual void addBanner(const std::string& unitId, int type, double x, double y) = 0;
};

// Everything the runtime needs from the device. A backend implements it; game code never sees SDL.
class Platform {
 public:
  virtual ~Platform() = default;

  // Display size in display pixels (the window's drawable size).
  virtual Size displaySize() const = 0;

  // Drawing of one frame.
  virtual void beginFrame() = 0;
  virtual void drawSprite(const SpriteDraw& draw) = 0;
  virtual void drawText(const TextDraw& draw) = 0;
  virtual void endFrame() = 0;
  // A new screen visit starts: rasterised images of the last one may be dropped.
  virtual void newScreenVisit() = 0;
  // An image a coming screen will draw: a backend may rasterise it ahead, off the frame, or ignore this.
  virtual void prepareImage(std::string_view /*sprite*/, int /*frame*/) {}
  // Writes the last finished frame as PNG; false if it could not.
  virtual bool writeScreenshot(const std::string& file) = 0;
  // A frame whose draw list is the last one's is not drawn. A backend returns true while what it last
  // presented is no longer right: an effect of its own still moving, or the output resized, exposed or lost.
  virtual bool mustRedraw() { return false; }

  // Input gathered since the last call.
  virtual void pollInput(FrameInput& input) = 0;

  // Services.
  virtual void playSound(std::string_view name, int priority, bool loop) = 0;
  // A short puff in front of every widget that ends by itself.
  virtual void smoke(double x, double y, double size, Color color) = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual IniStore& ini() = 0;
  virtual AdService& ads() = 0;
};

}  // namespace rt
