#pragma once

#include "state/Game.h"

namespace teselas {

namespace type {
inline constexpr const char* Control_Ini = "Control_Ini";        // starts the service
inline constexpr const char* Cargar_Inter = "Cargar_Inter";      // loads an interstitial
inline constexpr const char* Crear_Inter = "Crear_Inter";        // asks to show it
inline constexpr const char* Agregar_Banner = "Agregar_Banner";  // adds the banner
}  // namespace type

// Banner type code passed with every banner.
inline constexpr int kBannerType = 1;

// Defines the four advert hooks, each a create handler that makes one call on the game's ad service:
// `Control_Ini` starts it, `Cargar_Inter` loads an interstitial, `Crear_Inter` asks to show it, and
// `Agregar_Banner` adds a banner centred on the display's bottom edge (values posx, posy).
void registerAdHooks(Game& game);

}  // namespace teselas
