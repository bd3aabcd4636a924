#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace teselas {

// Levels 1 to kLevelCount have an entry: 57 puzzles and the end markers 21, 23, 32 and 61.
inline constexpr int kLevelCount = 61;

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

class LevelTable {
 public:
  // Reads levels.ini; throws rt::AssetError naming the level and the rule it breaks.
  static LevelTable load(const std::filesystem::path& file);
  // The same from the file's text; file names it in messages.
  static LevelTable parse(const std::string& text, const std::filesystem::path& file);
  // The entry of a whole level number from 1 to 61, or nothing.
  const LevelEntry* find(double level) const;

 private:
  std::vector<LevelEntry> entries_;  // index 0 is level 1
};

}  // namespace teselas
