#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "runtime/Assets.h"
#include "runtime/Platform.h"
#include "runtime/Types.h"

namespace rt {

// Smoke puffs: a handful of soft particles drifting outwards and upwards while they fade. Only numbers
// live here, so every backend steps the same puff and draws the particles its own way.
class Smoke {
 public:
  // One particle to draw this frame, in view pixels; size is its diameter.
  struct Particle {
    double x = 0, y = 0, size = 0;
    Color color;
    double alpha = 0;
  };

  static constexpr int kLifetime = 26;  // frames a puff lasts
  static constexpr int kParticles = 7;

  void start(double x, double y, double size, Color color);
  // Ages every puff by one frame and drops the finished ones.
  void step();
  bool empty() const { return puffs_.empty(); }
  void clear() { puffs_.clear(); }
  // The particles of every running puff, oldest puff first.
  std::vector<Particle> particles() const;

 private:
  struct Puff {
    double x = 0, y = 0, size = 0;
    Color color;
    int age = 0;
  };
  std::vector<Puff> puffs_;
};

// The puff image drawn for a particle, centred on it whatever the image's own origin; nothing when
// the catalog has no drawable image of that name (a backend then draws a soft circle).
std::optional<SpriteDraw> puffImage(const AssetCatalog& assets, std::string_view sprite, const Smoke::Particle& p);

}  // namespace rt
