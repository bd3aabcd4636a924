/*
 * Handles taps on answer slots, draws them, and lays out the answer screen's row. A tap undoes
 * what tapTile did to both the tile and the slot's four state fields.
 */
#include "puzzle/Slots.h"

#include "puzzle/PuzzleTypes.h"
#include "puzzle/Setup.h"
#include "runtime/Types.h"

namespace teselas {

namespace {

constexpr rt::Color kLetterColor{25, 55, 93};
constexpr double kLetterRise = 30;  // the letter's top edge above the slot's y

}  // namespace

void tapSlot(Game& game, int i) {
  GameState& s = game.state;
  // The tile the slot holds, by its number; 0 when empty.
  if (const int k = whole(s.ContenedorContieneLetra[i]); k >= 1 && k <= kTiles) {
    const std::string tile = tileType(k);
    // tapTile both hid and deactivated the tile, so both have to be reversed.
    game.world.activate(tile);
    game.world.show(tile);
    game.world.platform().playSound(sound::Click.name, sound::Click.priority, false);
    game.tell([&](RuleListener& l) { l.letterReturned(i, k); });
  }
  s.PonerLetraEnContenedor[i] = 0;
  s.ContenedorContieneLetra[i] = 0;
  s.LetraEnContenedor[i] = "#";
  // A freed slot in the middle of the row is filled again before those to its right, as tapTile
  // takes the lowest free one.
  s.Ocupado[i] = 0;
}

void drawSlot(Game& game, const rt::Widget& slot, int i) {
  game.world.drawSelf(slot);
  if (slotFilled(game.state, i))
    game.world.drawText(str(game.state.LetraEnContenedor[i]), font::Carter, kLetterColor, slot.x, slot.y - kLetterRise);
}

void createRespuesta(Game& game, rt::Widget& self) {
  self.y = kAnswerRowY;
  AnswerRow(game, num(game.state.NumeroDeLetras), kAnswerRowY);
}

}  // namespace teselas
