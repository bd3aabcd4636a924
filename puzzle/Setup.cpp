/*
 * Builds the game screen's puzzle from the stored level. setupPuzzle clears the round's state,
 * loads the level, copies its entry into the state, creates the answer row and last gives the
 * tiles their images. AnswerRow also serves the answer screen.
 */
#include "puzzle/Setup.h"

#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"
#include "puzzle/PuzzleTypes.h"
#include "runtime/Types.h"

namespace teselas {

namespace {

void applyPuzzle(Game& game, const LevelEntry& entry) {
  GameState& s = game.state;
  s.NumeroDeLetras = entry.count;
  s.Palabra = entry.answer;
  for (const PictureSetting& p : game.levels.pictures().LevelPictures(num(s.Nivel))) {
    game.world.setSprite(p.slot, p.sprite);
    if (p.frame) game.world.setFrame(p.slot, *p.frame);
    if (p.stopAnimation) game.world.setAnimSpeed(p.slot, 0);
  }
  // Letra counts from 1 and the entry's letters from 0.
  for (int k = 1; k <= kTiles; ++k) s.Letra[k] = entry.letters[k - 1];
}

}  // namespace

// For n = 4 the row starts at 240 - 78 = 162 and goes on at 214, 266 and 318, with its middle at
// 240.
double answerRowX(int n, int i) { return 240 - 26.0 * (n - 1) + 52.0 * (i - 1); }

void AnswerRow(Game& game, double n, double y) {
  const std::optional<int> length = rt::wholeIn(n, 2, kSlots);
  if (!length) return;
  for (int i = 1; i <= *length; ++i) game.world.create(slotType(i), answerRowX(*length, i), y);
  // Slots past the word have no widget here, so they count as taken and a tapped tile cannot land
  // in one.
  for (int i = *length + 1; i <= kSlots; ++i) game.state.Ocupado[i] = 1;
}

void setupPuzzle(Game& game, rt::Widget& controller) {
  GameState& s = game.state;
  for (int i = 1; i <= kSlots; ++i) s.Ocupado[i] = 0;
  s.NumeroDeLetras = 0;
  s.Palabra = "";
  game.store.LoadLevel(s, false);

  if (const LevelEntry* entry = game.levels.find(num(s.Nivel))) {
    if (!entry->endMarker) {
      applyPuzzle(game, *entry);
    } else {
      for (int k : entry->blanked) s.Letra[k] = "";
      // Takes effect once the screen's entry has ended; the rest of the setup still runs.
      game.world.gotoScreen(screen::Completion);
    }
  }

  controller.value("arriba") = kGameRowY;
  // Needs the count set above, and must follow the clearing of Ocupado, which would free the
  // surplus slots again.
  AnswerRow(game, num(s.NumeroDeLetras), controller.value("arriba"));

  for (int i = 1; i <= kSlots; ++i) {
    s.LetraEnContenedor[i] = "#";
    s.ContenedorContieneLetra[i] = 0;
    s.PonerLetraEnContenedor[i] = 0;
  }

  for (int k = 1; k <= kTiles; ++k)
    if (std::optional<std::string> glyph = GlyphTable(str(s.Letra[k]))) game.world.setSprite(tileType(k), *glyph);
}

}  // namespace teselas
