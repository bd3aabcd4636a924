#include "runtime/Number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace rt {

std::optional<double> readDoubleByC(std::string_view text) {
  if (text.empty() || text.size() > 300) return std::nullopt;
  // strtod also takes what from_chars refuses: leading spaces, a plus sign, hexadecimal.
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!(first >= '0' && first <= '9') && first != '.' && first != 'i' && first != 'I' && first != 'n' && first != 'N')
    return std::nullopt;
  for (char c : text)
    if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Out of range either way, as from_chars says: too large, or too small to be anything but 0.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

std::string writeDoubleByC(double value, bool fixed) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  char buf[400];
  if (fixed && value == std::trunc(value)) {
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  // The fewest digits that read back as the same number.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, fixed ? "%.*f" : "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  return buf;
}

std::optional<int> readWhole(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Some standard libraries (the browser build's) have std::from_chars and std::to_chars for whole
// numbers only; there the browser, or else the C library, does the work.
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

#elif defined(__EMSCRIPTEN__)

// The browser's own reading and writing (runtime/web/number.js).
extern "C" int tw_read_double(const char* text, int length, double* value);
extern "C" int tw_write_double(double value, int fixed, char* out, int size);

std::optional<double> readDouble(std::string_view text) {
  double value = 0;
  if (text.empty() || text.size() > 400 || text.find('\0') != std::string_view::npos) return std::nullopt;
  if (!tw_read_double(text.data(), static_cast<int>(text.size()), &value)) return std::nullopt;
  return value;
}

std::string writeDouble(double value, bool fixed) {
  char buf[400];
  return std::string(buf, static_cast<size_t>(tw_write_double(value, fixed ? 1 : 0, buf, sizeof buf)));
}

#else

std::optional<double> readDouble(std::string_view text) { return readDoubleByC(text); }
std::string writeDouble(double value, bool fixed) { return writeDoubleByC(value, fixed); }

#endif

std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && space(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !space(text[end])) ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace rt
