#pragma once

#include <string>

#include "state/Game.h"

namespace teselas {

namespace type {
inline constexpr const char* Jugar = "Jugar";  // the Play button
inline constexpr const char* Atras = "Atras";  // takes the Back key
}  // namespace type

// The Play button `Jugar`, the Back-key widget `Atras`, the screens' backgrounds and the menu title.
void registerNavigationTypes(Game& game);

// The app store's search page for the maker's other games.
std::string storeLink(const BuildSettings& settings);

}  // namespace teselas
