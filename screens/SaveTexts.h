#pragma once
// What the player is told about saving progress, every text in one place.

#include <string_view>

#include "runtime/SaveFiles.h"

namespace teselas::saveText {

inline constexpr std::string_view NoSpace = "No se pudo guardar el progreso: no queda espacio libre.";
inline constexpr std::string_view NoPermission = "No se pudo guardar el progreso: no hay permiso para guardar.";
inline constexpr std::string_view Blocked = "No se pudo guardar el progreso: el navegador no deja guardar datos.";
inline constexpr std::string_view Other = "No se pudo guardar el progreso: falló el almacenamiento.";
// Said when a save succeeds after failing ones.
inline constexpr std::string_view SavedAgain = "Progreso guardado.";
// Shown once in a window whose storage goes when it closes.
inline constexpr std::string_view Temporary = "Ventana privada: el progreso se perderá al cerrarla.";

constexpr std::string_view failed(rt::SaveProblem problem) {
  switch (problem) {
    case rt::SaveProblem::NoSpace:
      return NoSpace;
    case rt::SaveProblem::NoPermission:
      return NoPermission;
    case rt::SaveProblem::Blocked:
      return Blocked;
    case rt::SaveProblem::Other:
      break;
  }
  return Other;
}

}  // namespace teselas::saveText
