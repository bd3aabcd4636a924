#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Types.h"

namespace rt {

// A broken or missing asset; what() names the file.
class AssetError : public std::runtime_error {
 public:
  explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

struct SpriteInfo {
  std::string name;
  std::vector<std::filesystem::path> frames;  // one SVG file per frame
  double width = 0, height = 0;               // view pixels at scale 1
  double originX = 0, originY = 0;            // from the top-left corner
  int frameCount() const { return static_cast<int>(frames.size()); }
};

struct FontInfo {
  std::string name;
  std::filesystem::path file;
  double size = 0;  // pixel size in view pixels
};

// What the assets folder holds: images/<name>.svg (one frame) or images/<name>.<k>.svg (frames),
// sprites.ini (origins other than the centre), fonts.ini (font name -> file and size), sounds/<name>.wav.
class AssetCatalog {
 public:
  // Reads the folder's index; throws AssetError naming the file that is missing or unreadable.
  static AssetCatalog load(const std::filesystem::path& folder);

  const std::filesystem::path& folder() const { return folder_; }
  const SpriteInfo* sprite(std::string_view name) const;
  const FontInfo* font(std::string_view name) const;
  // The sound file, or empty if the game has no such sound.
  std::filesystem::path sound(std::string_view name) const;
  const std::map<std::string, SpriteInfo, std::less<>>& sprites() const { return sprites_; }
  const std::map<std::string, FontInfo, std::less<>>& fonts() const { return fonts_; }

  // For tests that need a sprite's box without files behind it.
  void addSprite(SpriteInfo info) { sprites_[info.name] = std::move(info); }

 private:
  std::filesystem::path folder_;
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
  std::map<std::string, FontInfo, std::less<>> fonts_;
  std::map<std::string, std::filesystem::path, std::less<>> sounds_;
};

// Reads the numeric width and height of an SVG's root element; throws AssetError if absent.
Size svgSize(const std::filesystem::path& file);

}  // namespace rt
