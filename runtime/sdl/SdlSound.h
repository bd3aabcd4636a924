#pragma once

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/Assets.h"

namespace rt {

// The game's sounds on SDL's own audio: eight channels mixed in the audio callback, a busy set giving
// way by priority. The device is opened on a thread of its own, so a missing or slow sound device
// costs the first frame nothing; sounds asked for before it is open, or without one, are not heard.
class SdlSound {
 public:
  static constexpr int kChannels = 8;

  explicit SdlSound(const AssetCatalog& assets) : assets_(assets) {}
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Starts opening the device in the background; later calls do nothing.
  void open();
  // True once the device plays.
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  void play(std::string_view name, int priority, bool loop);
  // Off: what plays stops and nothing new is heard until it is on again.
  void setOn(bool on);

 private:
  struct Chunk {
    std::vector<std::int16_t> samples;  // interleaved stereo at the device's rate
  };
  struct Channel {
    const Chunk* chunk = nullptr;
    size_t pos = 0;
    bool loop = false;
    int priority = 0;
  };

  void openDevice();
  const Chunk* chunk(std::string_view name);
  static void mix(void* self, Uint8* stream, int bytes);

  const AssetCatalog& assets_;
  std::thread opener_;
  std::atomic<bool> ready_{false};
  bool driverStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec deviceFormat_{};
  std::map<std::string, std::unique_ptr<Chunk>, std::less<>> chunks_;  // null: the file would not load
  std::array<Channel, kChannels> channels_{};                          // under the device lock
  bool on_ = true;
};

}  // namespace rt
