#pragma once

#include "state/Game.h"

namespace teselas {

// The four screens: what each places, in order, and what its entry sets (Room, the default letters).
void defineScreens(Game& game);

}  // namespace teselas
