#include "puzzle/LevelArt.h"

#include <cmath>

#include "runtime/Types.h"

namespace teselas {

std::optional<std::string> GlyphTable(std::string_view letter) {
  if (letter == "Ñ") return std::string("spr_N2");
  if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') return "spr_" + std::string(letter);
  return std::nullopt;
}

std::vector<PictureSetting> LevelPictures(double level) {
  const double n = std::round(level);
  if (!rt::approxEqual(level, n) || n < 1 || n > 60) return {};
  const std::string number = std::to_string(static_cast<int>(n));
  if (n <= 25) return {{"Imagen1", "spr_N" + number + "_1", std::nullopt, false}};
  std::vector<PictureSetting> pictures{{"Imagen1", "spr_N" + number, 0.0, true}};
  // Level 47 is a board of four pictures, one frame of the same set in each slot.
  if (n == 47)
    for (int slot = 2; slot <= 4; ++slot)
      pictures.push_back({"Imagen" + std::to_string(slot), "spr_N" + number, double(slot - 1), true});
  return pictures;
}

std::optional<HintImage> HintPicture(double level) {
  const double n = std::round(level);
  if (!rt::approxEqual(level, n) || n < 1 || n > 60) return std::nullopt;
  const std::string number = std::to_string(static_cast<int>(n));
  if (n <= 25) return HintImage{"spr_N" + number + "_5", std::nullopt, false};
  // Frame 4 of a level's picture set is its hint card.
  return HintImage{"spr_N" + number, 4.0, true};
}

}  // namespace teselas
