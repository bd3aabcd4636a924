#include "screens/Spoken.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "puzzle/LevelTable.h"
#include "screens/Captions.h"

namespace teselas {

namespace {

std::optional<int> number(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "22" -> "capítulo 22"; "6–9" -> "capítulos 6 a 9"; "1–2" -> "capítulos 1 y 2". Anything else as printed.
std::string spokenChapters(std::string_view chapters) {
  constexpr std::string_view kDash = "–";
  const size_t dash = chapters.find(kDash);
  if (dash == std::string_view::npos)
    return number(chapters) ? "capítulo " + std::string(chapters) : std::string(chapters);
  const std::string_view first = chapters.substr(0, dash), last = chapters.substr(dash + kDash.size());
  const std::optional<int> a = number(first), b = number(last);
  if (!a || !b) return std::string(chapters);
  return "capítulos " + std::string(first) + (*b == *a + 1 ? " y " : " a ") + std::string(last);
}

}  // namespace

std::string countInWords(double n) {
  static constexpr std::array<const char*, 11> kWords{"cero", "una",   "dos",  "tres",  "cuatro", "cinco",
                                                      "seis", "siete", "ocho", "nueve", "diez"};
  const double r = std::round(n);
  if (r >= 0 && r <= 10) return kWords[static_cast<size_t>(r)];
  if (r == 100) return "cien";
  return wholeNumber(n);
}

std::string countInWordsCapitalised(double n) {
  std::string words = countInWords(n);
  if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') words[0] = static_cast<char>(words[0] - 'a' + 'A');
  return words;
}

std::string spokenHint(std::string_view card, const LevelTable& levels) {
  const size_t space = card.rfind(' ');
  if (space == std::string_view::npos) return std::string(card);
  std::string_view book = card.substr(0, space);
  const std::string_view chapters = card.substr(space + 1);
  // A short form is said as the book's full name.
  if (const Book* b = levels.book(book)) book = b->name;
  // A psalm is named by its number alone.
  if (book == "Salmo") return "Salmo " + std::string(chapters);
  return std::string(book) + ", " + spokenChapters(chapters);
}

}  // namespace teselas
