/*
 * Walks the world's widgets once, turns those that are drawn and have a real box into accessible
 * items, and returns them in reading order. Each widget type is matched to a rank, a role and a
 * label; the list is then sorted by rank and the ranks are dropped. Labels are worked out anew
 * from the game's state and texts on each call and nothing is kept between calls, so a caller can
 * compare two results to see whether the screen changed.
 */
#include "screens/ScreenDescription.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "hint/HintTypes.h"
#include "puzzle/LevelTable.h"
#include "puzzle/PuzzleTypes.h"
#include "screens/Captions.h"
#include "screens/Navigation.h"
#include "screens/Spoken.h"
#include "screens/Words.h"

namespace teselas {

namespace {

using Role = rt::AccessibleItem::Role;

// Reading order, top of the list first.
enum class Rank { Hint, Counters, Picture, HintButton, Row, Tiles, Play };

struct Ranked {
  Rank rank;
  rt::AccessibleItem item;
};

// Lives as long as the widget: a new visit of a screen gives new keys.
std::string keyOf(const rt::Widget& w) { return w.typeName() + "-" + std::to_string(w.id); }

// A widget without a sprite has no image to tap or point at. Whether it takes taps is tested
// separately, because pictures and counters are listed without taking any.
bool onScreen(const rt::Widget& w) { return w.active && w.visible && !w.sprite.empty(); }

bool isEmpty(const rt::Rect& r) { return r.width <= 0 || r.height <= 0; }

// The smallest box around both. Only a is tested for being empty, so b must have a size;
// describeScreen skips empty boxes before it gets here. Spans 10 to 30 and 40 to 50 give left 10
// and width 40.
rt::Rect unite(const rt::Rect& a, const rt::Rect& b) {
  if (isEmpty(a)) return b;
  const double left = std::min(a.left, b.left), top = std::min(a.top, b.top);
  return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// What Play does on each screen, said as the player's next step.
std::string playLabel(const Game& game) {
  const int room = whole(game.state.Room);
  if (room == room::Answer) return game.texts.get(text::PlayAnswer);
  if (room == room::Completion) return game.texts.get(text::PlayCompletion);
  return game.texts.get(text::PlayMenu);
}

// The slot's letter is read only once slotFilled has said there is one.
std::string slotLabel(const Game& game, int i) {
  const GameState& s = game.state;
  if (!slotFilled(s, i)) return game.texts.get(text::SlotEmpty, {{"i", std::to_string(i)}});
  return game.texts.get(text::Slot, {{"i", std::to_string(i)}, {"letter", str(s.LetraEnContenedor[i])}});
}

std::string title(const Game& game) {
  const rt::Texts& t = game.texts;
  const int room = whole(game.state.Room);
  if (room == room::Menu) return t.get(text::TitleMenu);
  if (room == room::Game) return t.get(text::TitleGame, {{"n", wholeNumber(num(game.state.Nivel))}});
  if (room == room::Answer) return t.get(text::TitleAnswer);
  if (room == room::Completion) return t.get(text::TitleCompletion);
  return t.get(text::Title);
}

}  // namespace

rt::AccessibleScreen describeScreen(Game& game) {
  const rt::World& world = game.world;
  const GameState& s = game.state;
  const rt::Texts& t = game.texts;
  const LevelEntry* level = game.levels.find(num(s.Nivel));
  std::vector<Ranked> items;
  rt::Rect box;  // of the widget being looked at
  // Takes box by reference, so the loop must set it for the current widget before calling.
  auto add = [&](Rank rank, Role role, const rt::Widget& w, std::string label) {
    items.push_back({rank, {role, keyOf(w), std::move(label), box}});
  };
  // Held back until the loop ends, since each further picture widget may widen its box. The key
  // stays that of the first one found.
  std::optional<Ranked> picture;

  for (const rt::Widget* w : world.widgets()) {
    if (!onScreen(*w)) continue;
    box = world.imageBox(*w);
    if (isEmpty(box)) continue;
    const bool takesTaps = static_cast<bool>(w->type->tap);
    if (w->is(type::Ayuda)) {
      // A card scaled to nothing or fully transparent can still count as visible, but the player
      // does not see it yet.
      if (w->xscale <= 0 || w->alpha <= 0) continue;
      add(Rank::Hint, Role::Image, *w,
          level && !level->hint.empty() ? t.get(text::HintCard, {{"hint", spokenHint(level->hint, game)}})
                                        : t.get(text::HintCardBlank));
    } else if (w->is(type::CerrarAyuda) && takesTaps) {
      add(Rank::Hint, Role::Button, *w, t.get(text::CloseHint));
    } else if (w->is(type::Nivel) || w->is(type::Nivel_Room)) {
      add(Rank::Counters, Role::Text, *w, t.get(text::Level, {{"n", wholeNumber(num(s.Nivel))}}));
    } else if (w->is(type::Monedas)) {
      add(Rank::Counters, Role::Text, *w, t.count(text::Coins, num(s.Monedas), {{"n", wholeNumber(num(s.Monedas))}}));
    } else if (pictureNumber(*w) > 0) {
      // Level 47 shows four pictures as one board: one description for all of them.
      if (!picture)
        picture = Ranked{Rank::Picture, {Role::Image, keyOf(*w), level ? level->description : "", box}};
      else
        picture->item.box = unite(picture->item.box, box);
    } else if (w->is(type::Biblia) && takesTaps) {
      add(Rank::HintButton, Role::Button, *w, t.get(text::HintButton));
    } else if (int i = slotNumber(*w); i > 0 && takesTaps) {
      // Zero means the widget is no slot, and the chain goes on to ask whether it is a tile.
      add(Rank::Row, Role::Button, *w, slotLabel(game, i));
    } else if (int k = tileNumber(*w); k > 0 && takesTaps) {
      const std::string letter = str(s.Letra[k]);
      add(Rank::Tiles, Role::Button, *w,
          letter.empty() ? t.get(text::TileBlank) : t.get(text::Tile, {{"letter", letter}}));
    } else if (w->is(type::Jugar) && takesTaps) {
      add(Rank::Play, Role::Button, *w, playLabel(game));
    }
  }
  // Without a level entry or a description there is nothing to say of the picture, so it is left
  // out.
  if (picture && !picture->item.label.empty()) items.push_back(*picture);

  // Stable, so items of equal rank, such as the slots or the tiles, keep the order in which the
  // world lists them.
  std::stable_sort(items.begin(), items.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
  rt::AccessibleScreen screen{title(game), {}};
  for (Ranked& r : items) screen.items.push_back(std::move(r.item));
  return screen;
}

}  // namespace teselas
