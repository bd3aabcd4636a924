/*
 * Puts a run of the game together and starts it. The constructor loads the levels, builds the
 * shared Game, registers the widget types and defines four screens, whose entry functions set
 * Room; start then enters the menu, "room2".
 */
#include "screens/Teselas.h"

#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"
#include "puzzle/PuzzleTypes.h"

namespace teselas {

BuildSettings Teselas::defaultSettings() { return {TESELAS_STORE_HOST, TESELAS_AD_APP_ID, TESELAS_AD_BANNER_ID}; }

// levels_ is declared before game_, so it is built first and destroyed after it, as Game is handed
// *levels_.
Teselas::Teselas(rt::World& world, rt::AdService& ads, BuildSettings settings)
    : levels_(std::make_unique<LevelTable>(LevelTable::load(world.assets().folder() / "levels.ini"))),
      game_(std::make_unique<Game>(Game{world, {}, ProgressStore(world.platform().ini()), *levels_, ads,
                                        std::move(settings)})) {
  registerPuzzleTypes(*game_);

  // The entry functions capture this, so the object must outlive any entering of these screens.
  world.defineScreen({"room2", {}, [this] {
                        game_->state.Room = 1;
                        // The menu deals the default letters, so a level without a puzzle still has tiles.
                        for (int k = 1; k <= kTiles; ++k) game_->state.Letra[k] = std::string(kDefaultLetters[k - 1]);
                      }});
  world.defineScreen({"room1", gameScreenPlacements(), [this] { game_->state.Room = 2; }});
  world.defineScreen({"room3", answerScreenPlacements(), [this] { game_->state.Room = 3; }});
  world.defineScreen({"room4", {}, [this] { game_->state.Room = 4; }});
}

Teselas::~Teselas() = default;

void Teselas::start() { game_->world.enterScreen("room2"); }

}  // namespace teselas
