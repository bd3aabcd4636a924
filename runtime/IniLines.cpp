/*
 * Scans an INI text once into a list of headers and keys with their line numbers, which the
 * lookups then search from the front, so the first of two duplicates is named. A lookup that fails
 * falls back from key to header to bare file name. The file readers below share one loop and
 * differ in how they report failure: an exception or an empty optional.
 */
#include "runtime/IniLines.h"

#include <unistd.h>

#include <cerrno>

#include "runtime/Assets.h"
#include "runtime/FileCalls.h"

namespace rt {

namespace {

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

IniLines::IniLines(std::filesystem::path file, std::string_view text) : file_(std::move(file)) {
  std::string section;
  int number = 0;
  for (size_t start = 0; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // Without a closing bracket the rest of the line is the name.
      section = std::string(trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)));
      lines_.push_back({section, "", number + 1});
    } else if (const size_t eq = line.find('='); eq != std::string_view::npos) {
      lines_.push_back({section, std::string(trim(line.substr(0, eq))), number + 1});
    }
  }
}

std::string IniLines::where(int number) const {
  return number > 0 ? file_.string() + ":" + std::to_string(number) : file_.string();
}

std::string IniLines::at(std::string_view section) const {
  for (const Line& l : lines_)
    if (l.key.empty() && l.section == section) return where(l.number);
  return where(0);
}

std::string IniLines::at(std::string_view section, std::string_view key) const {
  for (const Line& l : lines_)
    if (!l.key.empty() && l.section == section && l.key == key) return where(l.number);
  return at(section);
}

std::string readTextFile(const std::filesystem::path& file) {
  std::optional<std::string> text = readFileBytes(file);
  if (!text) throw AssetError("cannot read " + file.string());
  return std::move(*text);
}

std::optional<std::string> readFileBytes(const std::filesystem::path& file, std::size_t limit) {
  const int fd = openCloexec(file.c_str(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char chunk[64 * 1024];
  bool ok = true;
  while (bytes.size() < limit) {
    // The request shrinks near the limit, so bytes never grows beyond it.
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero is the end of the file; a negative result is an error, which discards what was
      // already read.
      ok = n == 0;
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

}  // namespace rt
