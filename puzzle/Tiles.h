#pragma once

#include "runtime/Widget.h"
#include "state/Game.h"

namespace teselas {

// Tap on tile k: its letter goes into the first free slot and the tile leaves the pool, then the
// answer is checked; with the row full nothing is placed.
void tapTile(Game& game, rt::Widget& tile, int k);

}  // namespace teselas
