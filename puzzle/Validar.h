#pragma once

#include "state/Game.h"

namespace teselas {

// The answer check, run after every placement: a full row that spells Palabra raises the level by
// one and the coins by 100, saves both and asks for the answer screen. Anything else does nothing.
void Validar(Game& game);

}  // namespace teselas
