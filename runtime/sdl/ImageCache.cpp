/*
 * Turns a sprite frame into a texture by trying the cheapest source first: this visit's lookup,
 * the textures already held, pixels the worker has ready, the disk cache, then rasterising the
 * SVG. The list owns the textures, while both lookup maps hold iterators into it, so an entry
 * leaves the maps before or together with its list node. Each call to get stamps its image with
 * the current visit, and eviction reads that stamp to spare what is on screen.
 */
#include "runtime/sdl/ImageCache.h"

#include "runtime/IniLines.h"

#include <SDL.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace rt {

namespace {

SDL_Texture* toTexture(SDL_Renderer* renderer, const RasterImage& image) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

std::string readAll(const std::string& file) {
  std::optional<std::string> bytes = readFileBytes(file);
  if (!bytes || bytes->empty()) throw AssetError("cannot read image " + file);
  // The move is explicit because a returned part of an optional would otherwise be copied.
  return std::move(*bytes);
}

}  // namespace

ImageCache::~ImageCache() {
  worker_.reset();
  clear();
}

void ImageCache::clear() {
  for (Image& i : images_) SDL_DestroyTexture(i.t.texture);
  images_.clear();
  byKey_.clear();
  visitImages_.clear();
  bytes_ = 0;
}

void ImageCache::newVisit() {
  ++visit_;
  visitImages_.clear();
}

// The remembered key has size 0x0 and the wanted size is filled into a copy, so one file drawn at
// 64x64 and 128x128 is hashed once but gives two keys. svg stays empty when the stamp matches.
RasterKey ImageCache::keyOf(const std::string& file, int w, int h, std::string& svg) {
  // The file's bytes say which image it is; they are read again only when the file changed since
  // (another size, time or file).
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) throw AssetError("cannot read image " + file);
  const FileStamp stamp{st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  auto known = stamps_.find(file);
  if (known == stamps_.end() || !(known->second.first == stamp)) {
    svg = readAll(file);
    known = stamps_.insert_or_assign(file, std::make_pair(stamp, rasterKey(svg, 0, 0))).first;
  }
  RasterKey key = known->second.second;
  key.width = w;
  key.height = h;
  return key;
}

const ImageCache::Texture& ImageCache::get(const SpriteInfo& sprite, int frame, int w, int h) {
  const std::pair<const SpriteInfo*, int> drawn{&sprite, frame};
  // Size is not part of this lookup: a different w or h within one visit still gets the first
  // texture until clear or newVisit.
  if (auto seen = visitImages_.find(drawn); seen != visitImages_.end()) return seen->second->t;
  const std::string file = sprite.frames[static_cast<size_t>(frame)].string();
  std::string svg;
  const RasterKey key = keyOf(file, w, h, svg);

  ImageList::iterator it;
  if (auto known = byKey_.find(key); known != byKey_.end()) {
    it = known->second;
    // Splicing moves the node without invalidating iterators, so both maps stay right.
    images_.splice(images_.begin(), images_, it);
  } else {
    // Rasterised at the size it has on this output, once, then kept on disk for the next runs.
    RasterImage pixels;
    if (worker_)
      if (std::optional<RasterImage> ready = worker_->take(key)) pixels = std::move(*ready);
    if (pixels.empty()) pixels = disk_.load(key);
    if (pixels.empty()) {
      if (svg.empty()) svg = readAll(file);
      pixels = rasteriseSvg(file, svg, w, h);
      ++rasterised_;
      disk_.store(key, pixels);
    }
    Image img;
    img.key = key;
    img.t = {toTexture(renderer_, pixels), pixels.width, pixels.height};
    // Thrown before the list, map and byte count change, so they still agree.
    if (!img.t.texture) throw std::runtime_error("cannot hold image " + file + ": " + SDL_GetError());
    img.bytes = pixels.pixels.size() * 4;
    bytes_ += img.bytes;
    images_.push_front(img);
    it = images_.begin();
    byKey_.emplace(key, it);
  }
  it->visit = visit_;
  visitImages_.emplace(drawn, it);
  evict();
  return it->t;
}

void ImageCache::prepare(const SpriteInfo& sprite, int frame, int w, int h) {
  if (visitImages_.count({&sprite, frame})) return;
  if (!worker_) worker_ = std::make_unique<RasterWorker>(disk_);
  worker_->request(sprite.frames[static_cast<size_t>(frame)].string(), w, h);
}

void ImageCache::evict() {
  // Least recently used first; never an image this visit draws.
  while (bytes_ > budget_ && !images_.empty() && images_.back().visit != visit_) {
    Image& old = images_.back();
    SDL_DestroyTexture(old.t.texture);
    bytes_ -= old.bytes;
    byKey_.erase(old.key);
    images_.pop_back();
  }
}

}  // namespace rt
