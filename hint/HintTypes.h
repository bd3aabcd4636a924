#pragma once

#include "runtime/Types.h"
#include "state/Game.h"

namespace teselas {

namespace type {
inline constexpr const char* Biblia = "Biblia";            // the hint button
inline constexpr const char* Mascara = "Mascara";          // the mask under the popup
inline constexpr const char* Ayuda = "Ayuda";              // the popup
inline constexpr const char* CerrarAyuda = "CerrarAyuda";  // its close button
}  // namespace type

// Where the game screen places the hint button `Biblia`: beside the picture.
inline constexpr rt::Point kBibliaPlacement{440, 160};

// Draw depths (higher is drawn first): the mask covers every other widget, the popup lies on the mask
// and its close button on the popup. Every other widget of a screen keeps a depth above kMascaraDepth.
inline constexpr int kMascaraDepth = -100;
inline constexpr int kAyudaDepth = -110;
inline constexpr int kCerrarAyudaDepth = -120;

// Defines the hint button `Biblia`, the mask `Mascara`, the popup `Ayuda` and its close button `CerrarAyuda`.
void registerHintTypes(Game& game);

// Whether a popup is still open: it closes (swells, fades, goes) once its close button is tapped.
bool popupOpen(const rt::Widget& popup);

// Puts up a mask at (0, 0), then a popup at (x, y) whose create handler runs at once.
void msgBox(Game& game, double x, double y);

}  // namespace teselas
