#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teselas {

// Levels 1 to kPictureLevels have a picture and a hint picture; up to kLastSingleImageLevel each is an
// image of its own (spr_N<n>_1, spr_N<n>_5), above it one picture set spr_N<n> holds both.
inline constexpr int kPictureLevels = 60;
inline constexpr int kLastSingleImageLevel = 25;

// The picture slots Imagen1 to Imagen4 of the game screen.
inline std::string pictureType(int p) { return "Imagen" + std::to_string(p); }

// The tile image of a letter: "A" to "Z" give spr_A to spr_Z, "Ñ" gives spr_N2; any other text none.
std::optional<std::string> GlyphTable(std::string_view letter);

// The letters the menu puts on the tiles, tile 1 first.
inline constexpr std::array<std::string_view, 12> kDefaultLetters{"T", "E", "S", "E", "L", "A",
                                                                  "S", "J", "U", "E", "G", "O"};

// One picture slot's image for a level.
struct PictureSetting {
  std::string slot;  // Imagen1 .. Imagen4
  std::string sprite;
  std::optional<double> frame;  // set only for the picture sets of levels 26 to 60
  bool stopAnimation = false;
};

// Levels 1 to 25 show spr_N<n>_1 in Imagen1; 26 to 60 hold frame 0 of spr_N<n>; level 47 also fills
// Imagen2 to Imagen4 with frames 1 to 3. Any other level sets no picture.
std::vector<PictureSetting> LevelPictures(double level);

// The hint picture of a level: an image, the frame to hold (if any) and whether its animation stops.
struct HintImage {
  std::string sprite;
  std::optional<double> frame;
  bool stopAnimation = false;
};

// Levels 1 to 25: spr_N<n>_5 as it comes; 26 to 60: frame 4 of spr_N<n>, held; any other number: none.
std::optional<HintImage> HintPicture(double level);

// An image a level names and how many frames it must have.
struct ImageNeed {
  std::string sprite;
  int frames = 1;
};
// Every image of a level: its pictures (for a puzzle entry only) and its hint picture.
std::vector<ImageNeed> LevelImages(int level, bool puzzle);

}  // namespace teselas
