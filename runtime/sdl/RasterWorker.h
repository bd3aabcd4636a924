#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/sdl/RasterCache.h"

namespace rt {

// Rasterises an SVG's bytes at a pixel size into ARGB pixels. Throws AssetError naming the file.
RasterImage rasteriseSvg(const std::string& file, const std::string& svg, int width, int height);

// Rasterises images a coming screen will draw on a thread of its own, so that screen finds them
// ready instead of rasterising them in its first frame. Results go to the disk cache, or without one
// are held here until taken.
class RasterWorker {
 public:
  explicit RasterWorker(const RasterCache& disk) : disk_(disk) {}
  ~RasterWorker();
  RasterWorker(const RasterWorker&) = delete;
  RasterWorker& operator=(const RasterWorker&) = delete;

  void request(const std::string& file, int width, int height);
  // The image rasterised under the key, handed over once; nothing when it is not (yet) there.
  std::optional<RasterImage> take(const RasterKey& key);

 private:
  struct Job {
    std::string file;
    int width = 0, height = 0;
  };
  static constexpr size_t kMaxHeldBytes = 8u << 20;  // the oldest results past this are left to the disk cache

  void run();

  RasterCache disk_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::deque<std::pair<std::string, RasterImage>> done_;  // by key file name, oldest first
  size_t heldBytes_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace rt
