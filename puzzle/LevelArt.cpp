#include "puzzle/LevelArt.h"

#include "runtime/Types.h"

namespace teselas {

std::optional<std::string> GlyphTable(std::string_view letter) {
  if (letter == "Ñ") return std::string("spr_N2");
  if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') return "spr_" + std::string(letter);
  return std::nullopt;
}

std::vector<PictureSetting> LevelPictures(double level) {
  const std::optional<int> n = rt::wholeIn(level, 1, kPictureLevels);
  if (!n) return {};
  const std::string number = std::to_string(*n);
  if (*n <= kLastSingleImageLevel) return {{pictureType(1), "spr_N" + number + "_1", std::nullopt, false}};
  std::vector<PictureSetting> pictures{{pictureType(1), "spr_N" + number, 0.0, true}};
  // Level 47 is a board of four pictures, one frame of the same set in each slot.
  if (*n == 47)
    for (int slot = 2; slot <= 4; ++slot)
      pictures.push_back({pictureType(slot), "spr_N" + number, double(slot - 1), true});
  return pictures;
}

std::optional<HintImage> HintPicture(double level) {
  const std::optional<int> n = rt::wholeIn(level, 1, kPictureLevels);
  if (!n) return std::nullopt;
  const std::string number = std::to_string(*n);
  if (*n <= kLastSingleImageLevel) return HintImage{"spr_N" + number + "_5", std::nullopt, false};
  // Frame 4 of a level's picture set is its hint card.
  return HintImage{"spr_N" + number, 4.0, true};
}

std::vector<ImageNeed> LevelImages(int level, bool puzzle) {
  std::vector<ImageNeed> needs;
  if (puzzle)
    for (const PictureSetting& p : LevelPictures(level))
      needs.push_back({p.sprite, static_cast<int>(p.frame.value_or(0)) + 1});
  if (std::optional<HintImage> hint = HintPicture(level))
    needs.push_back({hint->sprite, static_cast<int>(hint->frame.value_or(0)) + 1});
  return needs;
}

}  // namespace teselas
