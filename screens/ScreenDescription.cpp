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

bool onScreen(const rt::Widget& w) { return w.active && w.visible && !w.sprite.empty(); }

bool isEmpty(const rt::Rect& r) { return r.width <= 0 || r.height <= 0; }

rt::Rect unite(const rt::Rect& a, const rt::Rect& b) {
  if (isEmpty(a)) return b;
  const double left = std::min(a.left, b.left), top = std::min(a.top, b.top);
  return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// What Play does on each screen, said as the player's next step.
std::string playLabel(const GameState& s) {
  const int room = whole(s.Room);
  if (room == room::Answer) return "Siguiente nivel";
  if (room == room::Completion) return "Más juegos";
  return "Jugar";
}

std::string slotLabel(const GameState& s, int i) {
  const bool full = whole(s.PonerLetraEnContenedor[i]) == 1;
  return "Casilla " + std::to_string(i) + ", " + (full ? str(s.LetraEnContenedor[i]) : std::string("vacía"));
}

std::string coinsText(double coins) {
  return wholeNumber(coins) + (rt::approxEqual(coins, 1) ? " moneda" : " monedas");
}

std::string title(const GameState& s) {
  const int room = whole(s.Room);
  if (room == room::Menu) return "Teselas: menú";
  if (room == room::Game) return "Teselas: nivel " + wholeNumber(num(s.Nivel));
  if (room == room::Answer) return "Teselas: ¡correcto!";
  if (room == room::Completion) return "Teselas: niveles completados";
  return "Teselas";
}

}  // namespace

rt::AccessibleScreen describeScreen(Game& game) {
  const rt::World& world = game.world;
  const GameState& s = game.state;
  const LevelEntry* level = game.levels.find(num(s.Nivel));
  std::vector<Ranked> items;
  rt::Rect box;  // of the widget being looked at
  auto add = [&](Rank rank, Role role, const rt::Widget& w, std::string label) {
    items.push_back({rank, {role, keyOf(w), std::move(label), box}});
  };
  std::optional<Ranked> picture;

  for (const rt::Widget* w : world.widgets()) {
    if (!onScreen(*w)) continue;
    box = world.imageBox(*w);
    if (isEmpty(box)) continue;
    const bool takesTaps = static_cast<bool>(w->type->tap);
    if (w->is(type::Ayuda)) {
      if (w->xscale <= 0 || w->alpha <= 0) continue;
      add(Rank::Hint, Role::Image, *w,
          level && !level->hint.empty() ? "Pista: " + spokenHint(level->hint, game.levels) : "Pista");
    } else if (w->is(type::CerrarAyuda) && takesTaps) {
      add(Rank::Hint, Role::Button, *w, "Cerrar pista");
    } else if (w->is(type::Nivel) || w->is(type::Nivel_Room)) {
      add(Rank::Counters, Role::Text, *w, "Nivel " + wholeNumber(num(s.Nivel)));
    } else if (w->is(type::Monedas)) {
      add(Rank::Counters, Role::Text, *w, coinsText(num(s.Monedas)));
    } else if (pictureNumber(*w) > 0) {
      // Level 47 shows four pictures as one board: one description for all of them.
      if (!picture)
        picture = Ranked{Rank::Picture, {Role::Image, keyOf(*w), level ? level->description : "", box}};
      else
        picture->item.box = unite(picture->item.box, box);
    } else if (w->is(type::Biblia) && takesTaps) {
      add(Rank::HintButton, Role::Button, *w, "Pista");
    } else if (int i = slotNumber(*w); i > 0 && takesTaps) {
      add(Rank::Row, Role::Button, *w, slotLabel(s, i));
    } else if (int k = tileNumber(*w); k > 0 && takesTaps) {
      const std::string letter = str(s.Letra[k]);
      add(Rank::Tiles, Role::Button, *w, letter.empty() ? "Letra" : "Letra " + letter);
    } else if (w->is(type::Jugar) && takesTaps) {
      add(Rank::Play, Role::Button, *w, playLabel(s));
    }
  }
  if (picture && !picture->item.label.empty()) items.push_back(*picture);

  std::stable_sort(items.begin(), items.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
  rt::AccessibleScreen screen{title(s), {}};
  for (Ranked& r : items) screen.items.push_back(std::move(r.item));
  return screen;
}

}  // namespace teselas
