#include "screens/Screens.h"

#include "hint/HintTypes.h"
#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"
#include "puzzle/PuzzleTypes.h"

namespace teselas {

namespace {

using Placements = std::vector<rt::Placement>;

Placements concat(Placements a, const Placements& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The menu: title, the level reached, the coins, Play. The service starts first, as the game's
// first screen is entered; the banner keeps to the bottom 60 pixels.
Placements menuScreen() {
  return {{"Control_Ini", 0, 0}, {"FondoMenu", 0, 0}, {"TituloJuego", 240, 150},
          {"Titulo", 240, 290},  {"Nivel", 240, 460}, {"Monedas", 186, 540},
          {"Jugar", 240, 640},   {"Atras", 0, 0},     {"Agregar_Banner", 0, 0}};
}

// The game: top bar with level and coins, the picture and hint button, the row and the tiles.
Placements gameScreen() {
  Placements top = {{"FondoJuego", 0, 0}, {"Nivel_Room", 76, 32}, {"Monedas", 326, 32}};
  Placements rest = {{"Biblia", kBibliaPlacement.x, kBibliaPlacement.y},
                     {"Atras", 0, 0},
                     {"Agregar_Banner", 0, 0},
                     {"Cargar_Inter", 0, 0}};
  return concat(concat(top, gameScreenPlacements()), rest);
}

// A solved level: the greeting, the solved word, the new coin total, Play for the next level.
Placements answerScreen() {
  Placements top = {{"FondoRespuesta", 0, 0}, {"Titulo_Desbloqueado", 240, 110}, {"Subtitulo_Desbloqueado", 240, 185}};
  Placements rest = {{"Monedas", 186, 420}, {"Jugar", 240, 560}, {"Atras", 0, 0}, {"Crear_Inter", 0, 0}};
  return concat(concat(top, answerScreenPlacements()), rest);
}

// Every level done: the congratulations and, next to Play, the way to more games.
Placements completionScreen() {
  return {{"FondoCompleto", 0, 0},
          {"TituloCompleto", 240, 120},
          {"Subtitulo1Completo", 240, 230},
          {"Subtitulo2Completo", 240, 272},
          {"Subtitulo4Completo", 240, 350},
          {"Subtitulo3Completo", 240, 480},
          {"Jugar", 240, 560},
          {"Atras", 0, 0}};
}

// What the level's coming screens will draw (its picture, letters, hint card), asked for ahead so that
// the backend can rasterise it while this screen is shown instead of in the first frame that draws it.
void prepareLevelArt(Game& game, bool picture) {
  rt::Platform& platform = game.world.platform();
  const double level = num(game.state.Nivel);
  if (picture) {
    for (const PictureSetting& p : game.levels.pictures().LevelPictures(level))
      platform.prepareImage(p.sprite, static_cast<int>(p.frame.value_or(0)));
    if (const LevelEntry* entry = game.levels.find(static_cast<int>(level)); entry && !entry->endMarker)
      for (const std::string& letter : entry->letters)
        if (std::optional<std::string> glyph = GlyphTable(letter)) platform.prepareImage(*glyph, 0);
  }
  if (std::optional<HintImage> hint = game.levels.pictures().HintPicture(level))
    platform.prepareImage(hint->sprite, static_cast<int>(hint->frame.value_or(0)));
  platform.prepareImage("spr_Mascara", 0);
}

// The game screen's own images with the level's, asked for ahead from the menu and the answer
// screen, so that Play draws nothing it has not rasterised.
void prepareGameScreen(Game& game) {
  rt::Platform& platform = game.world.platform();
  for (const char* sprite : {"spr_Fondo1", "spr_NivelRoom", "spr_Monedas", "spr_Biblia", "spr_Contenedor"})
    platform.prepareImage(sprite, 0);
  prepareLevelArt(game, true);
}

}  // namespace

// Each screen's backdrop is its background image, which also fills the output around the view.
void defineScreens(Game& game) {
  rt::World& world = game.world;
  world.defineScreen({screen::Menu, menuScreen(), [&game] {
                        game.state.Room = room::Menu;
                        // Every visit of the menu deals the default letters again.
                        for (int k = 1; k <= kTiles; ++k) game.state.Letra[k] = std::string(kDefaultLetters[k - 1]);
                        prepareGameScreen(game);
                      },
                      "spr_Fondo2"});
  world.defineScreen({screen::Game, gameScreen(), [&game] {
                        game.state.Room = room::Game;
                        prepareLevelArt(game, false);
                      },
                      "spr_Fondo1"});
  world.defineScreen({screen::Answer, answerScreen(), [&game] {
                        game.state.Room = room::Answer;
                        prepareGameScreen(game);
                      },
                      "spr_Fondo3"});
  world.defineScreen({screen::Completion, completionScreen(), [&game] { game.state.Room = room::Completion; }, "spr_Fondo4"});
}

}  // namespace teselas
