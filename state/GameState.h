#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace teselas {

// The variables every widget of every screen shares. A variable has no value until first written.
// Tile k is Letra[k] (k = 1..12); slot i is Ocupado[i] ... (i = 1..9); index 0 is unused.
struct GameState {
  std::optional<double> Nivel;
  std::optional<double> Monedas;
  std::optional<std::string> Palabra;
  std::optional<double> NumeroDeLetras;
  std::array<std::optional<std::string>, 13> Letra;
  std::array<std::optional<double>, 10> Ocupado;
  std::array<std::optional<double>, 10> PonerLetraEnContenedor;
  std::array<std::optional<double>, 10> ContenedorContieneLetra;
  std::array<std::optional<std::string>, 10> LetraEnContenedor;
  std::optional<double> Room;
};

// Reads of a variable that has no value yet: 0 for numbers, "" for strings.
inline double num(const std::optional<double>& v) { return v.value_or(0.0); }
inline std::string str(const std::optional<std::string>& v) { return v.value_or(std::string()); }
// A variable the rules only ever set to whole numbers (the screen number, slot flags, tile numbers)
// read as one, so it is compared exactly; the tolerance stays for what the store can bring in.
inline int whole(const std::optional<double>& v) { return static_cast<int>(std::lround(num(v))); }

inline constexpr int kTiles = 12;
inline constexpr int kSlots = 9;

}  // namespace teselas
