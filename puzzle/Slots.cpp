#include "puzzle/Slots.h"

#include <cmath>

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
  const double k = num(s.ContenedorContieneLetra[i]);
  const double tile = std::round(k);
  if (rt::approxEqual(k, tile) && tile >= 1 && tile <= kTiles) {
    const std::string type = tileType(static_cast<int>(tile));
    game.world.activate(type);
    game.world.show(type);
    game.world.platform().playSound(kClickSound, kClickPriority, false);
  }
  s.PonerLetraEnContenedor[i] = 0;
  s.ContenedorContieneLetra[i] = 0;
  s.LetraEnContenedor[i] = "#";
  s.Ocupado[i] = 0;
}

void drawSlot(Game& game, const rt::Widget& slot, int i) {
  game.world.drawSelf(slot);
  if (rt::approxEqual(num(game.state.PonerLetraEnContenedor[i]), 1))
    game.world.drawText(str(game.state.LetraEnContenedor[i]), "Carter", kLetterColor, slot.x, slot.y - kLetterRise);
}

void createRespuesta(Game& game, rt::Widget& self) {
  self.y = kAnswerRowY;
  AnswerRow(game, num(game.state.NumeroDeLetras), kAnswerRowY);
}

}  // namespace teselas
