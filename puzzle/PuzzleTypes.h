#pragma once

#include <array>
#include <string>
#include <vector>

#include "puzzle/LevelArt.h"
#include "runtime/World.h"
#include "state/Game.h"

namespace teselas {

// Where the puzzle's widgets stand, in view pixels. The bottom 60 pixels stay free for the banner.
inline constexpr double kPictureX = 240, kPictureY = 290;  // 320 x 320, centred above the row
inline constexpr double kGameRowY = 540;                   // the answer row on the game screen
inline constexpr double kAnswerRowY = 300;                 // and on the answer screen
inline constexpr std::array<double, 6> kTileX{50, 126, 202, 278, 354, 430};
inline constexpr std::array<double, 2> kTileRowY{622, 698};  // tiles 1 to 6, tiles 7 to 12

// Draw depths (higher is drawn first): pictures at the back, slots and tiles above them.
inline constexpr int kPictureDepth = 100;
inline constexpr int kSlotDepth = 50;
inline constexpr int kTileDepth = 50;

inline constexpr std::string_view kTilePrefix = "L", kSlotPrefix = "Contenedor";
inline std::string tileType(int k) { return std::string(kTilePrefix) + std::to_string(k); }
inline std::string slotType(int i) { return std::string(kSlotPrefix) + std::to_string(i); }
// Whether slot i holds a letter: the rules set its PonerLetraEnContenedor to 1 when they put one there.
inline bool slotFilled(const GameState& s, int i) { return whole(s.PonerLetraEnContenedor[i]) == 1; }

// The number of a tile (L7 is 7), a slot (Contenedor3 is 3) or a picture slot (Imagen2 is 2); 0 for
// any other widget.
int tileNumber(const rt::Widget& w);
int slotNumber(const rt::Widget& w);
int pictureNumber(const rt::Widget& w);

namespace type {
inline constexpr const char* ControlAsignarLetras = "ControlAsignarLetras";
inline constexpr const char* Respuesta = "Respuesta";
}  // namespace type

// Defines ControlAsignarLetras, Imagen1 to Imagen4, the tiles L1 to L12, the slots Contenedor1 to
// Contenedor9 and Respuesta.
void registerPuzzleTypes(Game& game);

// The game screen's puzzle widgets: pictures, the twelve tiles, then the controller, whose setup
// needs the others to exist.
std::vector<rt::Placement> gameScreenPlacements();
// The answer screen's puzzle widget: Respuesta.
std::vector<rt::Placement> answerScreenPlacements();

}  // namespace teselas
