#pragma once
// The names the game gives the runtime's screens, fonts and sounds, each written once here.

#include <array>

namespace teselas {

// Screens; Room holds their numbers (menu 1, game 2, answer 3, completion 4).
namespace screen {
inline constexpr const char* Menu = "room2";
inline constexpr const char* Game = "room1";
inline constexpr const char* Answer = "room3";
inline constexpr const char* Completion = "room4";
}  // namespace screen

// The numbers Room holds on each screen.
namespace room {
inline constexpr int Menu = 1;
inline constexpr int Game = 2;
inline constexpr int Answer = 3;
inline constexpr int Completion = 4;
}  // namespace room

// Fonts, each a face and a size in assets/fonts.ini.
namespace font {
inline constexpr const char* Carter = "Carter";
inline constexpr const char* Nevis = "Nevis";
inline constexpr const char* Nevis2 = "Nevis2";
inline constexpr const char* Nevis3 = "Nevis3";
inline constexpr const char* NevisChica = "NevisChica";
inline constexpr std::array<const char*, 5> all{Carter, Nevis, Nevis2, Nevis3, NevisChica};
}  // namespace font

// Sounds, each played once at its priority: a file sounds/<name>.wav.
struct Sound {
  const char* name;
  int priority;
};
namespace sound {
inline constexpr Sound Click{"sound0", 9};     // tiles and slots
inline constexpr Sound Burbuja{"Burbuja", 9};  // the hint popup opening
// The game's own answers to the player, beside the rules: a wrong full row, a right answer.
inline constexpr Sound Fallo{"Fallo", 9};
inline constexpr Sound Acierto{"Acierto", 9};
inline constexpr std::array<Sound, 4> all{Click, Burbuja, Fallo, Acierto};
}  // namespace sound

}  // namespace teselas
