#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Assets.h"

namespace rt {

// The assets folder as an index written when the game was built, for a platform that cannot list
// folders (a browser): one entry a line,
//   image <path> <width> <height> [<offset> <bytes>]   an SVG image, its size (and where a page
//                                   finds its bytes in the images' pack, which is none of ours)
//   file <path>                     any other file (fonts, sounds)
//   text <path> <bytes>             a text file, whose bytes follow on the next line
// Paths are relative to the assets folder, with forward slashes.
class IndexedAssets : public AssetSource {
 public:
  // Throws AssetError naming indexName when the index is damaged.
  IndexedAssets(std::filesystem::path folder, std::string_view index, const std::string& indexName);

  const std::filesystem::path& folder() const override { return folder_; }
  std::optional<std::vector<std::string>> list(std::string_view subfolder) const override;
  std::optional<std::string> read(std::string_view file) const override;
  bool exists(const std::filesystem::path& file) const override;
  Size imageSize(const std::filesystem::path& file) const override;

 private:
  std::string relative(const std::filesystem::path& file) const;

  std::filesystem::path folder_;
  std::map<std::string, Size, std::less<>> images_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::vector<std::string> files_;  // every path, in index order
};

}  // namespace rt
