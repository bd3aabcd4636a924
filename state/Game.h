#pragma once

#include <string>

#include "runtime/World.h"
#include "state/GameState.h"
#include "state/Names.h"
#include "state/ProgressStore.h"

namespace teselas {

class LevelTable;

// Settings fixed per build (CMake cache variables, see the README).
struct BuildSettings {
  std::string storeHost;     // host of the app store's web search page
  std::string adAppId;       // advertising service start-up identifier
  std::string adBannerUnit;  // banner ad-unit identifier
};

// What every handler of one run of the game reaches: the world, the shared state, the store.
// Handlers capture a reference to it; there are no globals, so each test builds a fresh game.
struct Game {
  rt::World& world;
  GameState state;
  ProgressStore store;
  const LevelTable& levels;
  rt::AdService& ads;
  BuildSettings settings;
};

}  // namespace teselas
