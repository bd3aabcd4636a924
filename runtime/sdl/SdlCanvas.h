#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Assets.h"
#include "runtime/Canvas.h"
#include "runtime/GameProfile.h"
#include "runtime/Smoke.h"
#include "runtime/sdl/ImageCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace rt {

struct CanvasOptions {
  // Where rasterised images are kept between runs; empty keeps none.
  std::filesystem::path rasterCache;
  // Bytes of rasterised images kept across screen visits; 0 is six full views at the output scale.
  size_t imageBudget = 0;
};

// An offscreen canvas of the game's view at the given pixel scale, drawn by the same code as the
// window. Throws AssetError naming a file that cannot be loaded.
std::unique_ptr<Canvas> makeOffscreenCanvas(const AssetCatalog& assets, const GameProfile& profile, double scale = 1,
                                            const CanvasOptions& options = {});

// Draws the view through an SDL renderer. Offscreen it renders straight into a surface of the view's
// size times the scale; in a window it renders straight into the window through a viewport between
// a backdrop of the screen's background mirrored around it, and a screenshot draws the last frame again offscreen, so it is always the view alone.
class SdlCanvas : public Canvas {
 public:
  // A canvas over a window's renderer (not owned); the scale follows the renderer's output size.
  // Throws AssetError when a font cannot be opened.
  static std::unique_ptr<SdlCanvas> forWindow(const AssetCatalog& assets, const GameProfile& profile,
                                              SDL_Renderer* renderer, const CanvasOptions& options = {});
  // A canvas that owns a software renderer on a surface; needs no video subsystem.
  static std::unique_ptr<SdlCanvas> offscreen(const AssetCatalog& assets, const GameProfile& profile, double scale,
                                              const CanvasOptions& options = {});
  ~SdlCanvas() override;

  // Output pixels per view pixel.
  double outputScale() const { return scale_; }
  // The whole output in pixels: the window's drawable size, or the offscreen surface.
  Size outputSize() const { return output_; }
  // A point in output pixels as a view point, through the letterbox.
  Point toView(Point output) const;
  // Rereads the output size; on a change the view is re-fitted and images and fonts re-rasterised.
  void updateOutput();
  // Textures were lost with the render device: forget them all.
  void dropTextures();
  // Bytes of rasterised images held, and how many images were rasterised from SVG so far.
  size_t imageBytes() const { return images_.bytes(); }
  long rasterised() const { return images_.rasterised(); }

  void beginFrame() override;
  void drawBackdrop(std::string_view sprite) override;
  void drawSprite(const SpriteDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void endFrame() override;
  void newScreenVisit() override;
  void prepareImage(std::string_view sprite, int frame) override;
  void smoke(double x, double y, double size, Color color) override;
  bool effectsRunning() const override { return !smoke_.empty(); }
  bool writePng(const std::string& file) override;

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  struct TextBlock {
    std::vector<Texture> lines;
    int lineSkip = 0;
  };
  // One drawing call of the last window frame, kept to draw it again for a screenshot.
  struct Op {
    enum class Kind { Sprite, Text, Puff } kind = Kind::Sprite;
    std::string name, font;
    SpriteDraw sprite;
    TextDraw text;
    Smoke::Particle puff;
  };

  SdlCanvas(const AssetCatalog& assets, const GameProfile& profile, SDL_Renderer* renderer, SDL_Surface* surface,
            const CanvasOptions& options);
  void setScale(double scale);
  void openFonts();
  void closeFonts();
  void dropCaches();
  void dropTexts();
  void release();
  int pixels(double viewPixels) const;  // a length of the view in output pixels, at least one
  const TextBlock& textBlock(TTF_Font* font, const TextDraw& draw);
  std::vector<std::string> wrap(TTF_Font* font, const std::string& text) const;
  void paintSprite(const SpriteDraw& draw);
  void paintText(const TextDraw& draw);
  void paintPuff(const Smoke::Particle& p);
  void replay();
  SDL_Texture* softCircle();

  const AssetCatalog& assets_;
  const Size view_;                // in view pixels
  const std::string smokeSprite_;  // empty: soft circles
  SDL_Renderer* renderer_;
  SDL_Surface* surface_;  // owned with the renderer when offscreen
  double scale_ = 1;
  Size output_;
  int viewWidth_ = 0, viewHeight_ = 0;  // the view in output pixels
  int offsetX_ = 0, offsetY_ = 0;       // where the view sits in the output
  std::map<std::string, TTF_Font*, std::less<>> fonts_;

  ImageCache images_;
  size_t budgetOption_ = 0;

  std::map<std::string, TextBlock, std::less<>> texts_;
  size_t textBytes_ = 0;
  std::vector<Op> ops_;
  SDL_Texture* circle_ = nullptr;
  Smoke smoke_;
  bool ttfStarted_ = false;
  bool fitted_ = false;       // the view has been fitted to the output at least once
  bool letterboxed_ = false;  // a viewport and clip are set on the renderer
};

}  // namespace rt
