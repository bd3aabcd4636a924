/*
 * Binds the puzzle's widget types to the code that runs them and lists which widgets each screen
 * starts with. registerPuzzleTypes gives the types handlers that lead to setupPuzzle, tapTile,
 * tapSlot, drawSlot and createRespuesta. The placement lists hold no slots: AnswerRow creates
 * those once the word's length is known.
 */
#include "puzzle/PuzzleTypes.h"

#include "puzzle/LevelArt.h"
#include "puzzle/Setup.h"
#include "puzzle/Slots.h"
#include "puzzle/Tiles.h"

namespace teselas {

namespace {

// The number n of a widget whose type is prefix + n, n from 1 to last; 0 otherwise.
int typeNumber(const rt::Widget& w, std::string_view prefix, int last) {
  const std::string& name = w.typeName();
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return 0;
  int n = 0;
  for (char c : std::string_view(name).substr(prefix.size())) {
    // One character that is no digit rules the type out, so another type that merely starts with
    // the prefix gives 0.
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= last ? n : 0;
}

}  // namespace

int tileNumber(const rt::Widget& w) { return typeNumber(w, kTilePrefix, kTiles); }
int slotNumber(const rt::Widget& w) { return typeNumber(w, kSlotPrefix, kSlots); }
int pictureNumber(const rt::Widget& w) { return typeNumber(w, kPicturePrefix, kPictureSlots); }

void registerPuzzleTypes(Game& game) {
  rt::World& world = game.world;

  rt::WidgetType controller{type::ControlAsignarLetras};
  // The handlers keep a reference to game, so it must outlive the types defined here.
  controller.create = [&game](rt::Widget& self) { setupPuzzle(game, self); };
  world.defineType(controller);

  // Picture slots only show an image; the setup gives them one.
  for (int p = 1; p <= kPictureSlots; ++p) world.defineType({pictureType(p), "", kPictureDepth});

  for (int k = 1; k <= kTiles; ++k) {
    // Until the setup runs a tile shows its letter of the default set.
    rt::WidgetType tile{tileType(k), *GlyphTable(kDefaultLetters[k - 1]), kTileDepth};
    // k is captured by value, because the loop variable is gone by the time a tap arrives.
    tile.tap = [&game, k](rt::Widget& self) { tapTile(game, self, k); };
    world.defineType(tile);
  }

  for (int i = 1; i <= kSlots; ++i) {
    rt::WidgetType slot{slotType(i), "spr_Contenedor", kSlotDepth};
    slot.tap = [&game, i](rt::Widget&) { tapSlot(game, i); };
    slot.draw = [&game, i](rt::Widget& self) { drawSlot(game, self, i); };
    world.defineType(slot);
  }

  rt::WidgetType respuesta{type::Respuesta};
  respuesta.create = [&game](rt::Widget& self) { createRespuesta(game, self); };
  world.defineType(respuesta);
}

std::vector<rt::Placement> gameScreenPlacements() {
  std::vector<rt::Placement> placements;
  for (int p = 1; p <= 4; ++p) placements.push_back({pictureType(p), kPictureX, kPictureY});
  // Six tiles a row: tile 8 gets column 7 % 6 = 1 and row 7 / 6 = 1, so it stands at x 126, y 698.
  for (int k = 1; k <= kTiles; ++k) placements.push_back({tileType(k), kTileX[(k - 1) % 6], kTileRowY[(k - 1) / 6]});
  placements.push_back({type::ControlAsignarLetras, 0, 0});
  return placements;
}

std::vector<rt::Placement> answerScreenPlacements() { return {{type::Respuesta, kPictureX, kAnswerRowY}}; }

}  // namespace teselas
