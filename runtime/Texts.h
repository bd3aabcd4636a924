#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// The texts of one language, read from an INI file so that the code holds none of its own, each
// named "section/key". "{name}" in a text is filled in from the arguments, "\n" is a new line; a key
// with a ".one" twin has a form for a count of one.
class Texts {
 public:
  using Args = std::initializer_list<std::pair<std::string_view, std::string>>;

  // Throws AssetError naming the file when it cannot be read.
  static Texts parse(const std::string& text, const std::filesystem::path& file);

  bool has(std::string_view name) const;
  // The text with its {name}s filled in; a name that is not there reads as itself.
  std::string get(std::string_view name, Args args = {}) const;
  // The form for the count n: the ".one" text for one (when there is one), the plain one otherwise.
  std::string count(std::string_view name, double n, Args args = {}) const;
  // Every text of a section, by key.
  std::vector<std::pair<std::string, std::string>> section(std::string_view section) const;
  // "file: no text section/key" for the first name that is missing, or "" when every one is there.
  template <typename Names>
  std::string missing(const Names& names) const {
    for (std::string_view n : names)
      if (!has(n)) return file_.string() + ": no text " + std::string(n);
    return "";
  }

 private:
  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> texts_;  // "section/key" -> text
};

}  // namespace rt
