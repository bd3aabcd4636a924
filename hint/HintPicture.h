#pragma once

#include <optional>
#include <string>

namespace teselas {

// The hint picture of a level: an image, the frame to hold (if any) and whether its animation stops.
struct HintImage {
  std::string sprite;
  std::optional<double> frame;
  bool stopAnimation = false;
};

// Levels 1 to 25: spr_N<n>_5 as it comes; 26 to 60: frame 4 of spr_N<n>, held; any other number: none.
std::optional<HintImage> HintPicture(double level);

}  // namespace teselas
