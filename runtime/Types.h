#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

struct Color {
  std::uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Color&) const = default;
};

struct Point {
  double x = 0, y = 0;
};

struct Size {
  double w = 0, h = 0;
};

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  bool contains(Point p) const { return p.x >= left && p.x < right() && p.y >= top && p.y < bottom(); }
  bool operator==(const Rect&) const = default;
};

// Reals that the rules compare are equal within this tolerance, so that ten additions of 0.1 reach 1.
inline constexpr double kTolerance = 0.00001;
inline bool approxEqual(double a, double b) { return std::fabs(a - b) <= kTolerance; }
inline bool approxLess(double a, double b) { return a < b && !approxEqual(a, b); }
inline bool approxGreater(double a, double b) { return a > b && !approxEqual(a, b); }
// The whole number from lo to hi that v stands for within the tolerance, or nothing (fractions, NaN,
// infinities and numbers outside the range alike).
inline std::optional<int> wholeIn(double v, int lo, int hi) {
  const double r = std::round(v);
  if (!approxEqual(v, r) || r < lo || r > hi) return std::nullopt;
  return static_cast<int>(r);
}

inline constexpr int kBackKey = 8;

}  // namespace rt
