#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The whole text as a number, as std::from_chars reads it: plain decimal or exponent form, an
// optional leading minus, no spaces, no plus sign, no hexadecimal; nothing otherwise.
std::optional<double> readDouble(std::string_view text);

// The whole text as a whole number in decimal (an optional leading minus); nothing otherwise.
std::optional<int> readWhole(std::string_view text);

// The shortest text that reads back as the same number (as std::to_chars writes it); with fixed,
// plain digits without an exponent.
std::string writeDouble(double value, bool fixed = false);

// The same through the C library, for standard libraries without std::from_chars for reals.
std::optional<double> readDoubleByC(std::string_view text);
std::string writeDoubleByC(double value, bool fixed = false);

// The words of a text, split at spaces, tabs and line ends.
std::vector<std::string_view> splitWords(std::string_view text);

}  // namespace rt
