#pragma once

#include <string>

#include "state/Game.h"

namespace teselas {

namespace type {
inline constexpr const char* Titulo = "Titulo";
inline constexpr const char* Titulo_Desbloqueado = "Titulo_Desbloqueado";
inline constexpr const char* Subtitulo_Desbloqueado = "Subtitulo_Desbloqueado";
inline constexpr const char* TituloCompleto = "TituloCompleto";
inline constexpr const char* Subtitulo1Completo = "Subtitulo1Completo";
inline constexpr const char* Subtitulo2Completo = "Subtitulo2Completo";
inline constexpr const char* Subtitulo3Completo = "Subtitulo3Completo";
inline constexpr const char* Subtitulo4Completo = "Subtitulo4Completo";
inline constexpr const char* Nivel = "Nivel";            // the level counter
inline constexpr const char* Nivel_Room = "Nivel_Room";  // the level display
inline constexpr const char* Monedas = "Monedas";        // the coin counter
}  // namespace type

// The eight captions and the three number displays (the level counter `Nivel`, the level display
// `Nivel_Room` and the coin counter `Monedas`).
void registerCaptionTypes(Game& game);

// A whole number as plain decimal digits ("151", "-3"); never grouped, never a fraction.
std::string wholeNumber(double value);

}  // namespace teselas
