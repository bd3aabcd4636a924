#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class IniLines;
}

namespace teselas {

// The picture slots Imagen1 to Imagen4 of the game screen.
inline constexpr int kPictureSlots = 4;
inline constexpr std::string_view kPicturePrefix = "Imagen";
inline std::string pictureType(int p) { return std::string(kPicturePrefix) + std::to_string(p); }

// The tile image of a letter: "A" to "Z" give spr_A to spr_Z, "Ñ" gives spr_N2; any other text none.
std::optional<std::string> GlyphTable(std::string_view letter);

// The letters the menu puts on the tiles, tile 1 first.
inline constexpr std::array<std::string_view, 12> kDefaultLetters{"T", "E", "S", "E", "L", "A",
                                                                  "S", "J", "U", "E", "G", "O"};

// One picture slot's image for a level.
struct PictureSetting {
  std::string slot;  // Imagen1 .. Imagen4
  std::string sprite;
  std::optional<double> frame;  // set only for the levels whose images are frames of one picture set
  bool stopAnimation = false;
};

// The hint picture of a level: an image, the frame to hold (if any) and whether its animation stops.
struct HintImage {
  std::string sprite;
  std::optional<double> frame;
  bool stopAnimation = false;
};

// An image a level names and how many frames it must have.
struct ImageNeed {
  std::string sprite;
  int frames = 1;
};

// The naming rule of the level pictures and hint cards, as the [pictures] section of levels.ini
// states it (the file says what each key means).
class PictureRule {
 public:
  struct Range {
    int first = 0, last = -1;
    bool holds(int n) const { return n >= first && n <= last; }
  };

  // Reads the section through value (a key's value, or null); throws rt::AssetError naming the file,
  // the line and what is wrong.
  static constexpr const char* kSection = "pictures";
  static PictureRule parse(const std::function<const char*(const char* key)>& value, const rt::IniLines& lines);

  // The levels the rule names images for: a puzzle outside them would have no picture.
  bool covers(int level) const { return single_.holds(level) || sets_.holds(level); }
  // What the rule covers, as the file says it ("1-25 and 26-60"), for messages.
  std::string coverage() const;

  // Single-image levels show spr_N<n>_1 in Imagen1; picture-set levels hold frame 0 of spr_N<n>, and
  // a board level also fills the other slots with the next frames. Any other level sets no picture.
  std::vector<PictureSetting> LevelPictures(double level) const;
  // Single-image levels: spr_N<n>_5 as it comes; picture-set levels: the hint frame of spr_N<n>,
  // held; any other number: none.
  std::optional<HintImage> HintPicture(double level) const;
  // Every image of a level: its pictures (for a puzzle entry only) and its hint picture.
  std::vector<ImageNeed> LevelImages(int level, bool puzzle) const;

 private:
  Range single_, sets_;
  std::vector<int> boards_;
  int hintFrame_ = 0;
};

}  // namespace teselas
