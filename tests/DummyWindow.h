#pragma once
// The desktop window on SDL's dummy video driver, asked for by name: its event queue takes pushed
// events as a real window's takes the player's, on any machine. A real X window's libraries are
// unloaded at exit with allocations LeakSanitizer can neither name nor be told to ignore; the
// program's own window is tried in a real one by the keyboard tests.

#include <stdlib.h>

namespace teselas::testing {

inline void useDummyWindow() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);  // else the desktop bus, started over X, leaks
}

}  // namespace teselas::testing
