/*
 * Puts counts and hint cards into spoken form through the texts table. Whatever has no entry or
 * does not have the expected shape falls back to digits or to the text as printed, so a result is
 * still given. spokenHint splits a card into book and chapters and leaves the chapters to
 * spokenChapters, unless the book is one of those listed by number.
 */
#include "screens/Spoken.h"

#include <array>
#include <cmath>
#include <optional>

#include "runtime/Number.h"
#include "runtime/Types.h"
#include "screens/Captions.h"
#include "screens/Words.h"

namespace teselas {

namespace {

// "22" -> "capítulo 22"; "6–9" -> "capítulos 6 a 9"; "1–2" -> "capítulos 1 y 2". Anything else as printed.
std::string spokenChapters(std::string_view chapters, const rt::Texts& texts) {
  constexpr std::string_view kDash = "–";
  // The dash takes several bytes in UTF-8, so it is searched for as a string and skipped by its
  // size.
  const size_t dash = chapters.find(kDash);
  if (dash == std::string_view::npos)
    return rt::readWhole(chapters) ? texts.get(text::Chapter, {{"n", std::string(chapters)}}) : std::string(chapters);
  const std::string_view first = chapters.substr(0, dash), last = chapters.substr(dash + kDash.size());
  const std::optional<int> a = rt::readWhole(first), b = rt::readWhole(last);
  if (!a || !b) return std::string(chapters);
  return texts.get(*b == *a + 1 ? text::ChaptersTwo : text::Chapters,
                   {{"first", std::string(first)}, {"last", std::string(last)}});
}

}  // namespace

std::string countInWords(double n, const rt::Texts& texts) {
  const double r = std::round(n);
  // The range is checked before the cast to long, which keeps negative, huge and NaN values out of
  // it. 2.6 rounds to 3 and looks up "spoken/3".
  if (r >= 0 && r <= 1e6) {
    const std::string key = std::string(text::SpokenNumbers) + "/" + std::to_string(static_cast<long>(r));
    if (texts.has(key)) return texts.get(key);
  }
  return wholeNumber(n);
}

std::string countInWordsCapitalised(double n, const rt::Texts& texts) {
  std::string words = countInWords(n, texts);
  // Only plain a to z is raised; an accented first letter spans more than one byte and is left
  // alone.
  if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') words[0] = static_cast<char>(words[0] - 'a' + 'A');
  return words;
}

std::string spokenHint(std::string_view card, const Game& game) {
  // The last space is the split, so a book's name may itself hold spaces: "1 Reyes 6–9" gives "1
  // Reyes" and "6–9".
  const size_t space = card.rfind(' ');
  if (space == std::string_view::npos) return std::string(card);
  const std::string_view book = card.substr(0, space);
  const std::string_view chapters = card.substr(space + 1);
  const rt::Texts& texts = game.texts;
  const std::string byNumber = texts.get(text::ByNumber);
  for (std::string_view numbered : rt::splitWords(byNumber))
    if (book == numbered)
      return texts.get(text::CardByNumber, {{"book", std::string(book)}, {"chapters", std::string(chapters)}});
  return texts.get(text::Card, {{"book", std::string(book)}, {"chapters", spokenChapters(chapters, texts)}});
}

}  // namespace teselas
