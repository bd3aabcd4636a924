#pragma once

#include <string>

#include "runtime/Types.h"

namespace rt {

// What the game tells the runtime about itself when it builds the backends and the world, so that the
// runtime names no content of its own.
struct GameProfile {
  std::string title;        // the window's title
  std::string folder;       // its per-user data and cache folders' name; the browser's files go under "<name>/"
  Size view;                // every screen is laid out in this view, in view pixels
  std::string iconSprite;   // the window's icon; empty for none
  std::string smokeSprite;  // one particle of a smoke puff; without the image, soft circles
};

}  // namespace rt
