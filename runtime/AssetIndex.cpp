/*
 * Serves assets from an index held in memory instead of a folder on disk. The constructor walks
 * the index once and sorts its entries into image sizes, texts and a list of every path. The
 * queries then answer from these alone. Paths are stored relative to the folder, so queries that
 * receive a full path strip the folder first through relative.
 */
#include "runtime/AssetIndex.h"

#include <algorithm>
#include <cmath>

#include "runtime/Number.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

// Splits at spaces and drops empty pieces, so runs of spaces count as one. The views point into
// line and last only as long as its text.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// A path inside the folder: no root, no "..", no empty part.
bool plainPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t at = 0;
  // The <= lets a path that ends in a slash yield one last empty part, which is refused: for "a/"
  // the second round starts at 2, the path's size.
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

IndexedAssets::IndexedAssets(fs::path folder, std::string_view index, const std::string& indexName)
    : folder_(std::move(folder)) {
  size_t at = 0;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    throw AssetError(indexName + ":" + std::to_string(lineNumber) + ": " + what);
  };
  while (at < index.size()) {
    size_t end = index.find('\n', at);
    if (end == std::string_view::npos) end = index.size();
    const std::string_view line = index.substr(at, end - at);
    // From here at stands behind the entry's line, where a text entry's bytes begin.
    at = end + 1;
    ++lineNumber;
    const std::vector<std::string_view> w = words(line);
    if (w.empty()) continue;
    if (w.size() < 2 || !plainPath(w[1])) fail("an entry needs a path inside the folder");
    const std::string path(w[1]);
    if (w[0] == "image" && (w.size() == 4 || w.size() == 6)) {
      std::optional<double> width = readDouble(w[2]), height = readDouble(w[3]);
      // Written as !(x > 0) so that a value that is not a number fails too.
      if (!width || !height || !(*width > 0) || !(*height > 0) || !std::isfinite(*width) || !std::isfinite(*height))
        fail("an image needs a width and a height above 0");
      images_[path] = {*width, *height};
    } else if (w[0] == "text" && w.size() == 3) {
      std::optional<double> bytes = readDouble(w[2]);
      // Checked before the cast to size_t, which needs a whole number in range. After a last line
      // without a newline, at is one past the size, and min keeps the unsigned subtraction from
      // wrapping.
      if (!bytes || *bytes < 0 || *bytes != std::floor(*bytes) ||
          *bytes > static_cast<double>(index.size() - std::min(at, index.size())))
        fail("a text's byte count runs past the end of the index");
      const size_t n = static_cast<size_t>(*bytes);
      texts_[path] = std::string(index.substr(at, n));
      // Skips the text's bytes, so lines inside it are not taken for entries; the newline that may
      // follow them is skipped next.
      at += n;
      if (at < index.size() && index[at] == '\n') ++at;
    } else if (w[0] != "file" || w.size() != 2) {
      // A known keyword with the wrong number of words ends up here as well.
      fail("unknown entry " + std::string(line.substr(0, 40)));
    }
    files_.push_back(path);
  }
}

std::string IndexedAssets::relative(const fs::path& file) const {
  return file.lexically_relative(folder_).generic_string();
}

std::optional<std::vector<std::string>> IndexedAssets::list(std::string_view subfolder) const {
  const std::string prefix = subfolder.empty() ? std::string() : std::string(subfolder) + "/";
  std::optional<std::vector<std::string>> names;
  for (const std::string& path : files_) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = path.substr(prefix.size());
    // A path at any depth proves that the folder exists, so one holding only subfolders gives an
    // empty list rather than nothing.
    if (!names) names.emplace();
    if (rest.find('/') == std::string::npos) names->push_back(rest);
  }
  return names;
}

std::optional<std::string> IndexedAssets::read(std::string_view file) const {
  auto it = texts_.find(file);
  if (it != texts_.end()) return it->second;
  // A listed file without text is an error, while a path the index does not list gives nothing.
  if (std::find(files_.begin(), files_.end(), file) != files_.end())
    throw AssetError("cannot read " + (folder_ / file).string() + ": the index holds no text for it");
  return std::nullopt;
}

bool IndexedAssets::exists(const fs::path& file) const {
  const std::string path = relative(file);
  return std::find(files_.begin(), files_.end(), path) != files_.end();
}

Size IndexedAssets::imageSize(const fs::path& file) const {
  auto it = images_.find(relative(file));
  if (it == images_.end()) throw AssetError(file.string() + ": the index gives no size for this image");
  return it->second;
}

}  // namespace rt
