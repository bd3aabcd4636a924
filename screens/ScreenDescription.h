#pragma once

#include "runtime/Platform.h"
#include "state/Game.h"

namespace teselas {

// The current screen as a screen reader offers it: every widget that takes taps now (active, shown,
// with an image to tap) as a button with a Spanish label, the picture with its description, and the
// counters as text, in reading order: an open hint first, then the counters, the picture, the hint
// button, the answer row, the tiles and Play. A button's box is the one the runtime taps.
rt::AccessibleScreen describeScreen(Game& game);

}  // namespace teselas
