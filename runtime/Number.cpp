#include "runtime/Number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace rt {

// Some standard libraries (the browser build's) have std::from_chars and std::to_chars for whole
// numbers only; there the C library does the same work on a NUL-terminated copy.
#if defined(__cpp_lib_to_chars)

std::optional<double> readDouble(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string writeDouble(double value, bool fixed) {
  char buf[400];
  auto r = fixed ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                 : std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

#else

std::optional<double> readDouble(std::string_view text) {
  if (text.empty() || text.size() > 300) return std::nullopt;
  // strtod also takes what from_chars refuses: leading spaces, a plus sign, hexadecimal.
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!(first >= '0' && first <= '9') && first != '.' && first != 'i' && first != 'I' && first != 'n' && first != 'N')
    return std::nullopt;
  for (char c : text)
    if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::string writeDouble(double value, bool fixed) {
  char buf[400];
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  for (int precision = 1; precision <= 17; ++precision) {
    if (fixed && value == std::trunc(value)) {
      std::snprintf(buf, sizeof buf, "%.0f", value);
    } else {
      std::snprintf(buf, sizeof buf, fixed ? "%.*f" : "%.*g", precision, value);
    }
    if (std::strtod(buf, nullptr) == value) break;
  }
  return buf;
}

#endif

}  // namespace rt
