#include "game/Feedback.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "puzzle/PuzzleTypes.h"
#include "screens/Captions.h"
#include "screens/Words.h"

namespace teselas {

namespace {

constexpr double kTileSize = 70, kSlotWidth = 48;  // the tile and slot images, in view pixels
constexpr double kSlotLetterDrop = 2;              // the slot's letter sits a little below its centre
constexpr rt::Color kPaidColor{255, 214, 64};
constexpr std::array<rt::Color, 6> kConfetti{
    {{231, 111, 81}, {244, 162, 97}, {233, 196, 106}, {42, 157, 143}, {72, 181, 196}, {246, 189, 96}}};
constexpr int kPieces = 40;
constexpr double kGravity = 0.22;  // view pixels a frame, each frame

double ease(double t) { return 1 - (1 - t) * (1 - t); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

// The same scatter every time, so a celebration can be tested frame by frame.
double scatter(int piece, int salt) {
  const double v = std::sin(piece * 12.9898 + salt * 78.233) * 43758.5453;
  return v - std::floor(v);
}

rt::DrawnItem sprite(std::string name, double x, double y, double scale, double alpha = 1,
                     rt::Color blend = {255, 255, 255}, double rotation = 0) {
  rt::DrawnItem d;
  d.kind = rt::DrawnItem::Kind::Sprite;
  d.name = std::move(name);
  d.x = x;
  d.y = y;
  d.xscale = d.yscale = scale;
  d.alpha = alpha;
  d.color = blend;
  d.rotation = rotation;
  return d;
}

}  // namespace

Feedback::Feedback(Game& game) : game_(game) {
  for (int k = 1; k <= kTiles; ++k) tileTypes_[k] = game.world.findType(tileType(k));
  for (int i = 1; i <= kSlots; ++i) slotTypes_[i] = game.world.findType(slotType(i));
}

void Feedback::letterPlaced(int tile, int slot) { fly(tile, slot, true); }

void Feedback::letterReturned(int slot, int tile) { fly(tile, slot, false); }

void Feedback::fly(int tile, int slot, bool toSlot) {
  const rt::Widget* t = game_.world.first(tileType(tile));
  const rt::Widget* s = game_.world.first(slotType(slot));
  if (!t || !s) return;
  // A newer flight of the same tile or into the same slot takes the place of the older one.
  std::erase_if(flights_, [&](const Flight& f) { return f.tile == tile || f.slot == slot; });
  const rt::Point onTile{t->x, t->y}, inSlot{s->x, s->y + kSlotLetterDrop};
  flights_.push_back({tile, slot, toSlot, t->sprite, toSlot ? onTile : inSlot, toSlot ? inSlot : onTile, 0});
}

void Feedback::rowWrong() {
  shakeAge_ = 0;
  rt::Platform& platform = game_.world.platform();
  platform.playSound(sound::Fallo.name, sound::Fallo.priority, false);
  platform.vibrate(kBuzzMilliseconds);
}

void Feedback::rowRight() {
  coinsBefore_ = num(game_.state.Monedas);
  game_.world.platform().playCue(sound::Acierto.name);
}

void Feedback::newVisit() {
  visit_ = game_.world.screenVisits();
  flights_.clear();
  shakeAge_ = -1;
  celebrationAge_ = -1;
  paidText_.reset();
  // A right row leads to the answer screen: the celebration is over it.
  if (coinsBefore_ && game_.world.screenName() == screen::Answer) {
    celebrationAge_ = 0;
    if (const double paid = num(game_.state.Monedas) - *coinsBefore_; paid > 0)
      paidText_ = game_.texts.get(text::FeedbackPaid, {{"n", wholeNumber(paid)}});
  }
  coinsBefore_.reset();
}

void Feedback::present(std::vector<rt::DrawnItem>& items) {
  if (visit_ != game_.world.screenVisits()) newVisit();
  if (game_.world.platform().reducedMotion()) {
    // Every movement at its end: the letter in its slot, the row still, no confetti.
    flights_.clear();
    shakeAge_ = celebrationAge_ = -1;
    return;
  }
  shake(items);
  flights(items);
  celebrate(items);
}

void Feedback::shake(std::vector<rt::DrawnItem>& items) {
  if (shakeAge_ < 0) return;
  const double t = static_cast<double>(shakeAge_) / kShakeFrames;
  // Three quick swings that die away; the first frame already moves.
  const double dx = kShakeReach * std::sin(2 * std::numbers::pi * 3 * (shakeAge_ + 1) / kShakeFrames) * (1 - t);
  for (rt::DrawnItem& d : items)
    if (d.owner && std::find(slotTypes_.begin() + 1, slotTypes_.end(), d.owner) != slotTypes_.end()) d.x += dx;
  if (++shakeAge_ >= kShakeFrames) shakeAge_ = -1;
}

void Feedback::flights(std::vector<rt::DrawnItem>& items) {
  for (Flight& f : flights_) {
    // Until it lands the letter is not in its slot yet, or not back on its tile.
    const rt::WidgetType* hidden = f.toSlot ? slotTypes_[f.slot] : tileTypes_[f.tile];
    std::erase_if(items, [&](const rt::DrawnItem& d) {
      return d.owner == hidden && (!f.toSlot || d.kind == rt::DrawnItem::Kind::Text);
    });
    const double t = ease(static_cast<double>(f.age + 1) / kFlightFrames);
    const double small = kSlotWidth / kTileSize;
    const double scale = f.toSlot ? lerp(1, small, t) : lerp(small, 1, t);
    items.push_back(sprite(f.sprite, lerp(f.from.x, f.to.x, t), lerp(f.from.y, f.to.y, t), scale));
    ++f.age;
  }
  std::erase_if(flights_, [](const Flight& f) { return f.age >= kFlightFrames; });
}

void Feedback::celebrate(std::vector<rt::DrawnItem>& items) {
  if (celebrationAge_ < 0) return;
  const int age = celebrationAge_;
  const double t = static_cast<double>(age) / kCelebrationFrames;
  const rt::Point burst{240, 300};  // the solved word

  // A flash of light behind the pieces, gone in a third of a second.
  if (age < 20) {
    const double k = age / 20.0;
    items.push_back(sprite("spr_Humo", burst.x, burst.y, lerp(2, 12, ease(k)), 0.7 * (1 - k), {255, 236, 150}));
  }
  for (int p = 0; p < kPieces; ++p) {
    const double angle = -std::numbers::pi * (0.1 + 0.8 * scatter(p, 1));  // upwards, fanned out
    const double speed = 5 + 6 * scatter(p, 2);
    const double x = burst.x + std::cos(angle) * speed * age;
    const double y = burst.y + std::sin(angle) * speed * age + kGravity * age * age / 2;
    const double fade = t < 0.7 ? 1 : (1 - t) / 0.3;
    items.push_back(sprite("spr_Confeti", x, y, 1 + scatter(p, 3), fade, kConfetti[p % kConfetti.size()],
                           age * (8 + 10 * scatter(p, 4))));
  }
  // What the answer paid flies to the coin counter, where the number the rules give is written.
  if (const rt::Widget* coins = game_.world.first(type::Monedas); coins && paidText_ && age < kPaidFlightFrames) {
    const double k = ease(static_cast<double>(age) / kPaidFlightFrames);
    rt::DrawnItem d;
    d.kind = rt::DrawnItem::Kind::Text;
    d.name = *paidText_;
    d.font = font::Nevis;
    d.color = kPaidColor;
    d.x = lerp(burst.x, coins->x + 50, k);
    d.y = lerp(burst.y + 40, coins->y - 10, k);
    items.push_back(std::move(d));
  }
  if (++celebrationAge_ >= kCelebrationFrames) celebrationAge_ = -1;
}

}  // namespace teselas
