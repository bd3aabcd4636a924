/*
 * Translates the platform interface into calls on the page's tw_ functions. Images and sounds are
 * registered under a small number on first use and fonts in the constructor; drawing and playing
 * then send only that number. A frame runs from beginFrame through the draw calls to endFrame,
 * which adds the smoke and closes it. Input goes the other way: pollInput fetches what the page
 * has collected and overwrites the whole FrameInput.
 */
#include "runtime/web/WebPlatform.h"

#include <cmath>
#include <cstdlib>

#include "runtime/Number.h"

#include "runtime/AccessibleJson.h"

extern "C" {
void tw_file(int id, const char* path, int image);
void tw_font(int id, const char* file, double size);
void tw_view(double width, double height);
double tw_display(int height);
void tw_begin();
void tw_sprite(int file, double x, double y, double width, double height, double originX, double originY, double xscale,
               double yscale, double rotation, int r, int g, int b, double alpha);
void tw_text(const char* text, int length, int font, int r, int g, int b, double x, double y);
void tw_circle(double x, double y, double radius, int r, int g, int b, double alpha);
void tw_end();
void tw_new_visit();
void tw_prepare(int file, double width, double height);
// Fills xy with x, y pairs and returns the number of taps, not of doubles.
int tw_taps(double* xy, int max);
int tw_back_presses();
// Null, or a malloc'd string of words that the caller frees.
char* tw_keys();
void tw_sound(int file, int priority, int loop);
void tw_open_url(const char* url);
void tw_access_screen(const char* json);
void tw_access_say(const char* text, int length);
int tw_reduced_motion();
void tw_backdrop(int file, double width, double height);
void tw_sound_on(int on);
void tw_vibrate(int milliseconds);
void tw_storage_persist();
}

namespace rt {

namespace {

constexpr int kMaxTaps = 32;

}  // namespace

// The catalog, the ini store and the advert service are kept by reference and must outlive this
// object; the smoke sprite's name is copied.
WebPlatform::WebPlatform(const AssetCatalog& assets, const GameProfile& profile, IniStore& ini, AdService& ads)
    : assets_(assets), smokeSprite_(profile.smokeSprite), ini_(ini), ads_(ads) {
  tw_view(profile.view.w, profile.view.h);
  // The page loads every face before the first frame, so text is measured in its own font.
  int id = 0;
  for (const auto& [name, info] : assets_.fonts()) {
    fontIds_.emplace(name, id);
    // Numbers run from 0 in the catalog's order; drawText sends the one stored under the font's
    // name.
    tw_font(id++, info.file.generic_string().c_str(), info.size);
  }
}

Size WebPlatform::displaySize() const { return {tw_display(0), tw_display(1)}; }

// Callers test the info, not the number. Asking for a frame also registers its file, so a prepared
// image and the later draw share one number.
std::pair<const SpriteInfo*, int> WebPlatform::spriteFrame(std::string_view sprite, int frame) {
  const SpriteInfo* info = assets_.sprite(sprite);
  if (!info || info->frames.empty()) return {nullptr, -1};
  return {info, fileId(info->frames[static_cast<size_t>(info->wrappedFrame(frame))], true)};
}

int WebPlatform::fileId(const std::filesystem::path& file, bool image) {
  const std::string path = file.generic_string();
  auto it = fileIds_.find(path);
  if (it != fileIds_.end()) return it->second;
  // Entries are never removed, so the map's size is the next free number. Images and sounds share
  // the sequence: a first image gets 0, a sound after it 1.
  const int id = static_cast<int>(fileIds_.size());
  fileIds_.emplace(path, id);
  // The page must know the path before any call uses the number, so it is told here, before the
  // return.
  tw_file(id, path.c_str(), image ? 1 : 0);
  return id;
}

void WebPlatform::beginFrame() { tw_begin(); }

void WebPlatform::drawBackdrop(std::string_view sprite) {
  const auto [info, file] = spriteFrame(sprite, 0);
  if (!info) return;
  tw_backdrop(file, info->width, info->height);
}

void WebPlatform::setSoundOn(bool on) { tw_sound_on(on ? 1 : 0); }

void WebPlatform::vibrate(int milliseconds) { tw_vibrate(milliseconds); }

void WebPlatform::drawSprite(const SpriteDraw& d) {
  // Written as !(alpha > 0) so that NaN is skipped too. Leaving before the lookup keeps an unseen
  // sprite's file from being registered; negative scales pass through.
  if (d.xscale == 0 || d.yscale == 0 || !(d.alpha > 0)) return;
  const auto [info, file] = spriteFrame(d.sprite, d.frame);
  if (!info) return;
  tw_sprite(file, d.x, d.y, info->width, info->height, info->originX, info->originY, d.xscale, d.yscale, d.rotation,
            d.blend.r, d.blend.g, d.blend.b, std::fmin(d.alpha, 1.0));
}

void WebPlatform::drawText(const TextDraw& d) {
  if (d.text.empty()) return;
  auto font = fontIds_.find(d.font);
  // A font the catalog lacks draws nothing.
  if (font == fontIds_.end()) return;
  tw_text(d.text.data(), static_cast<int>(d.text.size()), font->second, d.color.r, d.color.g, d.color.b, d.x, d.y);
}

void WebPlatform::drawSmoke() {
  for (const Smoke::Particle& p : smoke_.particles()) {
    // Without an image for the puff a plain circle stands in. Its size is a diameter, hence the
    // half, and its alpha is clamped here because it bypasses drawSprite's checks.
    if (std::optional<SpriteDraw> image = puffImage(assets_, smokeSprite_, p))
      drawSprite(*image);
    else
      tw_circle(p.x, p.y, p.size / 2, p.color.r, p.color.g, p.color.b, std::fmin(std::fmax(p.alpha, 0.0), 1.0));
  }
}

void WebPlatform::endFrame() {
  // Effects in front of every widget, then one step so a puff's first frame is drawn as started.
  drawSmoke();
  smoke_.step();
  tw_end();
}

void WebPlatform::newScreenVisit() { tw_new_visit(); }

void WebPlatform::prepareImage(std::string_view sprite, int frame) {
  const auto [info, file] = spriteFrame(sprite, frame);
  if (!info) return;
  tw_prepare(file, info->width, info->height);
}

void WebPlatform::pollInput(FrameInput& input) {
  input.taps.clear();
  // Two doubles a tap: tap 3 lies at xy[6] and xy[7].
  double xy[2 * kMaxTaps];
  const int n = tw_taps(xy, kMaxTaps);
  for (int k = 0; k < n; ++k) input.taps.push_back({xy[2 * k], xy[2 * k + 1]});
  // The page's Back (its back, the phone's, Escape) is a press with no held state.
  input.backPresses = tw_back_presses();
  input.backDown = false;
  input.keys.clear();
  if (char* keys = tw_keys()) {
    for (std::string_view key : splitWords(keys)) input.keys.emplace_back(key);
    // Freed only after the loop, which reads the words out of this buffer.
    std::free(keys);
  }
  input.quit = false;
}

void WebPlatform::playSound(std::string_view name, int priority, bool loop) {
  const std::filesystem::path file = assets_.sound(name);
  // An empty path must not reach fileId, which would give it a number.
  if (file.empty()) return;
  tw_sound(fileId(file, false), priority, loop ? 1 : 0);
}

void WebPlatform::openUrl(const std::string& url) { tw_open_url(url.c_str()); }

void WebPlatform::describeScreen(const AccessibleScreen& screen) {
  // The JSON is a temporary that dies with this statement, so the page has to read it during the
  // call.
  tw_access_screen(accessibleScreenJson(screen).c_str());
}

// A view need not end in a zero byte, so the length goes along.
void WebPlatform::announce(std::string_view text) { tw_access_say(text.data(), static_cast<int>(text.size())); }

bool WebPlatform::reducedMotion() const { return tw_reduced_motion() != 0; }

void WebPlatform::askToKeepSaves() { tw_storage_persist(); }

}  // namespace rt
