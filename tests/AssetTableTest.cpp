// Every image, font and sound the game names exists in the repo's assets, with the frames it needs.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <string>

#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"
#include "runtime/Assets.h"

namespace teselas {
namespace {

const rt::AssetCatalog& assets() {
  static const rt::AssetCatalog catalog = rt::AssetCatalog::load(TESELAS_SOURCE_DIR "/assets");
  return catalog;
}

// The sprite exists and has the frame.
::testing::AssertionResult hasFrame(const std::string& sprite, double frame) {
  const rt::SpriteInfo* info = assets().sprite(sprite);
  if (!info) return ::testing::AssertionFailure() << sprite << " is missing";
  if (frame >= info->frameCount())
    return ::testing::AssertionFailure() << sprite << " has " << info->frameCount() << " frames, needs frame " << frame;
  return ::testing::AssertionSuccess();
}

TEST(AssetTable, EveryLevelsPicturesHintAndTilesExist) {
  const LevelTable table = LevelTable::load(TESELAS_SOURCE_DIR "/assets/levels.ini");
  for (int level = 1; level <= table.size(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const LevelEntry* entry = table.find(level);
    ASSERT_TRUE(entry);
    if (!entry->endMarker) {
      for (const std::string& letter : entry->letters) {
        std::optional<std::string> glyph = GlyphTable(letter);
        ASSERT_TRUE(glyph) << letter;
        EXPECT_TRUE(hasFrame(*glyph, 0));
      }
    }
    // The hint rule names a picture for every level it covers, end markers included.
    EXPECT_EQ(table.pictures().HintPicture(level).has_value(), table.pictures().covers(level));
    // Every image the level names, with the frames it needs, as the start-up check asks for them.
    for (const ImageNeed& need : table.pictures().LevelImages(level, !entry->endMarker))
      EXPECT_TRUE(hasFrame(need.sprite, need.frames - 1));
  }
  // Every tile the glyph table can name, "Ñ" included, and the images of the screens.
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(hasFrame(*GlyphTable(std::string(1, c)), 0));
  EXPECT_TRUE(hasFrame(*GlyphTable("Ñ"), 0));
  for (const char* sprite :
       {"spr_Contenedor", "spr_Jugar", "spr_Biblia", "spr_CerrarAyuda", "spr_Mascara", "spr_Nivel", "spr_NivelRoom",
        "spr_Monedas", "spr_Fondo1", "spr_Fondo2", "spr_Fondo3", "spr_Fondo4", "spr_Titulo", "spr_Humo", "spr_Icono"})
    EXPECT_TRUE(hasFrame(sprite, 0));
}

TEST(AssetTable, EveryFontNameResolvesWithEveryGlyphOfTheGamesTexts) {
  ASSERT_EQ(TTF_Init(), 0);
  const std::string texts =
      "NIVEL PERFECTO!!! Respuesta Correcta Muy Bien Haz Completado Todos los Niveles Mas Juegos "
      "Pronto Mas Niveles 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (const char* name : {"Carter", "Nevis", "Nevis2", "Nevis3", "NevisChica"}) {
    const rt::FontInfo* font = assets().font(name);
    ASSERT_TRUE(font) << name;
    TTF_Font* ttf = TTF_OpenFont(font->file.c_str(), static_cast<int>(font->size));
    ASSERT_TRUE(ttf) << font->file;
    for (char c : texts)
      EXPECT_TRUE(TTF_GlyphIsProvided32(ttf, static_cast<unsigned char>(c))) << name << " '" << c << "'";
    EXPECT_TRUE(TTF_GlyphIsProvided32(ttf, 0xD1)) << name << " has no Ñ";
    TTF_CloseFont(ttf);
  }
  TTF_Quit();
}

TEST(AssetTable, BothSoundsLoad) {
  for (const char* name : {"sound0", "Burbuja"}) {
    std::filesystem::path file = assets().sound(name);
    ASSERT_FALSE(file.empty()) << name;
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    ASSERT_TRUE(SDL_LoadWAV(file.c_str(), &format, &data, &length)) << file << ": " << SDL_GetError();
    EXPECT_GT(length, 0u);
    // A click and a pop: short sounds.
    EXPECT_LT(double(length) / (format.freq * format.channels * SDL_AUDIO_BITSIZE(format.format) / 8), 1.0) << name;
    SDL_FreeWAV(data);
  }
}

}  // namespace
}  // namespace teselas
