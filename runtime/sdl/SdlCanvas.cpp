/*
 * Draws sprites, text and smoke given in view pixels through an SDL renderer, scaling them to
 * output pixels. A frame runs from beginFrame through an optional drawBackdrop and the draw calls
 * to endFrame, which adds the smoke. drawSprite and drawText paint at once and, in a window, also
 * record the call in ops_, which writePng replays for a screenshot; the paint methods draw without
 * recording. updateOutput derives the scale, the view's size and its offset from the output, and a
 * new scale drops cached images and texts and reopens the fonts. A null surface_ marks a window
 * canvas.
 */
#include "runtime/sdl/SdlCanvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "runtime/sdl/CloexecFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

bool savePng(SDL_Surface* surface, const std::string& file) {
  // The 1 below makes IMG_SavePNG_RW close the stream, so there is nothing to close here.
  SDL_RWops* rw = openRwCloexec(file, true);
  return rw && IMG_SavePNG_RW(surface, rw, 1) == 0;
}


// Text is kept across screen visits up to these bounds, then started afresh.
constexpr size_t kMaxTexts = 256;
constexpr size_t kMaxTextBytes = 2u << 20;
// Rasterised images kept across visits, in full views at the output scale.
constexpr double kBudgetViews = 6;  // the menu, a level and its answer screen, with room to spare

std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Takes the surface; null if the renderer cannot hold it. Text is only ever drawn pixel for pixel.
SDL_Texture* toTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// The NUL bytes keep font and text apart, so "ab" with "c" and "a" with "bc" get different keys.
// Red, green and blue are enough for the colour, as textBlock renders with alpha 255.
std::string textKey(std::string_view font, std::string_view text, Color c) {
  std::string key(font);
  key += '\0';
  key += text;
  key += '\0';
  key += static_cast<char>(c.r);
  key += static_cast<char>(c.g);
  key += static_cast<char>(c.b);
  return key;
}

}  // namespace

std::unique_ptr<Canvas> makeOffscreenCanvas(const AssetCatalog& assets, const GameProfile& profile, double scale,
                                            const CanvasOptions& options) {
  return SdlCanvas::offscreen(assets, profile, scale, options);
}

std::unique_ptr<SdlCanvas> SdlCanvas::offscreen(const AssetCatalog& assets, const GameProfile& profile, double scale,
                                                const CanvasOptions& options) {
  // Written as a negation so that NaN falls back to 1 as well.
  if (!(scale > 0)) scale = 1;
  const int w = std::max(1, static_cast<int>(std::lround(profile.view.w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(profile.view.h * scale)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) throw std::runtime_error(sdlError("offscreen surface"));
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    throw std::runtime_error(sdlError("offscreen renderer"));
  }
  return std::unique_ptr<SdlCanvas>(new SdlCanvas(assets, profile, renderer, surface, options));
}

std::unique_ptr<SdlCanvas> SdlCanvas::forWindow(const AssetCatalog& assets, const GameProfile& profile,
                                                SDL_Renderer* renderer, const CanvasOptions& options) {
  // The null surface tells release() to leave the renderer to its owner.
  return std::unique_ptr<SdlCanvas>(new SdlCanvas(assets, profile, renderer, nullptr, options));
}

SdlCanvas::SdlCanvas(const AssetCatalog& assets, const GameProfile& profile, SDL_Renderer* renderer,
                     SDL_Surface* surface, const CanvasOptions& options)
    : assets_(assets),
      view_(profile.view),
      smokeSprite_(profile.smokeSprite),
      renderer_(renderer),
      surface_(surface),
      images_(renderer, options.rasterCache),
      budgetOption_(options.imageBudget) {
  // A constructor that throws does not run the destructor, so the surface and renderer handed over
  // by offscreen() must be freed here, along with any font already open.
  try {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    ttfStarted_ = true;
    // Opens every font, so a broken one stops start-up rather than the first frame that uses it.
    updateOutput();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
  } catch (...) {
    release();
    throw;
  }
}

SdlCanvas::~SdlCanvas() { release(); }

// The order matters: textures go before the renderer they belong to, the software renderer before
// the surface it draws on, and fonts before TTF_Quit. ttfStarted_ makes TTF_Quit match a TTF_Init
// that succeeded.
void SdlCanvas::release() {
  dropCaches();
  closeFonts();
  if (circle_) SDL_DestroyTexture(circle_);
  circle_ = nullptr;
  if (surface_) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }
  renderer_ = nullptr;
  if (ttfStarted_) TTF_Quit();
  ttfStarted_ = false;
}

void SdlCanvas::updateOutput() {
  int w = 0, h = 0;
  if (surface_) {
    w = surface_->w;
    h = surface_->h;
  } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    return;  // a minimised window: keep the last fit
  }
  // beginFrame calls this for every window frame, so an unchanged size must cost nothing.
  if (fitted_ && w == output_.w && h == output_.h) return;
  fitted_ = true;
  output_ = {static_cast<double>(w), static_cast<double>(h)};
  // The smaller ratio makes the whole view fit. A 640 x 480 view in a 1920 x 1080 output has
  // ratios 3 and 2.25; 2.25 gives a view of 1440 x 1080 with offsetX_ 240 and offsetY_ 0.
  const double scale = std::min(w / view_.w, h / view_.h);
  viewWidth_ = std::clamp(static_cast<int>(std::lround(view_.w * scale)), 1, w);
  viewHeight_ = std::clamp(static_cast<int>(std::lround(view_.h * scale)), 1, h);
  offsetX_ = (w - viewWidth_) / 2;
  offsetY_ = (h - viewHeight_) / 2;
  setScale(scale);
}

void SdlCanvas::setScale(double scale) {
  // A view of 1440 x 1080 gives 6 x 1440 x 1080 x 4 = 37,324,800 bytes. kBudgetViews is a double,
  // so the product is not computed in int and cannot overflow there.
  images_.setBudget(budgetOption_ ? budgetOption_ : static_cast<size_t>(kBudgetViews * viewWidth_ * viewHeight_ * 4));
  // The font count matters on the first call: scale_ starts at 1, so an output at scale 1 would
  // otherwise return here with no font open.
  if (fitted_ && scale == scale_ && fonts_.size() == assets_.fonts().size()) return;
  scale_ = scale;
  dropCaches();
  closeFonts();
  openFonts();
}

void SdlCanvas::openFonts() {
  closeFonts();
  for (const auto& [name, info] : assets_.fonts()) {
    // Fonts are opened at output size, so text needs no scaling when drawn: size 20 at scale 2.25
    // opens at 45.
    const int size = std::max(1, static_cast<int>(std::lround(info.size * scale_)));
    SDL_RWops* rw = openRwCloexec(info.file.string(), false);
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!font) {
      // Leaves no half-filled map behind when one font fails.
      closeFonts();
      throw AssetError("cannot open font " + info.file.string() + ": " + TTF_GetError());
    }
    TTF_SetFontKerning(font, 1);
    fonts_.emplace(name, font);
  }
}

void SdlCanvas::closeFonts() {
  for (auto& [name, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
}

void SdlCanvas::dropCaches() {
  images_.clear();
  dropTexts();
}

void SdlCanvas::dropTexts() {
  // The map owns these textures through plain pointers, so they must be destroyed before it is
  // cleared.
  for (auto& [key, block] : texts_)
    for (Texture& t : block.lines)
      if (t.texture) SDL_DestroyTexture(t.texture);
  texts_.clear();
  textBytes_ = 0;
}

void SdlCanvas::dropTextures() {
  dropCaches();
  if (circle_) SDL_DestroyTexture(circle_);
  circle_ = nullptr;
  // Gets updateOutput() past its unchanged-size check. If the scale is the same, setScale() still
  // returns early and the fonts stay open, as they hold no textures; images, texts and the circle
  // are made again when next drawn.
  fitted_ = false;
  updateOutput();
}

// With offset 240, 0 and scale 2.25, output point 1140, 540 becomes 400, 240. A point on the bars
// lands outside the view: output x 0 gives about -106.7.
Point SdlCanvas::toView(Point output) const { return {(output.x - offsetX_) / scale_, (output.y - offsetY_) / scale_}; }

// Images and text stay for the next visits.
void SdlCanvas::newScreenVisit() { images_.newVisit(); }

void SdlCanvas::beginFrame() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (surface_) {
    SDL_RenderClear(renderer_);
    return;
  }
  // Straight into the window: black bars, then the view through a viewport that also clips. A view
  // that fills the window needs neither.
  updateOutput();
  // Cleared here and not in endFrame, so the finished frame stays available to writePng.
  ops_.clear();
  const bool bars = viewWidth_ != static_cast<int>(output_.w) || viewHeight_ != static_cast<int>(output_.h);
  // letterboxed_ still describes the previous frame. Its viewport and clip must come off even if
  // the view now fills the window, or drawing would stay shifted and cut.
  if (bars || letterboxed_) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  SDL_RenderClear(renderer_);
  letterboxed_ = bars;
  if (!bars) return;
  SDL_Rect view{offsetX_, offsetY_, viewWidth_, viewHeight_};
  SDL_RenderSetViewport(renderer_, &view);
  // SDL counts the clip rectangle from the viewport's corner, hence 0, 0.
  SDL_Rect clip{0, 0, viewWidth_, viewHeight_};
  SDL_RenderSetClipRect(renderer_, &clip);
}

// Must follow beginFrame, which sets letterboxed_ and clears the output. The copies go through
// paintSprite and are not recorded, so a replayed screenshot does not contain them.
void SdlCanvas::drawBackdrop(std::string_view name) {
  if (surface_ || !letterboxed_) return;  // the output is the view alone
  const SpriteInfo* info = assets_.sprite(name);
  if (!info || info->frames.empty() || info->width <= 0 || info->height <= 0) return;
  // Around the view, in view pixels of the whole output: copies of the image, each mirrored against
  // its neighbour, so the picture runs on without a seam at any edge of the view.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const double ox = offsetX_ / scale_, oy = offsetY_ / scale_;
  const double w = info->width, h = info->height;
  // The ranges cover the output in whole images, the end being exclusive. With a 640 x 480 image,
  // scale 2.25 and a 1920 x 1080 output, ox is about 106.7, so i runs from -1 to 1 and j is 0: one
  // copy on either side.
  const int firstX = -static_cast<int>(std::ceil(ox / w));
  const int lastX = static_cast<int>(std::ceil((output_.w / scale_ - ox) / w));
  const int firstY = -static_cast<int>(std::ceil(oy / h));
  const int lastY = static_cast<int>(std::ceil((output_.h / scale_ - oy) / h));
  for (int j = firstY; j < lastY; ++j) {
    for (int i = firstX; i < lastX; ++i) {
      if (i == 0 && j == 0) continue;  // the view draws its own
      SpriteDraw d;
      d.sprite = name;
      // Compared with 0 and not 1, because -1 % 2 is -1 in C++.
      const bool flipX = (i % 2) != 0, flipY = (j % 2) != 0;
      const double left = ox + i * w, top = oy + j * h;
      d.xscale = flipX ? -1 : 1;
      d.yscale = flipY ? -1 : 1;
      // paintSprite mirrors about the origin, so a flipped copy is placed from its far edge. With
      // left -533.3, width 640 and originX 0, d.x is 106.7 and the box reaches back to -533.3.
      d.x = flipX ? left + w - info->originX : left + info->originX;
      d.y = flipY ? top + h - info->originY : top + info->originY;
      paintSprite(d);
    }
  }
  // Puts the view's viewport and clip back, so later draws are again placed relative to the view.
  SDL_Rect view{offsetX_, offsetY_, viewWidth_, viewHeight_};
  SDL_RenderSetViewport(renderer_, &view);
  SDL_Rect clip{0, 0, viewWidth_, viewHeight_};
  SDL_RenderSetClipRect(renderer_, &clip);
}

int SdlCanvas::pixels(double viewPixels) const {
  return std::max(1, static_cast<int>(std::lround(viewPixels * scale_)));
}

void SdlCanvas::prepareImage(std::string_view name, int frame) {
  const SpriteInfo* info = assets_.sprite(name);
  if (!info || info->frames.empty()) return;
  // Asks for the same frame and pixel size as paintSprite will, so that the prepared image is the
  // one drawn.
  images_.prepare(*info, info->wrappedFrame(frame), pixels(info->width), pixels(info->height));
}

void SdlCanvas::drawSprite(const SpriteDraw& d) {
  if (!surface_) {
    Op op;
    op.kind = Op::Kind::Sprite;
    // The op keeps its own copy of the name, so the caller's string need not last until a
    // screenshot; replay() points the draw at this copy.
    op.name = d.sprite;
    op.sprite = d;
    ops_.push_back(std::move(op));
  }
  paintSprite(d);
}

void SdlCanvas::paintSprite(const SpriteDraw& d) {
  const SpriteInfo* info = assets_.sprite(d.sprite);
  if (!info || info->frames.empty()) return;
  // A zero scale has no area, and the negated test drops a NaN alpha along with zero and negative
  // ones.
  if (d.xscale == 0 || d.yscale == 0 || !(d.alpha > 0)) return;
  const int frame = info->wrappedFrame(d.frame);
  const ImageCache::Texture& t = images_.get(*info, frame, pixels(info->width), pixels(info->height));

  // The box in output pixels, mirrored about the origin for a negative scale.
  double left = (d.x - info->originX * d.xscale) * scale_;
  double top = (d.y - info->originY * d.yscale) * scale_;
  double width = info->width * d.xscale * scale_;
  double height = info->height * d.yscale * scale_;
  // For x 100, originX 10, width 64, xscale -1 and scale 2, left is 220 and width -128, so the box
  // runs from 92 to 220.
  if (width < 0) left += width;
  if (height < 0) top += height;
  // Whole pixels keep an unrotated image as crisp as it was rasterised.
  const double x0 = std::round(left), y0 = std::round(top);
  // Both edges are rounded, rather than position and size, so two images that share an edge still
  // meet without a gap.
  const double x1 = std::round(left + std::fabs(width)), y1 = std::round(top + std::fabs(height));
  if (x1 <= x0 || y1 <= y0) return;
  SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0)};
  // SDL measures the centre from the box's corner. Subtracting the rounded corner keeps the pivot
  // exactly on the sprite's origin at d.x, d.y.
  SDL_FPoint centre{static_cast<float>(d.x * scale_ - x0), static_cast<float>(d.y * scale_ - y0)};
  int flip = SDL_FLIP_NONE;
  if (d.xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (d.yscale < 0) flip |= SDL_FLIP_VERTICAL;

  // Colour, alpha and scale mode stay on the cached texture, which other draws of the image share,
  // so they are set anew for each draw.
  SDL_SetTextureColorMod(t.texture, d.blend.r, d.blend.g, d.blend.b);
  SDL_SetTextureAlphaMod(t.texture, static_cast<Uint8>(std::lround(std::min(d.alpha, 1.0) * 255)));
  // Drawn at its rasterised size, an image is copied pixel for pixel; filtering is only for the rest.
  const bool exact = d.rotation == 0 && x1 - x0 == t.width && y1 - y0 == t.height;
  SDL_SetTextureScaleMode(t.texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // The view turns counter-clockwise for a positive angle, SDL clockwise.
  SDL_RenderCopyExF(renderer_, t.texture, nullptr, &dst, -d.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

std::vector<std::string> SdlCanvas::wrap(TTF_Font* font, const std::string& text) const {
  const int limit = static_cast<int>(std::lround(kTextWrap * scale_));
  std::vector<std::string> lines;
  size_t start = 0;
  // With <= an empty text, or the part after a final newline, still gives a line: "a\n" becomes
  // "a" and "". Blank lines thus keep their height.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    size_t pos = 0;
    while (pos <= paragraph.size()) {
      size_t space = paragraph.find(' ', pos);
      if (space == std::string::npos) space = paragraph.size();
      std::string word = paragraph.substr(pos, space - pos);
      // Two spaces in a row produce an empty word, which still adds its space inside a line.
      // Leading spaces vanish, as an empty line takes the word alone.
      std::string tried = line.empty() ? word : line + " " + word;
      int w = 0, h = 0;
      TTF_SizeUTF8(font, tried.c_str(), &w, &h);
      // A word too wide for a line of its own stays on it.
      if (w > limit && !line.empty()) {
        lines.push_back(line);
        line = word;
      } else {
        line = tried;
      }
      pos = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The reference points into texts_ and holds until dropTexts(); adding further entries to a
// std::map does not move it.
const SdlCanvas::TextBlock& SdlCanvas::textBlock(TTF_Font* font, const TextDraw& d) {
  std::string key = textKey(d.font, d.text, d.color);
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  // Checked before the new block is built, so the byte count can pass its bound by that one block.
  if (texts_.size() >= kMaxTexts || textBytes_ >= kMaxTextBytes) dropTexts();
  TextBlock block;
  block.lineSkip = TTF_FontLineSkip(font);
  const SDL_Color colour{d.color.r, d.color.g, d.color.b, 255};
  for (const std::string& line : wrap(font, std::string(d.text))) {
    Texture t;
    // An empty line keeps a null texture: paintText draws nothing for it but still moves down by
    // lineSkip.
    if (!line.empty()) {
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), colour)) {
        t.width = surface->w;
        t.height = surface->h;
        t.texture = toTexture(renderer_, surface);
        textBytes_ += static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
      }
    }
    block.lines.push_back(t);
  }
  return texts_.emplace(std::move(key), std::move(block)).first->second;
}

void SdlCanvas::drawText(const TextDraw& d) {
  if (!surface_) {
    Op op;
    op.kind = Op::Kind::Text;
    op.name = d.text;
    op.font = d.font;
    op.text = d;
    ops_.push_back(std::move(op));
  }
  paintText(d);
}

void SdlCanvas::paintText(const TextDraw& d) {
  if (d.text.empty()) return;
  auto font = fonts_.find(d.font);
  if (font == fonts_.end()) return;
  const TextBlock& block = textBlock(font->second, d);
  const double x = d.x * scale_;
  double y = std::round(d.y * scale_);
  for (const Texture& line : block.lines) {
    if (line.texture) {
      SDL_Rect dst{static_cast<int>(std::lround(x - line.width / 2.0)), static_cast<int>(y), line.width, line.height};
      SDL_RenderCopy(renderer_, line.texture, nullptr, &dst);
    }
    y += block.lineSkip;
  }
}

void SdlCanvas::smoke(double x, double y, double size, Color color) { smoke_.start(x, y, size, color); }

SDL_Texture* SdlCanvas::softCircle() {
  if (circle_) return circle_;
  constexpr int kSize = 64;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_LockSurface(surface);
  for (int j = 0; j < kSize; ++j) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + j * surface->pitch);
    for (int i = 0; i < kSize; ++i) {
      // Samples pixel centres over -1 to 1, so the circle is symmetric: column 0 gives -0.984 and
      // column 63 gives 0.984.
      const double dx = (i + 0.5) / kSize * 2 - 1, dy = (j + 0.5) / kSize * 2 - 1;
      const double r = std::sqrt(dx * dx + dy * dy);
      // Opaque up to 0.45 of the radius, then fading evenly to nothing at the rim; at r 0.725
      // alpha is one half. The pixels are white so that paintPuff can tint them.
      const double a = r >= 1 ? 0 : (r < 0.45 ? 1 : 1 - (r - 0.45) / 0.55);
      row[i] = SDL_MapRGBA(surface->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255)));
    }
  }
  SDL_UnlockSurface(surface);
  // If this fails, circle_ stays null: the puff is not drawn, and the next one tries again.
  circle_ = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (circle_) SDL_SetTextureBlendMode(circle_, SDL_BLENDMODE_BLEND);
  return circle_;
}

void SdlCanvas::paintPuff(const Smoke::Particle& p) {
  if (std::optional<SpriteDraw> image = puffImage(assets_, smokeSprite_, p)) {
    // paintSprite and not drawSprite: endFrame has already recorded the puff, and during replay()
    // a recording call would grow ops_ while it is being walked.
    paintSprite(*image);
  } else if (SDL_Texture* circle = softCircle()) {
    const double r = p.size / 2 * scale_;
    SDL_FRect dst{static_cast<float>(p.x * scale_ - r), static_cast<float>(p.y * scale_ - r), static_cast<float>(2 * r),
                  static_cast<float>(2 * r)};
    SDL_SetTextureColorMod(circle, p.color.r, p.color.g, p.color.b);
    SDL_SetTextureAlphaMod(circle, static_cast<Uint8>(std::lround(std::clamp(p.alpha, 0.0, 1.0) * 255)));
    SDL_RenderCopyF(renderer_, circle, nullptr, &dst);
  }
}

void SdlCanvas::endFrame() {
  // Effects in front of every widget, then one step so a puff's first frame is drawn as started.
  for (const Smoke::Particle& p : smoke_.particles()) {
    if (!surface_) {
      Op op;
      op.kind = Op::Kind::Puff;
      op.puff = p;
      ops_.push_back(std::move(op));
    }
    paintPuff(p);
  }
  smoke_.step();
  if (surface_) {
    // SDL may queue draw calls, so the flush makes sure the surface holds the finished frame.
    SDL_RenderFlush(renderer_);
    return;
  }
  SDL_RenderPresent(renderer_);
}

void SdlCanvas::replay() {
  for (Op& op : ops_) {
    switch (op.kind) {
      case Op::Kind::Sprite:
        // Set here and not when recording, because ops_ moves its elements as it grows, and a
        // short string's characters move with it.
        op.sprite.sprite = op.name;
        paintSprite(op.sprite);
        break;
      case Op::Kind::Text:
        op.text.text = op.name;
        op.text.font = op.font;
        paintText(op.text);
        break;
      case Op::Kind::Puff:
        paintPuff(op.puff);
        break;
    }
  }
}

bool SdlCanvas::writePng(const std::string& file) {
  if (surface_) {
    SDL_RenderFlush(renderer_);
    return savePng(surface_, file);
  }
  // The window's last frame is drawn again into a texture of the view alone, or without render
  // targets into the window's back buffer, which is not presented and is cleared by the next frame.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, viewWidth_, viewHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  SDL_Texture* target = nullptr;
  if (SDL_RenderTargetSupported(renderer_))
    target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, viewWidth_, viewHeight_);
  // A null target selects the window's back buffer, so a texture that could not be created takes
  // the same path as missing support for targets.
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect view{target ? 0 : offsetX_, target ? 0 : offsetY_, viewWidth_, viewHeight_};
  SDL_RenderSetViewport(renderer_, &view);
  bool ok = true;
  // A failure while drawing becomes a false result, so the render target is still reset and the
  // texture and surface freed.
  try {
    replay();
  } catch (const std::exception&) {
    ok = false;
  }
  // view is given in coordinates of the whole target, so the viewport is widened to all of it
  // before reading.
  SDL_RenderSetViewport(renderer_, nullptr);
  ok = ok && SDL_RenderReadPixels(renderer_, &view, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
       savePng(shot, file);
  // The target is detached before its texture is destroyed, and later drawing goes to the window
  // again.
  SDL_SetRenderTarget(renderer_, nullptr);
  letterboxed_ = true;  // the next frame sets its viewport afresh
  if (target) SDL_DestroyTexture(target);
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace rt
