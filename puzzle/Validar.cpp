/*
 * Joins the slots' letters from left to right and compares them with the answer, telling the rule
 * listeners the outcome.
 */
#include "puzzle/Validar.h"

#include "puzzle/PuzzleTypes.h"
#include "runtime/Types.h"

namespace teselas {

void Validar(Game& game) {
  GameState& s = game.state;
  const std::optional<int> n = rt::wholeIn(num(s.NumeroDeLetras), 2, kSlots);
  if (!n) return;

  std::string respuesta;
  for (int i = 1; i <= *n; ++i) {
    // One empty slot ends the check with no verdict, so rowWrong is told only for a full row.
    if (!slotFilled(s, i)) return;
    respuesta += str(s.LetraEnContenedor[i]);
  }
  if (respuesta != str(s.Palabra)) {
    game.tell([](RuleListener& l) { l.rowWrong(); });
    return;
  }
  game.tell([](RuleListener& l) { l.rowRight(); });

  s.Nivel = num(s.Nivel) + 1;
  s.Monedas = num(s.Monedas) + 100;
  game.store.SaveProgress(s);
  game.world.gotoScreen(screen::Answer);
}

}  // namespace teselas
