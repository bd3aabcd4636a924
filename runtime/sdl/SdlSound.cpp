/*
 * Opens the device on a worker thread, loads each named sound on its first play into a cached
 * stereo chunk, and sums the playing channels whenever SDL asks for more output. The store to
 * ready_ hands device_ and deviceFormat_ over to the game's thread, so play and setOn check
 * ready() before they use either. After that the two threads share only channels_, which is
 * changed under the device lock.
 */
#include "runtime/sdl/SdlSound.h"

#include <SDL.h>

#include "runtime/sdl/CloexecFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace rt {

SdlSound::~SdlSound() {
  // The join comes first because openDevice writes the two members tested next. Closing the device
  // then ends the callbacks before channels_ and chunks_ go.
  if (opener_.joinable()) opener_.join();
  if (device_) SDL_CloseAudioDevice(device_);
  if (driverStarted_) SDL_AudioQuit();
}

void SdlSound::open() {
  // A finished thread stays joinable until the destructor joins it, so a failed opening is not
  // tried again.
  if (!opener_.joinable() && !ready()) opener_ = std::thread([this] { openDevice(); });
}

void SdlSound::openDevice() {
  // The audio driver alone, not the subsystem count, so this thread touches nothing the window uses.
  if (SDL_AudioInit(nullptr) != 0) {
    std::fprintf(stderr, "teselas: no sound: %s\n", SDL_GetError());
    return;
  }
  driverStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlSound::mix;
  want.userdata = this;
  // Only the rate may differ from what was asked. SDL converts format and channel count itself, so
  // mix can count on 16-bit stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &deviceFormat_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    std::fprintf(stderr, "teselas: no sound: %s\n", SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
  // Pairs with the acquire in ready(): whoever reads true also sees the device number and its
  // rate.
  ready_.store(true, std::memory_order_release);
}

const SdlSound::Chunk* SdlSound::chunk(std::string_view name) {
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second.get();
  // The empty entry is made before loading, so each failure below leaves a null that later calls
  // return without reading the file again.
  auto& slot = chunks_[std::string(name)];
  const std::string file = assets_.sound(name).string();
  if (file.empty()) return nullptr;
  // Sounds are fire-and-forget: a broken one is reported once and stays silent.
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = openRwCloexec(file, false);
  // The 1 makes SDL close rw, also when loading fails.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &data, &length)) {
    std::fprintf(stderr, "teselas: cannot read sound %s: %s\n", file.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 2, deviceFormat_.freq) < 0) {
    std::fprintf(stderr, "teselas: cannot play sound %s: %s\n", file.c_str(), SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size: 8-bit mono at
  // 22050 Hz grows eightfold on its way to 16-bit stereo at 44100 Hz.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  auto c = std::make_unique<Chunk>();
  // 10 bytes give 10 / 4 * 2 = 4 samples; the odd half frame is dropped, so a loop never swaps
  // left and right.
  c->samples.resize(bytes / 4 * 2);  // whole stereo frames
  std::memcpy(c->samples.data(), buffer.data(), c->samples.size() * sizeof(std::int16_t));
  slot = std::move(c);
  return slot.get();
}

void SdlSound::setOn(bool on) {
  on_ = on;
  if (on || !ready()) return;
  SDL_LockAudioDevice(device_);
  for (Channel& ch : channels_) ch = {};
  SDL_UnlockAudioDevice(device_);
}

void SdlSound::play(std::string_view name, int priority, bool loop) {
  if (!ready() || !on_) return;
  // Loaded before the lock is taken, so reading a file never holds up the callback.
  const Chunk* c = chunk(name);
  // An empty chunk set to loop would keep mix in its inner loop for ever.
  if (!c || c->samples.empty()) return;
  SDL_LockAudioDevice(device_);
  int channel = -1;
  for (int k = 0; k < kChannels && channel < 0; ++k)
    if (!channels_[k].chunk) channel = k;
  if (channel < 0) {
    // Every channel is busy: the lowest priority playing gives way to a higher one, else the new one is dropped.
    int lowest = 0;
    for (int k = 1; k < kChannels; ++k)
      if (channels_[k].priority < channels_[lowest].priority) lowest = k;
    // Strictly lower: against channels all at 3, a 4 replaces the first of them and another 3 is
    // dropped.
    if (channels_[lowest].priority < priority) channel = lowest;
  }
  if (channel >= 0) channels_[channel] = {c, 0, loop, priority};
  SDL_UnlockAudioDevice(device_);
}

void SdlSound::mix(void* self, Uint8* stream, int bytes) {
  auto& sound = *static_cast<SdlSound*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const size_t n = static_cast<size_t>(bytes) / sizeof(std::int16_t);
  // Summed in blocks on the stack: the audio thread allocates nothing.
  constexpr size_t kBlock = 2048;
  // Eight channels at full scale reach 8 * 32768 = 262144, far inside an int.
  int sum[kBlock];
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t len = std::min(kBlock, n - start);
    std::fill(sum, sum + len, 0);
    for (Channel& ch : sound.channels_) {
      size_t i = 0;
      // Goes round again when a loop ends inside the block: 500 samples fill 2048 as four full
      // passes and 48 more.
      while (ch.chunk && i < len) {
        const std::vector<std::int16_t>& s = ch.chunk->samples;
        const size_t take = std::min(len - i, s.size() - ch.pos);
        for (size_t k = 0; k < take; ++k) sum[i + k] += s[ch.pos + k];
        i += take;
        ch.pos += take;
        if (ch.pos >= s.size()) {
          ch.pos = 0;
          if (!ch.loop) ch.chunk = nullptr;
        }
      }
    }
    // Loud sums are cut, not wrapped: 30000 + 10000 becomes 32767.
    for (size_t i = 0; i < len; ++i) out[start + i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
  }
}

}  // namespace rt
