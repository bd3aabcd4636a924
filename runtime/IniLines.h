#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Where the sections and keys of an INI file's text stand, so that an error in its data can name
// the file and the line ("levels.ini:42: ...").
class IniLines {
 public:
  IniLines(std::filesystem::path file, std::string_view text);

  // "file:line" of the section's header, or of the key within the section (its header when the key is
  // not there); the file alone when the section is not in the text.
  std::string at(std::string_view section) const;
  std::string at(std::string_view section, std::string_view key) const;

 private:
  struct Line {
    std::string section, key;  // key empty on a section's header
    int number = 0;
  };
  std::string where(int number) const;

  std::filesystem::path file_;
  std::vector<Line> lines_;
};

// The whole text of a file; throws AssetError naming it when it cannot be read.
std::string readTextFile(const std::filesystem::path& file);

// The file's bytes, its first limit bytes at most; nothing when it cannot be opened or read. Opened
// close-on-exec, so no program the game starts (a browser for "Mas Juegos") inherits it.
std::optional<std::string> readFileBytes(const std::filesystem::path& file, std::size_t limit = SIZE_MAX);

}  // namespace rt
