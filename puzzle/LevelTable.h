#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/LevelArt.h"

namespace teselas {

// One level: a puzzle (answer, letter count, twelve letters) or an end marker (tiles it blanks).
struct LevelEntry {
  bool endMarker = false;
  int count = 0;                        // NumeroDeLetras
  std::string answer;                   // Palabra
  std::array<std::string, 12> letters;  // Letra1 .. Letra12
  std::vector<int> blanked;             // end markers: tile numbers whose letter becomes ""
  std::string description;              // the picture in words, for players who cannot see it
  std::string hint;                     // the hint card's text as printed on it: book and chapter
};

// The levels of levels.ini, numbered from 1 with no gaps (the file says how many), the naming rule of
// their pictures, and the books their hint cards name.
class LevelTable {
 public:
  // Reads levels.ini; throws rt::AssetError naming the line, the level and the rule it breaks.
  static LevelTable load(const std::filesystem::path& file);
  // The same from the file's text; file names it in messages.
  static LevelTable parse(const std::string& text, const std::filesystem::path& file);
  // The entry of a whole level number from 1 to size(), or nothing.
  const LevelEntry* find(double level) const;
  // How many levels there are: the last one's number.
  int size() const { return static_cast<int>(entries_.size()); }

  const PictureRule& pictures() const { return pictures_; }
  // Whether a hint card may name the book, as it prints it: [books] lists them, in full.
  bool isBook(std::string_view printed) const;

 private:
  std::vector<LevelEntry> entries_;  // index 0 is level 1
  PictureRule pictures_;
  std::vector<std::string> books_;
};

}  // namespace teselas
