#pragma once

#include "runtime/Widget.h"
#include "state/Game.h"

namespace teselas {

// Tap on slot i: gives its letter back to the tile it came from, then empties the slot.
void tapSlot(Game& game, int i);

// Draw of slot i: its image, and its letter on top while it shows one.
void drawSlot(Game& game, const rt::Widget& slot, int i);

// The create handler of Respuesta: the answer screen's row, which shows the solved word.
void createRespuesta(Game& game, rt::Widget& self);

}  // namespace teselas
