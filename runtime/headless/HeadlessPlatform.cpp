/*
 * Runs the game without a display: drawing goes to a canvas if one is attached and is otherwise
 * dropped, while sounds, smoke and the backdrop name are recorded either way. Input is whatever
 * has been queued in the pending state, handed over at each poll.
 */
#include "runtime/headless/HeadlessPlatform.h"

#include <utility>

#include "runtime/Canvas.h"

namespace rt {

HeadlessPlatform::HeadlessPlatform(const AssetCatalog& assets, IniStore& ini, AdService& ads, Size display)
    : assets_(assets), ini_(ini), ads_(ads), display_(display) {}

// Defined here, where Canvas.h is included, because destroying the owned canvas needs its complete
// type.
HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::attachCanvas(std::unique_ptr<Canvas> canvas) { canvas_ = std::move(canvas); }

void HeadlessPlatform::beginFrame() {
  // World names a backdrop only for screens that have one, so without this the previous screen's
  // would linger.
  backdrop_.clear();
  if (canvas_) canvas_->beginFrame();
}
void HeadlessPlatform::drawBackdrop(std::string_view sprite) {
  backdrop_ = std::string(sprite);
  if (canvas_) canvas_->drawBackdrop(sprite);
}
void HeadlessPlatform::drawSprite(const SpriteDraw& draw) {
  if (canvas_) canvas_->drawSprite(draw);
}
void HeadlessPlatform::drawText(const TextDraw& draw) {
  if (canvas_) canvas_->drawText(draw);
}
void HeadlessPlatform::endFrame() {
  if (canvas_) canvas_->endFrame();
}
void HeadlessPlatform::newScreenVisit() {
  if (canvas_) canvas_->newScreenVisit();
}
void HeadlessPlatform::prepareImage(std::string_view sprite, int frame) {
  if (canvas_) canvas_->prepareImage(sprite, frame);
}
// While effects run, this keeps World from sleeping or skipping an unchanged picture.
bool HeadlessPlatform::mustRedraw() { return canvas_ && canvas_->effectsRunning(); }
bool HeadlessPlatform::writeScreenshot(const std::string& file) { return canvas_ && canvas_->writePng(file); }

void HeadlessPlatform::pollInput(FrameInput& input) {
  input.taps = std::move(pending_.taps);
  // A moved-from vector has no guaranteed content; clearing it ensures no tap is delivered twice.
  pending_.taps.clear();
  input.keys.clear();  // scripts type through the app, as taps
  // The Back key stays down until the caller releases it; presses are counted once.
  input.backDown = pending_.backDown;
  // Two presses queued before one poll arrive as 2, and the next poll reports 0 unless more were
  // queued.
  input.backPresses = std::exchange(pending_.backPresses, 0);
  input.quit = false;
}

void HeadlessPlatform::playSound(std::string_view name, int priority, bool loop) {
  sounds_.push_back({std::string(name), priority, loop});
}

void HeadlessPlatform::smoke(double x, double y, double size, Color color) {
  smokes_.push_back({x, y, size, color});
  if (canvas_) canvas_->smoke(x, y, size, color);
}

}  // namespace rt
