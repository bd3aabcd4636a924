#include "hint/HintPicture.h"

#include <cmath>

#include "runtime/Types.h"

namespace teselas {

std::optional<HintImage> HintPicture(double level) {
  const double n = std::round(level);
  if (!rt::approxEqual(level, n) || n < 1 || n > 60) return std::nullopt;
  const std::string number = std::to_string(static_cast<int>(n));
  if (n <= 25) return HintImage{"spr_N" + number + "_5", std::nullopt, false};
  // Frame 4 of a level's picture set is its hint card.
  return HintImage{"spr_N" + number, 4.0, true};
}

}  // namespace teselas
