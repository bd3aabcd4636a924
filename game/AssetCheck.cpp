/*
 * Collects the names to check from where they are used, namely the widget types, the level
 * pictures, the glyph table and the font and sound lists, and looks each one up in the world's
 * asset catalog. The first one missing throws, so a start reports one at a time.
 */
#include "game/AssetCheck.h"

#include <string>

#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"
#include "state/Names.h"

namespace teselas {

void checkAssets(const rt::World& world, const LevelTable& levels) {
  const rt::AssetCatalog& assets = world.assets();
  auto needSprite = [&](const std::string& sprite, int frames) {
    const rt::SpriteInfo* info = assets.sprite(sprite);
    const int have = info ? info->frameCount() : 0;
    if (have >= frames) return;
    // The frames present number the first absent one, counting from 0: with 3 needed and 2 found,
    // the message names frame 2.
    const std::string file = frames == 1 ? sprite + ".svg" : sprite + "." + std::to_string(have) + ".svg";
    throw rt::AssetError("missing " + (assets.folder() / "images" / file).string());
  };
  for (const rt::WidgetType* type : world.types())
    if (!type->sprite.empty()) needSprite(type->sprite, 1);
  for (int level = 1; level <= levels.size(); ++level) {
    const LevelEntry* entry = levels.find(level);
    // A level with no entry, or whose entry is an end marker, passes false here.
    for (const ImageNeed& need : levels.pictures().LevelImages(level, entry && !entry->endMarker))
      needSprite(need.sprite, need.frames);
  }
  for (char c = 'A'; c <= 'Z'; ++c) needSprite(*GlyphTable(std::string(1, c)), 1);
  // Outside the A to Z range of the loop above, so it is asked for by itself.
  needSprite(*GlyphTable("Ñ"), 1);
  // What the game's feedback draws beside the widgets.
  for (const char* sprite : {"spr_Sonido", "spr_SinSonido", "spr_Confeti", "spr_Humo"}) needSprite(sprite, 1);
  for (const char* name : font::all)
    if (!assets.font(name)) throw rt::AssetError((assets.folder() / "fonts.ini").string() + ": no font named " + name);
  for (const Sound& s : sound::all)
    if (assets.sound(s.name).empty())
      throw rt::AssetError("missing " + (assets.folder() / "sounds" / (std::string(s.name) + ".wav")).string());
}

}  // namespace teselas
