#include "puzzle/Tiles.h"

#include "puzzle/PuzzleTypes.h"
#include "puzzle/Validar.h"
#include "runtime/Types.h"

namespace teselas {

namespace {

constexpr double kSmokeSize = 50;
constexpr rt::Color kSmokeColor{0, 255, 255};

// The first slot whose Ocupado is 0, or 0 when the row is full.
int firstFreeSlot(const GameState& s) {
  for (int i = 1; i <= kSlots; ++i)
    if (whole(s.Ocupado[i]) == 0) return i;
  return 0;
}

void click(Game& game) { game.world.platform().playSound(sound::Click.name, sound::Click.priority, false); }

}  // namespace

void tapTile(Game& game, rt::Widget& tile, int k) {
  GameState& s = game.state;
  const int i = firstFreeSlot(s);
  if (i > 0) {
    s.PonerLetraEnContenedor[i] = 1;
    s.ContenedorContieneLetra[i] = k;
    s.LetraEnContenedor[i] = str(s.Letra[k]);
    tile.visible = false;
    game.world.deactivate(tile);
    game.world.platform().smoke(tile.x, tile.y, kSmokeSize, kSmokeColor);
    click(game);
    s.Ocupado[i] = 1;
    game.tell([&](RuleListener& l) { l.letterPlaced(k, i); });
    Validar(game);
  } else if (k != 1) {
    // A full row: the tile stays in the pool.
    tile.visible = true;
    click(game);
  }
  // Tile 1 clicks once more after either branch.
  if (k == 1) click(game);
}

}  // namespace teselas
