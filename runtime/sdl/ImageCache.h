#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "runtime/Assets.h"
#include "runtime/sdl/RasterCache.h"
#include "runtime/sdl/RasterWorker.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace rt {

// The rasterised images of one renderer, kept across screen visits up to a byte bound (least recently
// used out, never one the current visit draws), backed by the raster cache on disk and by a worker
// that rasterises ahead what a coming screen will draw.
class ImageCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  ImageCache(SDL_Renderer* renderer, std::filesystem::path diskFolder) : renderer_(renderer), disk_(diskFolder) {}
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The texture of a sprite's frame at width x height pixels. Throws AssetError naming a broken file.
  const Texture& get(const SpriteInfo& sprite, int frame, int width, int height);
  // Starts rasterising it in the background, unless this visit has it already.
  void prepare(const SpriteInfo& sprite, int frame, int width, int height);
  // Which file is which image is looked up again on the next use, so an edited file is drawn anew.
  void newVisit();
  void setBudget(size_t bytes) { budget_ = bytes; }
  // Destroys every texture (a new output scale, a lost render device).
  void clear();

  size_t bytes() const { return bytes_; }
  long rasterised() const { return rasterised_; }

 private:
  struct Image {
    Texture t;
    RasterKey key;
    size_t bytes = 0;
    long visit = 0;  // the last screen visit that drew it
  };
  using ImageList = std::list<Image>;  // most recently used first
  // What an SVG file's bytes were when last read, so a later visit need not read it again.
  struct FileStamp {
    unsigned long inode = 0;
    long size = 0, seconds = 0, nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };

  RasterKey keyOf(const std::string& file, int width, int height, std::string& svg);
  void evict();

  SDL_Renderer* renderer_;
  RasterCache disk_;
  size_t budget_ = 0, bytes_ = 0;
  long visit_ = 0, rasterised_ = 0;
  ImageList images_;
  std::unordered_map<RasterKey, ImageList::iterator, RasterKeyHash> byKey_;
  std::map<std::pair<const SpriteInfo*, int>, ImageList::iterator> visitImages_;  // by sprite frame, this visit
  std::unordered_map<std::string, std::pair<FileStamp, RasterKey>> stamps_;
  std::unique_ptr<RasterWorker> worker_;  // started by the first prepare
};

}  // namespace rt
