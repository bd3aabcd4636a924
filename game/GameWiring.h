#pragma once

#include <memory>

#include "runtime/GameProfile.h"
#include "runtime/World.h"
#include "state/Game.h"

namespace teselas {

class Feedback;
class SaveNotice;
class ScreenReader;
class SoundSwitch;

// Puts one run of the game together on a world: reads the level table, makes the shared state,
// defines every widget type and the four screens, and checks that every asset they name is there.
class GameWiring {
 public:
  // Throws rt::AssetError naming the file (a level and the rule it breaks, or an asset missing).
  // texts: texts.ini as the backend already parsed it from these assets; null to parse it here.
  GameWiring(rt::World& world, BuildSettings settings = defaultSettings(), std::unique_ptr<rt::Texts> texts = nullptr);
  ~GameWiring();
  GameWiring(const GameWiring&) = delete;
  GameWiring& operator=(const GameWiring&) = delete;

  // Enters the first screen, the menu.
  void start();

  Game& game() { return *game_; }
  const GameState& state() const { return game_->state; }

  // The settings this build was made with (CMake cache variables).
  static BuildSettings defaultSettings();
  // What the backends and the world are told of the game: its title, save folder, view and images.
  static rt::GameProfile profile();

 private:
  std::unique_ptr<LevelTable> levels_;
  std::unique_ptr<rt::Texts> texts_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Feedback> feedback_;
  std::unique_ptr<SoundSwitch> soundSwitch_;
  std::unique_ptr<ScreenReader> reader_;
  std::unique_ptr<SaveNotice> saveNotice_;
};

}  // namespace teselas
