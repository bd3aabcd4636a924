#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/Assets.h"
#include "runtime/GameProfile.h"
#include "runtime/Platform.h"

namespace rt {

// The desktop backend: a resizable SDL2 window with the view letterboxed in it, mouse and touch taps,
// Escape and Android Back as the Back key, other keys reported once per press (typed text for
// characters), sound mixed on SDL's audio, addresses via SDL_OpenURL.
class DesktopPlatform : public Platform {
 public:
  // Opens the window, titled and sized as the profile says; returns null and sets error when no display
  // can be reached. Rasterised images are kept in rasterCache between runs (empty: none); the sound
  // device opens in the background once the first frame is shown.
  static std::unique_ptr<DesktopPlatform> open(const AssetCatalog& assets, const GameProfile& profile, IniStore& ini,
                                               AdService& ads, std::string& error,
                                               const std::filesystem::path& rasterCache = {});
  // Waits until the next 1/60 s frame boundary.
  virtual void waitForNextFrame() = 0;
  // On a still screen: waits until an event comes or a while has passed; returns the whole frames
  // (1/60 s) that passed since the last frame boundary, the frame then due not counted.
  virtual long waitWhileStill() = 0;
};

}  // namespace rt
