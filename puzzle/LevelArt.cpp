/*
 * Turns a level number into the sprites and frames it shows, by a rule read once from the
 * [pictures] section. Parsing checks the ranges and frames up front, and the lookups then work
 * from the stored rule without reading the file again. The list of needed images is built from the
 * picture and hint lookups themselves, so it cannot drift from what they name.
 */
#include "puzzle/LevelArt.h"

#include <algorithm>

#include "runtime/Assets.h"
#include "runtime/IniLines.h"
#include "runtime/Number.h"
#include "runtime/Types.h"

namespace teselas {

namespace {

std::string spriteOf(int n) { return "spr_N" + std::to_string(n); }

}  // namespace

std::optional<std::string> GlyphTable(std::string_view letter) {
  // Ñ takes two bytes in UTF-8, so the one-byte test below cannot match it.
  if (letter == "Ñ") return std::string("spr_N2");
  if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') return "spr_" + std::string(letter);
  return std::nullopt;
}

PictureRule PictureRule::parse(const std::function<const char*(const char*)>& get, const rt::IniLines& lines) {
  auto fail = [&](const char* key, const std::string& what) {
    throw rt::AssetError((key ? lines.at(kSection, key) : lines.at(kSection)) + ": [pictures]: " + what);
  };
  auto value = [&](const char* key) {
    const char* v = get(key);
    if (!v) fail(nullptr, std::string("it needs ") + key);
    return std::string_view(v);
  };
  auto range = [&](const char* key) {
    const std::string_view v = value(key);
    const size_t dash = v.find('-');
    const std::optional<int> first = rt::readWhole(v.substr(0, dash));
    // Without a dash the whole value is the first number and also the last: "7" gives 7-7.
    const std::optional<int> last = dash == std::string_view::npos ? first : rt::readWhole(v.substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first)
      fail(key, std::string(key) + " must be a range of levels such as 1-25");
    return Range{*first, *last};
  };

  PictureRule rule;
  rule.single_ = range("single");
  rule.sets_ = range("sets");
  // Two ranges overlap when each starts no later than the other ends. With 1-25 and 26-60, 26 <=
  // 25 is false, so they pass.
  if (rule.sets_.first <= rule.single_.last && rule.single_.first <= rule.sets_.last)
    fail("sets", "single and sets overlap");
  const std::optional<int> frame = rt::readWhole(value("hint frame"));
  // A board fills its four slots with frames 0 to 3, so the hint frame is 4 or more.
  if (!frame || *frame < kPictureSlots) fail("hint frame", "hint frame must be a whole number past the board's frames");
  rule.hintFrame_ = *frame;
  // The board key is optional; without it no level is a board.
  for (std::string_view word : rt::splitWords(get("board") ? get("board") : "")) {
    const std::optional<int> n = rt::readWhole(word);
    if (!n || !rule.sets_.holds(*n)) fail("board", "a board level is one of the levels in sets");
    rule.boards_.push_back(*n);
  }
  return rule;
}

std::string PictureRule::coverage() const {
  auto text = [](Range r) { return std::to_string(r.first) + "-" + std::to_string(r.last); };
  return text(single_) + " and " + text(sets_);
}

std::vector<PictureSetting> PictureRule::LevelPictures(double level) const {
  // The larger end is the bound because the file may give the two ranges in either order. The
  // covers test then drops a level in a gap between them.
  const std::optional<int> n = rt::wholeIn(level, 1, std::max(single_.last, sets_.last));
  if (!n || !covers(*n)) return {};
  if (single_.holds(*n)) return {{pictureType(1), spriteOf(*n) + "_1", std::nullopt, false}};
  std::vector<PictureSetting> pictures{{pictureType(1), spriteOf(*n), 0.0, true}};
  // A board is several pictures, one frame of the same set in each slot.
  if (std::find(boards_.begin(), boards_.end(), *n) != boards_.end())
    for (int slot = 2; slot <= kPictureSlots; ++slot)
      pictures.push_back({pictureType(slot), spriteOf(*n), double(slot - 1), true});
  return pictures;
}

std::optional<HintImage> PictureRule::HintPicture(double level) const {
  const std::optional<int> n = rt::wholeIn(level, 1, std::max(single_.last, sets_.last));
  if (!n || !covers(*n)) return std::nullopt;
  if (single_.holds(*n)) return HintImage{spriteOf(*n) + "_5", std::nullopt, false};
  return HintImage{spriteOf(*n), double(hintFrame_), true};
}

std::vector<ImageNeed> PictureRule::LevelImages(int level, bool puzzle) const {
  std::vector<ImageNeed> needs;
  // Frames count from 0, so holding frame 4 needs an image of 5 frames, and a picture with no set
  // frame needs 1.
  if (puzzle)
    for (const PictureSetting& p : LevelPictures(level))
      needs.push_back({p.sprite, static_cast<int>(p.frame.value_or(0)) + 1});
  if (std::optional<HintImage> hint = HintPicture(level))
    needs.push_back({hint->sprite, static_cast<int>(hint->frame.value_or(0)) + 1});
  return needs;
}

}  // namespace teselas
