#pragma once

#include <string>
#include <utility>

#include "runtime/Texts.h"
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

// What the rules tell as they act, for the game's presentation (a letter flying, a row shaking) to
// answer in its own place. Telling changes nothing: no listener writes back into the rules' state.
class RuleListener {
 public:
  virtual ~RuleListener() = default;
  virtual void letterPlaced(int tile, int slot) { (void)tile, (void)slot; }
  virtual void letterReturned(int slot, int tile) { (void)slot, (void)tile; }
  // The answer check found the row full: right (before the level and coins go up) or wrong.
  virtual void rowRight() {}
  virtual void rowWrong() {}
};

// What every handler of one run of the game reaches: the world, the shared state, the store.
// Handlers capture a reference to it; there are no globals, so each test builds a fresh game.
// Every service comes through the world's platform, so a recording layer over it sees each call.
struct Game {
  Game(rt::World& world, const LevelTable& levels, const rt::Texts& texts, BuildSettings settings)
      : world(world), store(world.platform().ini()), levels(levels), texts(texts), settings(std::move(settings)) {}

  rt::AdService& ads() { return world.platform().ads(); }
  // Tells the listener, when there is one, what a rule just did.
  template <class Tell>
  void tell(Tell&& what) {
    if (listener) what(*listener);
  }

  rt::World& world;
  GameState state;
  ProgressStore store;
  const LevelTable& levels;
  const rt::Texts& texts;  // what the game shows and says beyond the rules' captions
  BuildSettings settings;
  RuleListener* listener = nullptr;
};

}  // namespace teselas
