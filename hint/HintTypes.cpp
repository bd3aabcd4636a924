#include "hint/HintTypes.h"

#include "puzzle/LevelTable.h"

namespace teselas {

namespace {

// The popup's phases, kept in values["open"].
enum Phase { kGrow = 0, kSettle, kFirstDelay, kSecondDelay, kPutUpClose, kOpen, kSwell, kFade, kEnd };

bool phaseIs(const rt::Widget& w, Phase phase) { return rt::approxEqual(w.valueOr("open", 0), phase); }

void setScale(rt::Widget& w, double scale) { w.xscale = w.yscale = scale; }

void createAyuda(Game& game, rt::Widget& w) {
  setScale(w, 0);
  w.alpha = 0;
  w.value("open") = kGrow;
  w.value("txtalph") = 0;
  w.value("txtalpha") = 0;
  game.world.platform().playSound(sound::Burbuja.name, sound::Burbuja.priority, false);
  // Nivel is read once: a popup keeps its picture whatever the level becomes later.
  if (auto picture = game.levels.pictures().HintPicture(num(game.state.Nivel))) {
    w.sprite = picture->sprite;
    if (picture->frame) w.frame = *picture->frame;
    if (picture->stopAnimation) w.animSpeed = 0;
  }
}

// Grows the popup by 0.2 a step, more opaque as it grows, until it is 1.2 across; then the next phase.
void grow(rt::Widget& w, double& open, Phase next) {
  if (rt::approxLess(w.xscale, 1.2)) {
    setScale(w, w.xscale + 0.2);
    w.alpha += 0.2;
  } else {
    open = next;
  }
}

// Counts a delay up by 0.1 a step to 1; then the next phase.
void countUp(double& counter, double& open, Phase next) {
  if (rt::approxLess(counter, 1))
    counter += 0.1;
  else
    open = next;
}

// One step of the phase machine. Each test sees `open` as the tests before it left it, so a phase that
// ends hands over to the next one within the same step. Phase 5 has no test: the popup waits.
void stepAyuda(Game& game, rt::Widget& w) {
  double& open = w.value("open");
  if (phaseIs(w, kGrow)) grow(w, open, kSettle);
  if (phaseIs(w, kSettle)) {
    if (rt::approxGreater(w.xscale, 1))
      setScale(w, w.xscale - 0.1);
    else
      open = kFirstDelay;
  }
  if (phaseIs(w, kFirstDelay)) countUp(w.value("txtalph"), open, kSecondDelay);
  if (phaseIs(w, kSecondDelay)) countUp(w.value("txtalpha"), open, kPutUpClose);
  if (phaseIs(w, kPutUpClose)) {
    game.world.create(type::CerrarAyuda, w.x + 50, w.y - 90);
    open = kOpen;
  }
  if (phaseIs(w, kSwell)) grow(w, open, kFade);
  if (phaseIs(w, kFade)) {
    if (rt::approxGreater(w.alpha, 0)) {
      setScale(w, w.xscale - 0.2);
      w.alpha -= 0.2;
    } else {
      open = kEnd;
    }
  }
  if (phaseIs(w, kEnd)) {
    // Wakes every inactive widget of the screen, the hint button and placed (hidden) tiles alike.
    game.world.activateAll();
    game.world.destroy(w);
  }
}

// The picture about its origin at the real alpha (the canvas clamps above 1); nothing at scale 0 or below.
// With less motion asked for, the popup stands open at full size at once and is gone once told to close.
void drawAyuda(Game& game, rt::Widget& w) {
  if (game.world.platform().reducedMotion()) {
    if (!popupOpen(w)) return;
    rt::Widget still = w;
    setScale(still, 1);
    still.alpha = 1;
    game.world.drawSelf(still);
    return;
  }
  if (!rt::approxGreater(w.xscale, 0)) return;
  game.world.drawSelf(w);
}

void tapBiblia(Game& game, rt::Widget& w) {
  const rt::Rect view = game.world.view();
  msgBox(game, view.left + view.width / 2, view.top + view.height / 2 - 100);
  game.world.deactivate(w);
}

// Closes every popup, not only the one that put this button up.
void tapCerrarAyuda(Game& game, rt::Widget& w) {
  game.world.forEach(type::Ayuda, [](rt::Widget& popup) { popup.value("open") = kSwell; });
  game.world.destroy(w);
  game.world.destroyAll(type::CerrarAyuda);
  game.world.destroyAll(type::Mascara);
  game.world.activate(type::Biblia);
}

}  // namespace

bool popupOpen(const rt::Widget& popup) { return rt::approxLess(popup.valueOr("open", 0), kSwell); }

void msgBox(Game& game, double x, double y) {
  game.world.create(type::Mascara, 0, 0);
  game.world.create(type::Ayuda, x, y);
}

void registerHintTypes(Game& game) {
  rt::World& world = game.world;

  rt::WidgetType biblia{type::Biblia, "spr_Biblia"};
  biblia.tap = [&game](rt::Widget& w) { tapBiblia(game, w); };
  world.defineType(biblia);

  world.defineType({type::Mascara, "spr_Mascara", kMascaraDepth});

  rt::WidgetType ayuda{type::Ayuda, "", kAyudaDepth};
  ayuda.create = [&game](rt::Widget& w) { createAyuda(game, w); };
  ayuda.step = [&game](rt::Widget& w) { stepAyuda(game, w); };
  ayuda.draw = [&game](rt::Widget& w) { drawAyuda(game, w); };
  world.defineType(ayuda);

  rt::WidgetType cerrar{type::CerrarAyuda, "spr_CerrarAyuda", kCerrarAyudaDepth};
  cerrar.tap = [&game](rt::Widget& w) { tapCerrarAyuda(game, w); };
  world.defineType(cerrar);
}

}  // namespace teselas
