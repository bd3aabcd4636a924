#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The whole text as a number, as std::from_chars reads it: plain decimal or exponent form, an
// optional leading minus, no spaces, no plus sign, no hexadecimal; nothing otherwise.
std::optional<double> readDouble(std::string_view text);

// The shortest text that reads back as the same number (as std::to_chars writes it); with fixed,
// plain digits without an exponent.
std::string writeDouble(double value, bool fixed = false);

}  // namespace rt
