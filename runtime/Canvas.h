#pragma once

#include <string>

#include "runtime/Platform.h"

namespace rt {

// The drawing surface both real backends share: the same code draws into a window or offscreen.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void beginFrame() = 0;
  // Fills the output around the view with the image, mirrored at every edge; nothing when the
  // output is the view alone.
  virtual void drawBackdrop(std::string_view /*sprite*/) {}
  virtual void drawSprite(const SpriteDraw& draw) = 0;
  virtual void drawText(const TextDraw& draw) = 0;
  // Draws the running effects over everything, then presents.
  virtual void endFrame() = 0;
  virtual void newScreenVisit() = 0;
  // An image that will be drawn soon; a canvas may rasterise it in the background.
  virtual void prepareImage(std::string_view /*sprite*/, int /*frame*/) {}
  virtual void smoke(double x, double y, double size, Color color) = 0;
  // True while an effect of its own changes the picture from frame to frame.
  virtual bool effectsRunning() const { return false; }
  virtual bool writePng(const std::string& file) = 0;
};

}  // namespace rt
