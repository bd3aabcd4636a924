#pragma once

#include <string>

#include "state/Game.h"

namespace teselas {

// The eight captions and the three number displays (the level counter `Nivel`, the level display
// `Nivel_Room` and the coin counter `Monedas`).
void registerCaptionTypes(Game& game);

// A whole number as plain decimal digits ("151", "-3"); never grouped, never a fraction.
std::string wholeNumber(double value);

}  // namespace teselas
