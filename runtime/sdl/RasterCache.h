#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// What one rasterised image is: the SVG's bytes (by hash and length) and the pixel size. Two images
// with the same key are the same pixels, so an entry found under it can never be stale.
struct RasterKey {
  std::uint64_t svgHash = 0;
  std::uint64_t svgLength = 0;
  int width = 0, height = 0;
  bool operator==(const RasterKey&) const = default;
  std::string fileName() const;
};

struct RasterKeyHash {
  size_t operator()(const RasterKey& k) const {
    return static_cast<size_t>(k.svgHash ^ (static_cast<std::uint64_t>(k.width) << 32) ^ k.height);
  }
};

RasterKey rasterKey(std::string_view svg, int width, int height);
std::uint64_t contentHash(const void* data, size_t bytes);

// ARGB pixels, row after row, without padding.
struct RasterImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  bool empty() const { return pixels.empty(); }
};

// The per-user cache folder of that name: $XDG_CACHE_HOME/<folder>, else ~/.cache/<folder>; empty when
// neither is known.
std::filesystem::path defaultCacheDir(std::string_view folder);

// Rasterised images kept on disk between runs, so the first screen shows without rasterising its SVGs
// again. Only an aid: a missing, damaged or unwritable entry is rasterised as if there were no cache.
class RasterCache {
 public:
  static constexpr std::uintmax_t kDefaultMaxBytes = 96u << 20;

  // An empty folder turns the cache off.
  explicit RasterCache(std::filesystem::path folder = {}, std::uintmax_t maxBytes = kDefaultMaxBytes)
      : folder_(std::move(folder)), maxBytes_(maxBytes) {}

  bool enabled() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  // The image found under the key; no pixels when the entry is missing or damaged.
  RasterImage load(const RasterKey& key) const;
  // Writes the image under the key through a temporary file renamed into place, then drops the least
  // recently used entries over the size bound. False when it could not be written.
  bool store(const RasterKey& key, const RasterImage& image);

 private:
  void prune() const;

  std::filesystem::path folder_;
  std::uintmax_t maxBytes_;
};

}  // namespace rt
