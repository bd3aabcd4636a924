#include "puzzle/Validar.h"

#include <cmath>

#include "runtime/Types.h"

namespace teselas {

void Validar(Game& game) {
  GameState& s = game.state;
  const double count = num(s.NumeroDeLetras);
  const double n = std::round(count);
  if (!rt::approxEqual(count, n) || n < 2 || n > kSlots) return;

  std::string respuesta;
  for (int i = 1; i <= static_cast<int>(n); ++i) {
    if (!rt::approxEqual(num(s.PonerLetraEnContenedor[i]), 1)) return;
    respuesta += str(s.LetraEnContenedor[i]);
  }
  if (respuesta != str(s.Palabra)) return;

  s.Nivel = num(s.Nivel) + 1;
  s.Monedas = num(s.Monedas) + 100;
  game.store.SaveProgress(s);
  game.world.gotoScreen("room3");
}

}  // namespace teselas
