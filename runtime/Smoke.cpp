#include "runtime/Smoke.h"

#include <cmath>
#include <numbers>

namespace rt {

namespace {

// Per-particle spread, so the puff does not look like a stamped ring.
constexpr double kSpeed[Smoke::kParticles] = {0.0, 1.0, 0.8, 1.1, 0.9, 1.05, 0.85};

}  // namespace

void Smoke::start(double x, double y, double size, Color color) {
  if (!(size > 0)) return;
  puffs_.push_back({x, y, size, color, 0});
}

void Smoke::step() {
  for (Puff& p : puffs_) ++p.age;
  std::erase_if(puffs_, [](const Puff& p) { return p.age >= kLifetime; });
}

std::vector<Smoke::Particle> Smoke::particles() const {
  std::vector<Particle> out;
  out.reserve(puffs_.size() * kParticles);
  for (const Puff& p : puffs_) {
    const double t = static_cast<double>(p.age) / kLifetime;  // 0 at the start, near 1 at the end
    const double eased = 1 - (1 - t) * (1 - t);               // quick burst, slow settle
    const double alpha = 0.75 * (1 - t);
    const double rise = 0.45 * p.size * t;
    for (int k = 0; k < kParticles; ++k) {
      // Particle 0 stays in the middle; the others fan out around it, starting straight up.
      double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * (k - 1) / (kParticles - 1);
      double reach = 0.6 * p.size * kSpeed[k] * eased;
      Particle q;
      q.x = p.x + std::cos(angle) * reach;
      q.y = p.y + std::sin(angle) * reach - rise;
      q.size = p.size * (k == 0 ? 0.7 + 0.3 * t : 0.45 + 0.35 * t);
      q.color = p.color;
      q.alpha = alpha;
      out.push_back(q);
    }
  }
  return out;
}

std::optional<SpriteDraw> puffImage(const AssetCatalog& assets, std::string_view sprite, const Smoke::Particle& p) {
  const SpriteInfo* puff = assets.sprite(sprite);
  if (!puff || puff->frames.empty() || puff->width <= 0 || puff->height <= 0) return std::nullopt;
  SpriteDraw d;
  d.sprite = sprite;
  d.xscale = p.size / puff->width;
  d.yscale = p.size / puff->height;
  d.x = p.x - (puff->width / 2 - puff->originX) * d.xscale;
  d.y = p.y - (puff->height / 2 - puff->originY) * d.yscale;
  d.blend = p.color;
  d.alpha = p.alpha;
  return d;
}

}  // namespace rt
