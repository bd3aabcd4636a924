#pragma once

#include <filesystem>
#include <map>
#include <optional>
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
  // The frame an animation shows at its frame number: past the last it starts again (needs a frame).
  int wrappedFrame(int frame) const {
    const int n = frameCount();
    return ((frame % n) + n) % n;
  }
};

struct FontInfo {
  std::string name;
  std::filesystem::path file;
  double size = 0;  // pixel size in view pixels
};

// Where a catalog reads the assets folder from: the disk, or an index made when the game was built.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // The folder every path handed out starts with, and that messages name.
  virtual const std::filesystem::path& folder() const = 0;
  // The names of the files directly in a subfolder ("images"); nothing when there is no such folder.
  virtual std::optional<std::vector<std::string>> list(std::string_view subfolder) const = 0;
  // A file's whole text (its path under the folder); nothing when it is missing. Throws AssetError
  // when it is there but cannot be read.
  virtual std::optional<std::string> read(std::string_view file) const = 0;
  // Whether a file under the folder (a path that starts with folder()) is there.
  virtual bool exists(const std::filesystem::path& file) const = 0;
  // The width and height of an SVG image under the folder; throws AssetError naming the file.
  virtual Size imageSize(const std::filesystem::path& file) const = 0;
};

// The assets folder on the disk.
class FolderAssets : public AssetSource {
 public:
  explicit FolderAssets(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const override { return folder_; }
  std::optional<std::vector<std::string>> list(std::string_view subfolder) const override;
  std::optional<std::string> read(std::string_view file) const override;
  bool exists(const std::filesystem::path& file) const override;
  Size imageSize(const std::filesystem::path& file) const override;

 private:
  std::filesystem::path folder_;
};

// What the assets folder holds: images/<name>.svg (one frame) or images/<name>.<k>.svg (frames),
// sprites.ini (origins other than the centre), fonts.ini (font name -> file and size), sounds/<name>.wav,
// and the other INI files at its top (levels.ini), kept as text for the game.
class AssetCatalog {
 public:
  // Reads the folder's index; throws AssetError naming the file that is missing or unreadable.
  static AssetCatalog load(const std::filesystem::path& folder);
  static AssetCatalog load(const AssetSource& source);

  const std::filesystem::path& folder() const { return folder_; }
  const SpriteInfo* sprite(std::string_view name) const;
  const FontInfo* font(std::string_view name) const;
  // The sound file, or empty if the game has no such sound.
  std::filesystem::path sound(std::string_view name) const;
  const std::map<std::string, SpriteInfo, std::less<>>& sprites() const { return sprites_; }
  const std::map<std::string, FontInfo, std::less<>>& fonts() const { return fonts_; }
  // The text of an INI file at the top of the folder, or null when there is none of that name.
  const std::string* text(std::string_view fileName) const;

  // For tests that need a sprite's box without files behind it, or a data file of their own.
  void addSprite(SpriteInfo info) { sprites_[info.name] = std::move(info); }
  void setText(std::string fileName, std::string text) { texts_[std::move(fileName)] = std::move(text); }

 private:
  std::filesystem::path folder_;
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
  std::map<std::string, FontInfo, std::less<>> fonts_;
  std::map<std::string, std::filesystem::path, std::less<>> sounds_;
  std::map<std::string, std::string, std::less<>> texts_;
};

// Reads the numeric width and height of an SVG's root element; throws AssetError if absent.
Size svgSize(const std::filesystem::path& file);

}  // namespace rt
