#pragma once

#include "state/Game.h"

namespace teselas {

// Banner type code passed with every banner.
inline constexpr int kBannerType = 1;

// Defines the four advert hooks, each a create handler that makes one call on the game's ad service:
// `Control_Ini` starts it, `Cargar_Inter` loads an interstitial, `Crear_Inter` asks to show it, and
// `Agregar_Banner` adds a banner centred on the display's bottom edge (values posx, posy).
void registerAdHooks(Game& game);

}  // namespace teselas
