#pragma once

#include <memory>

#include "runtime/World.h"
#include "state/Game.h"

namespace teselas {

// One run of the game on a world: the level table, the shared state, every widget type and screen.
class ScreenReader;

class Teselas {
 public:
  // Reads the level table from the world's assets folder (throws rt::AssetError naming the level and
  // the rule it breaks) and defines every widget type and screen.
  Teselas(rt::World& world, rt::AdService& ads, BuildSettings settings = defaultSettings());
  ~Teselas();
  Teselas(const Teselas&) = delete;
  Teselas& operator=(const Teselas&) = delete;

  // Enters the first screen, the menu.
  void start();

  Game& game() { return *game_; }
  const GameState& state() const { return game_->state; }

  // The settings this build was made with (CMake cache variables).
  static BuildSettings defaultSettings();

 private:
  std::unique_ptr<LevelTable> levels_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<ScreenReader> reader_;
};

}  // namespace teselas
