/*
 * Turns SVG bytes into packed ARGB pixels, and does this ahead of need on one background thread.
 * request() queues a job and starts the thread on first use; run() reads the file, skips results
 * already held or on disk, rasterises, and offers the pixels to the disk cache. What the cache
 * does not accept goes into a bounded list in memory, from which take() hands it out by key. One
 * mutex guards the queue, the list, its byte count and the stop flag, and it is not held while a
 * file is read or rasterised.
 */
#include "runtime/sdl/RasterWorker.h"

#include "runtime/IniLines.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "runtime/Assets.h"

namespace rt {

RasterImage rasteriseSvg(const std::string& file, const std::string& svg, int w, int h) {
  // Far beyond any image the game draws, even full-screen on an 8K display; past it a damaged or
  // hostile SVG would take gigabytes and many seconds.
  constexpr int kMaxSide = 8192;
  // Tighter than the side limit alone: 8192 x 8192 is about 67 million pixels and is refused,
  // while 8192 x 4882 (39,993,344) passes.
  constexpr long long kMaxPixels = 40'000'000;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<long long>(w) * h > kMaxPixels)
    throw AssetError("image " + file + " would be rasterised at " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels, more than the " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) +
                     " (and " + std::to_string(kMaxPixels / 1'000'000) + " million pixels) an image may have");
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not loading
  // worked.
  if (rw) SDL_RWclose(rw);
  if (!loaded) throw AssetError("cannot read image " + file + ": " + IMG_GetError());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) throw std::runtime_error("cannot convert image " + file + ": " + SDL_GetError());
  RasterImage image;
  image.width = argb->w;
  image.height = argb->h;
  image.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  // SDL may pad its rows, so pitch (in bytes) steps through the source while the packed target
  // advances by the width alone.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                static_cast<const char*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_FreeSurface(argb);
  return image;
}

RasterWorker::~RasterWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Joined without the lock, which run() needs to see the flag. A job under way is finished first;
  // queued ones are dropped.
  if (thread_.joinable()) thread_.join();
}

void RasterWorker::request(const std::string& file, int width, int height) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({file, width, height});
    // Checked and started under the lock, so two callers cannot both start a thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

std::optional<RasterImage> RasterWorker::take(const RasterKey& key) {
  std::lock_guard lock(mutex_);
  const std::string name = key.fileName();
  auto it = std::find_if(done_.begin(), done_.end(), [&](const auto& d) { return d.first == name; });
  if (it == done_.end()) return std::nullopt;
  RasterImage image = std::move(it->second);
  // The pixels have moved into image, so their size is read from there.
  heldBytes_ -= image.pixels.size() * 4;
  done_.erase(it);
  return image;
}

void RasterWorker::run() {
  // Lower than the frame's thread, so work ahead never delays the frame on a busy machine.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    const std::string svg = readFileBytes(job.file).value_or("");
    if (svg.empty()) continue;
    const RasterKey key = rasterKey(svg, job.width, job.height);
    const std::string name = key.fileName();
    {
      std::lock_guard lock(mutex_);
      if (std::any_of(done_.begin(), done_.end(), [&](const auto& d) { return d.first == name; })) continue;
    }
    std::error_code ec;
    if (disk_.enabled() && std::filesystem::exists(disk_.folder() / name, ec)) continue;  // a quick load already
    RasterImage image;
    try {
      image = rasteriseSvg(job.file, svg, job.width, job.height);
    } catch (const std::exception&) {
      continue;  // the frame that draws it reports the broken file
    }
    // With a disk cache the result is fetched from there; held here only without one.
    if (disk_.store(key, image)) continue;
    std::lock_guard lock(mutex_);
    // Counted before the move below empties image.
    heldBytes_ += image.pixels.size() * 4;
    done_.emplace_back(name, std::move(image));
    // Even the newest result goes when it alone exceeds the bound: 1920 x 1200 x 4 is 9,216,000
    // bytes against 8,388,608.
    while (heldBytes_ > kMaxHeldBytes && !done_.empty()) {
      heldBytes_ -= done_.front().second.pixels.size() * 4;
      done_.pop_front();
    }
  }
}

}  // namespace rt
