/*
 * Turns the text of levels.ini into a checked table of levels. Parsing first finds the highest
 * numbered section, then reads the picture rule and the books, and last each level in turn, since
 * a puzzle is checked against both. A broken rule throws rt::AssetError, so the caller gets a
 * complete table or none. Lookups afterwards go by position in the list.
 */
#include "puzzle/LevelTable.h"

#include <SimpleIni.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "runtime/Assets.h"
#include "runtime/AssetIni.h"
#include "runtime/IniLines.h"
#include "runtime/Number.h"
#include "runtime/Types.h"

namespace teselas {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxRepeats = 3;
// Of twelve letters, an answer of 9 leaves 3 decoys and an answer of 3 leaves 9.
constexpr int kMinDecoys = 3, kMaxDecoys = 9;

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Reads one level's section; an error names the file, the line of the key it is about, the level
// and the rule the data breaks.
class Reader {
 public:
  explicit Reader(const rt::IniLines& lines) : lines_(lines) {}

  // A null key points the message at the section, as for a key that is absent and has no line of
  // its own. Since this throws, callers go on to use the value they tested without another check.
  [[noreturn]] void fail(int level, const char* key, const std::string& rule) const {
    const std::string section = std::to_string(level);
    const std::string where = key ? lines_.at(section, key) : lines_.at(section);
    throw rt::AssetError(where + ": level " + section + ": " + rule);
  }

  LevelEntry endMarker(int level, const CSimpleIniA& ini, const std::string& section) const {
    LevelEntry entry;
    entry.endMarker = true;
    if (std::string(ini.GetValue(section.c_str(), "end", "")) != "yes") fail(level, "end", "end must be yes");
    // GetValue gives null for an absent key, so a key that is there with an empty value is refused
    // too.
    for (const char* key : {"count", "answer", "letters", "descripcion", "pista"})
      if (ini.GetValue(section.c_str(), key)) fail(level, key, std::string("an end marker has no ") + key);
    const std::string blank = ini.GetValue(section.c_str(), "blank", "");
    int from = 0;
    if (blank == "2-12")
      from = 2;
    else if (blank == "1-12")
      from = 1;
    else if (blank != "none")
      fail(level, "blank", "blank must be none, 2-12 or 1-12");
    // "2-12" blanks eleven numbers and "1-12" all twelve; "none" leaves from at 0 and the list
    // empty.
    if (from > 0)
      for (int k = from; k <= 12; ++k) entry.blanked.push_back(k);
    return entry;
  }

  LevelEntry puzzle(int level, const CSimpleIniA& ini, const std::string& section) const {
    LevelEntry entry;
    const char* count = ini.GetValue(section.c_str(), "count");
    const char* answer = ini.GetValue(section.c_str(), "answer");
    const char* letters = ini.GetValue(section.c_str(), "letters");
    if (!count || !answer || !letters) fail(level, nullptr, "a puzzle needs count, answer and letters (or end = yes)");

    std::optional<int> n = rt::readWhole(count);
    if (!n || *n < 2 || *n > 9) fail(level, "count", "count must be a whole number from 2 to 9");
    entry.count = *n;

    // Ñ may be offered among the letters but cannot be in an answer. With A to Z only, each letter
    // is one byte, so the size compared with count below is the number of letters.
    entry.answer = answer;
    if (entry.answer.empty() || !std::all_of(entry.answer.begin(), entry.answer.end(), isCapital))
      fail(level, "answer", "the answer must be capital letters A to Z only");
    if (static_cast<int>(entry.answer.size()) != entry.count)
      fail(level, "answer",
           "the answer " + entry.answer + " has " + std::to_string(entry.answer.size()) + " letters but count is " +
               std::to_string(entry.count));

    int k = 0;
    // Counts up the copies of each letter offered, then down again as the answer takes them. With
    // one A offered, the second A of CASA brings its count to -1 and fails; a letter not offered
    // starts at 0 and fails at once.
    std::map<std::string, int> offered;
    for (std::string_view word : rt::splitWords(letters)) {
      const std::string letter(word);
      // Testing k first refuses a thirteenth word before it is stored.
      if (k == 12 || !((letter.size() == 1 && isCapital(letter[0])) || letter == "Ñ"))
        fail(level, "letters", "letters must be twelve letters A to Z or Ñ separated by spaces");
      entry.letters[k++] = letter;
      if (++offered[letter] > kMaxRepeats)
        fail(level, "letters", "the letter " + letter + " is offered more than three times");
    }
    if (k != 12) fail(level, "letters", "letters must be twelve letters A to Z or Ñ separated by spaces");

    // Each letter of the answer takes a tile of its own.
    for (char c : entry.answer)
      if (--offered[std::string(1, c)] < 0)
        fail(level, "letters",
             "the answer " + entry.answer + " cannot be spelled from its letters (" + std::string(1, c) + " is short)");
    // This is tighter than the count test above: a count of 2 passes there but leaves 10 decoys
    // and fails here.
    const int decoys = 12 - entry.count;
    if (decoys < kMinDecoys || decoys > kMaxDecoys) fail(level, "count", "a puzzle needs 3 to 9 decoy letters");

    // A player who cannot see the picture hears these instead.
    entry.description = ini.GetValue(section.c_str(), "descripcion", "");
    // A missing key and an empty one both read as "", so the message points at the section.
    if (entry.description.empty()) fail(level, nullptr, "a puzzle needs descripcion, its picture in words");
    entry.hint = ini.GetValue(section.c_str(), "pista", "");
    if (entry.hint.empty()) fail(level, nullptr, "a puzzle needs pista, the book and chapter of its hint card");
    return entry;
  }

 private:
  // Held by reference: the lines must outlive the reader.
  const rt::IniLines& lines_;
};

constexpr const char* kBooks = "books";

// [books]: one key a book, as the cards print it.
std::vector<std::string> readBooks(const CSimpleIniA& ini, const rt::IniLines& lines) {
  // The key names point into the ini's own data, so they are copied into strings that outlast it.
  CSimpleIniA::TNamesDepend keys;
  if (!ini.GetAllKeys(kBooks, keys)) throw rt::AssetError(lines.at(kBooks) + ": the section [books] is missing");
  std::vector<std::string> books;
  for (const auto& k : keys) books.emplace_back(k.pItem);
  return books;
}

}  // namespace

LevelTable LevelTable::load(const fs::path& file) {
  std::error_code ec;
  // With an error code the test does not throw; a path that cannot be examined is reported as
  // missing.
  if (!fs::is_regular_file(file, ec)) throw rt::AssetError("missing " + file.string());
  return parse(rt::readTextFile(file), file);
}

LevelTable LevelTable::parse(const std::string& text, const fs::path& file) {
  CSimpleIniA ini;
  rt::loadAssetIni(ini, text, file);
  const rt::IniLines lines(file, text);

  // Numbered sections are levels, and the highest number says how many there are.
  CSimpleIniA::TNamesDepend sections;
  ini.GetAllSections(sections);
  // Sections may come in any order, as only the highest number is kept here.
  int last = 0;
  for (const auto& s : sections) {
    const std::string_view name = s.pItem;
    if (name == PictureRule::kSection || name == kBooks) continue;
    std::optional<int> level = rt::readWhole(s.pItem);
    if (!level || *level < 1)
      throw rt::AssetError(lines.at(s.pItem) + ": [" + s.pItem + "] is not a level number (1, 2, ...), [" +
                           PictureRule::kSection + "] or [" + kBooks + "]");
    last = std::max(last, *level);
  }
  if (last == 0) throw rt::AssetError(file.string() + ": there is no level");

  LevelTable table;
  // Tested before the rule is parsed, so that an absent section is named as such and not as a
  // missing key in it.
  if (!ini.GetSection(PictureRule::kSection))
    throw rt::AssetError(file.string() + ": the section [" + PictureRule::kSection + "] is missing");
  table.pictures_ =
      PictureRule::parse([&](const char* key) { return ini.GetValue(PictureRule::kSection, key); }, lines);
  table.books_ = readBooks(ini, lines);

  Reader reader(lines);
  for (int level = 1; level <= last; ++level) {
    const std::string section = std::to_string(level);
    // Catches gaps: sections 1, 2 and 4 give a last level of 4, and level 3 fails here.
    if (!ini.GetSection(section.c_str())) reader.fail(level, nullptr, "the section [" + section + "] is missing");
    // The mere presence of the key end picks the end marker, so "end = no" is an error and not a
    // puzzle.
    LevelEntry entry = ini.GetValue(section.c_str(), "end") ? reader.endMarker(level, ini, section)
                                                            : reader.puzzle(level, ini, section);
    if (!entry.endMarker) {
      // The rule that names the pictures fixes which levels can be puzzles.
      if (!table.pictures_.covers(level))
        reader.fail(level, nullptr,
                    "a puzzle needs pictures, and [" + std::string(PictureRule::kSection) + "] names them for levels " +
                        table.pictures_.coverage() + " only");
      // The book is everything before the last space, since a book's name may hold spaces itself:
      // "1 Juan 4" gives "1 Juan". A hint without a space is compared whole.
      const std::string book = entry.hint.substr(0, entry.hint.rfind(' '));
      if (!table.isBook(book))
        reader.fail(level, "pista", "the book " + book + " of pista is not among the [" + kBooks + "]");
    }
    // End markers are added too, so level n stays at index n - 1, which find relies on.
    table.entries_.push_back(std::move(entry));
  }
  return table;
}

// The match is exact, capitals and accents included.
bool LevelTable::isBook(std::string_view printed) const {
  return std::find(books_.begin(), books_.end(), printed) != books_.end();
}

// Gives null for a number outside the table. The pointer leads into the table's own list, so it
// must not be kept beyond the table's life.
const LevelEntry* LevelTable::find(double level) const {
  const std::optional<int> n = rt::wholeIn(level, 1, static_cast<int>(entries_.size()));
  return n ? &entries_[static_cast<size_t>(*n) - 1] : nullptr;
}

}  // namespace teselas
