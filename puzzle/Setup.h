#pragma once

#include "runtime/Widget.h"
#include "state/Game.h"

namespace teselas {

// x of slot i (1 to n) in a row of n slots: 52 pixels apart, centred on the view.
double answerRowX(int n, int i);

// Creates the slot widgets Contenedor1 to Contenedor<n> at height y and marks the slots above n taken.
// For n outside 2 to 9 it does nothing.
void AnswerRow(Game& game, double n, double y);

// The create handler of ControlAsignarLetras: puts the stored level's puzzle on the game screen,
// or leaves for the completion screen on an end marker.
void setupPuzzle(Game& game, rt::Widget& controller);

}  // namespace teselas
