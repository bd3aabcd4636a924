#include "runtime/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {

// Runs a dispatch; a screen change or sweep it asks for waits until the outermost one ends.
class DispatchScope {
 public:
  explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
  ~DispatchScope() { --depth_; }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  int& depth_;
};

}  // namespace

World::World(Platform& platform, const AssetCatalog& assets, Size view)
    : platform_(platform), assets_(assets), view_(view) {}

void World::defineType(WidgetType type) {
  std::string name = type.name;
  types_[name] = std::move(type);
}

void World::defineScreen(Screen screen) {
  std::string name = screen.name;
  screens_[name] = std::move(screen);
}

const WidgetType* World::findType(std::string_view name) const {
  auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<const WidgetType*> World::types() const {
  std::vector<const WidgetType*> out;
  for (const auto& [name, type] : types_) out.push_back(&type);
  return out;
}

void World::unknown(const char* kind, std::string_view name) {
  // A name nothing defined is a programmer error: debug builds stop on it; release builds say so
  // once and carry on, the operation acting on nothing.
  if (reported_.insert(std::string(kind) + " " + std::string(name)).second)
    std::fprintf(stderr, "teselas: no %s named '%.*s'\n", kind, static_cast<int>(name.size()), name.data());
  assert(!"an operation names an undefined widget type or screen");
}

void World::enterScreen(std::string_view name) {
  auto it = screens_.find(std::string(name));
  if (it == screens_.end()) return unknown("screen", name);
  pending_ = nullptr;
  switchScreen(it->second);
}

void World::gotoScreen(std::string_view name) {
  auto it = screens_.find(std::string(name));
  if (it == screens_.end()) return unknown("screen", name);
  pending_ = &it->second;
  if (dispatchDepth_ == 0) endDispatch();
}

void World::endGame() {
  if (ended_) return;
  ended_ = true;
  if (observer_) observer_->gameEnded();
}

void World::switchScreen(const Screen& screen) {
  // Leaving discards every widget, hidden and inactive ones included.
  widgets_.clear();
  platform_.newScreenVisit();
  redraw_ = true;
  screen_ = &screen;
  ++visits_;
  {
    DispatchScope scope(dispatchDepth_);
    for (const Placement& p : screen.placements) create(p.type, p.x, p.y);
    if (screen.start) screen.start();
  }
  if (observer_) observer_->screenEntered(screen.name);
  endDispatch();
}

void World::endDispatch() {
  if (dispatchDepth_ > 0) return;
  std::erase_if(widgets_, [](const std::unique_ptr<Widget>& w) { return w->dead; });
  // A screen entered here may ask for another one in its own entry (an end marker does).
  while (pending_ && !ended_) {
    const Screen* next = pending_;
    pending_ = nullptr;
    switchScreen(*next);
  }
}

Widget& World::create(std::string_view typeName, double x, double y) {
  const WidgetType* type = findType(typeName);
  if (!type) {
    unknown("widget type", typeName);
    // Release builds go on with an inert widget.
    static const WidgetType inert = [] {
      WidgetType t;
      t.name = "?";
      return t;
    }();
    type = &inert;
  }
  auto widget = std::make_unique<Widget>();
  widget->id = nextId_++;
  widget->type = type;
  widget->x = x;
  widget->y = y;
  widget->sprite = type->sprite;
  Widget& ref = *widget;
  widgets_.push_back(std::move(widget));
  if (type->create) {
    DispatchScope scope(dispatchDepth_);
    type->create(ref);
  }
  endDispatch();
  return ref;
}

void World::destroy(Widget& widget) {
  widget.dead = true;
  endDispatch();
}

void World::destroyAll(std::string_view type) {
  forEach(type, [](Widget& w) { w.dead = true; });
  endDispatch();
}

void World::forEach(std::string_view type, const std::function<void(Widget&)>& fn) {
  if (!findType(type)) unknown("widget type", type);
  DispatchScope scope(dispatchDepth_);
  visit([&](Widget& w) {
    if (w.type->name == type) fn(w);
  });
}

template <class Fn>
void World::visit(Fn&& fn) {
  // Widgets created during the visit are not visited; destroyed ones are skipped.
  const size_t n = widgets_.size();
  for (size_t i = 0; i < n && i < widgets_.size(); ++i) {
    Widget& w = *widgets_[i];
    if (!w.dead) fn(w);
  }
}

void World::setSprite(std::string_view type, std::string_view sprite) {
  forEach(type, [&](Widget& w) { w.sprite = std::string(sprite); });
}
void World::setFrame(std::string_view type, double frame) {
  forEach(type, [&](Widget& w) { w.frame = frame; });
}
void World::setAnimSpeed(std::string_view type, double speed) {
  forEach(type, [&](Widget& w) { w.animSpeed = speed; });
}
void World::hide(std::string_view type) {
  forEach(type, [](Widget& w) { w.visible = false; });
}
void World::show(std::string_view type) {
  forEach(type, [](Widget& w) { w.visible = true; });
}
void World::activate(std::string_view type) {
  forEach(type, [](Widget& w) { w.active = true; });
}
void World::activateAll() {
  for (auto& w : widgets_)
    if (!w->dead) w->active = true;
}

int World::count(std::string_view type) const {
  return static_cast<int>(std::count_if(widgets_.begin(), widgets_.end(), [&](const std::unique_ptr<Widget>& w) {
    return !w->dead && w->type->name == type;
  }));
}

Widget* World::first(std::string_view type) {
  for (auto& w : widgets_)
    if (!w->dead && w->type->name == type) return w.get();
  return nullptr;
}

std::vector<Widget*> World::widgets() const {
  std::vector<Widget*> out;
  out.reserve(widgets_.size());
  for (auto& w : widgets_)
    if (!w->dead) out.push_back(w.get());
  return out;
}

int World::spriteFrames(const std::string& sprite) const {
  const SpriteInfo* info = assets_.sprite(sprite);
  return info ? info->frameCount() : 0;
}

Rect World::imageBox(const Widget& w) const {
  const SpriteInfo* info = w.sprite.empty() ? nullptr : assets_.sprite(w.sprite);
  if (!info) return {w.x, w.y, 0, 0};
  double left = w.x - info->originX * w.xscale;
  double top = w.y - info->originY * w.yscale;
  double width = info->width * w.xscale;
  double height = info->height * w.yscale;
  // A mirrored widget still has a box with positive extent.
  if (width < 0) {
    left += width;
    width = -width;
  }
  if (height < 0) {
    top += height;
    height = -height;
  }
  return {left, top, width, height};
}

void World::drawSprite(const SpriteDraw& d) {
  if (d.sprite.empty()) return;
  // Recorded only: the frame reaches the platform once it is known to differ from the last one.
  DrawnItem item;
  item.kind = DrawnItem::Kind::Sprite;
  item.name = std::string(d.sprite);
  item.frame = d.frame;
  item.x = d.x;
  item.y = d.y;
  item.xscale = d.xscale;
  item.yscale = d.yscale;
  item.alpha = d.alpha;
  item.rotation = d.rotation;
  item.color = d.blend;
  item.owner = drawingType_;
  drawing_.push_back(std::move(item));
}

void World::drawSelf(const Widget& w) {
  if (w.sprite.empty()) return;
  SpriteDraw d;
  d.sprite = w.sprite;
  int frames = spriteFrames(w.sprite);
  d.frame = frames > 0 ? static_cast<int>(std::floor(w.frame)) % frames : 0;
  if (d.frame < 0) d.frame += frames;
  d.x = w.x;
  d.y = w.y;
  d.xscale = w.xscale;
  d.yscale = w.yscale;
  d.rotation = w.rotation;
  d.blend = w.blend;
  d.alpha = w.alpha;
  drawSprite(d);
}

void World::drawText(std::string_view text, std::string_view font, Color color, double x, double y) {
  DrawnItem item;
  item.kind = DrawnItem::Kind::Text;
  item.name = std::string(text);
  item.font = std::string(font);
  item.x = x;
  item.y = y;
  item.color = color;
  item.owner = drawingType_;
  drawing_.push_back(std::move(item));
}

void World::deliverTap(Point p) {
  {
    DispatchScope scope(dispatchDepth_);
    // Every active and visible widget under the pointer, in creation order, each seeing what the last left.
    visit([&](Widget& w) {
      if (w.active && w.visible && w.type->tap && imageBox(w).contains(p)) w.type->tap(w);
    });
  }
  endDispatch();
}

void World::deliverKey(int code) {
  {
    DispatchScope scope(dispatchDepth_);
    visit([&](Widget& w) {
      if (w.active && w.type->key) w.type->key(w, code);
    });
  }
  endDispatch();
}

namespace {

template <class T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void put(std::string& out, const std::string& text) {
  put(out, text.size());
  out += text;
}

}  // namespace

void World::snapshot(std::string& out) const {
  out.clear();
  put(out, screen_);
  put(out, pending_);
  put(out, visits_);
  put(out, nextId_);
  put(out, backWaiting_);
  put(out, backWasDown_);
  put(out, ended_);
  for (const auto& w : widgets_) {
    put(out, w->id);
    put(out, w->type);
    put(out, w->x);
    put(out, w->y);
    put(out, w->sprite);
    put(out, w->frame);
    put(out, w->animSpeed);
    put(out, w->xscale);
    put(out, w->yscale);
    put(out, w->rotation);
    put(out, w->blend.r);
    put(out, w->blend.g);
    put(out, w->blend.b);
    put(out, w->alpha);
    put(out, w->visible);
    put(out, w->active);
    put(out, w->dead);
    put(out, w->values.size());
    for (const auto& [name, value] : w->values) {
      put(out, name);
      put(out, value);
    }
  }
  for (const auto& probe : stateProbes_) probe(out);
}

bool World::stirredOutside() {
  outsideNow_.clear();
  for (const auto& probe : wakeProbes_) probe(outsideNow_);
  if (outsideNow_ == outside_) return false;
  stirred_ = true;
  return true;
}

void World::skipStillFrames(long n) {
  if (!asleep_ || n <= 0) return;
  frames_ += n;
  framesSlept_ += n;
}

bool World::frame(const FrameInput& input) {
  if (ended_ || !screen_) return !ended_;
  const bool quiet = input.taps.empty() && input.backPresses == 0 && !input.backDown && !backWasDown_ &&
                     backWaiting_ == 0 && !pending_;
  if (asleep_ && quiet && !redraw_ && !stirred_ && !platform_.mustRedraw() && !stirredOutside()) {
    ++frames_;
    ++framesSlept_;
    return true;
  }
  asleep_ = false;
  stirred_ = false;
  const bool watch = sleepAllowed_ && quiet;
  if (watch) snapshot(before_);
  if (sleepAllowed_ && !wakeProbes_.empty()) {
    // What the frame starts from outside; a change seen later wakes it.
    outside_.clear();
    for (const auto& probe : wakeProbes_) probe(outside_);
  }
  const long visitsBefore = visits_;
  bool drew = false;
  ++frames_;
  for (Point p : input.taps) {
    if (ended_) break;
    if (std::any_of(presentations_.begin(), presentations_.end(), [p](Presentation* s) { return s->tap(p); })) continue;
    deliverTap(p);
  }
  // The Back key acts once per press, on the frame after the press began, however short it was; a
  // backend that reports only the held state makes a press when the key goes down. Two presses
  // in one frame act on this frame and the next, as two presses a frame apart would.
  backWaiting_ += input.backPresses > 0 ? input.backPresses : (input.backDown && !backWasDown_ ? 1 : 0);
  backWasDown_ = input.backDown;
  if (backWaiting_ > 0 && !ended_) {
    --backWaiting_;
    deliverKey(kBackKey);
  }

  if (!ended_) {
    {
      DispatchScope scope(dispatchDepth_);
      visit([](Widget& w) {
        if (w.active && w.type->step) w.type->step(w);
      });
    }
    endDispatch();
  }

  // Draw pass, back to front by type depth, creation order within a depth.
  drawing_.clear();
  if (!ended_) {
    DispatchScope scope(dispatchDepth_);
    std::vector<Widget*> order = widgets();
    std::stable_sort(order.begin(), order.end(),
                     [](const Widget* a, const Widget* b) { return a->type->depth > b->type->depth; });
    for (Widget* w : order) {
      if (w->dead || !w->active || !w->visible) continue;
      drawingType_ = w->type;
      if (w->type->draw)
        w->type->draw(*w);
      else
        drawSelf(*w);
    }
    drawingType_ = nullptr;
    for (const auto& overlay : overlays_) overlay();
  }
  // What is shown: the draw list as every presentation leaves it.
  const bool presented = !presentations_.empty();
  if (presented) {
    shown_ = drawing_;
    if (!ended_)
      for (Presentation* p : presentations_) p->present(shown_);
  }
  const std::vector<DrawnItem>& out = presented ? shown_ : drawing_;
  const std::vector<DrawnItem>& lastOut = presented ? lastShown_ : lastDrawn_;
  // A still screen is not drawn again: the picture on the output is already this frame.
  if (redraw_ || out != lastOut || platform_.mustRedraw()) {
    redraw_ = false;
    drew = true;
    ++framesDrawn_;
    platform_.beginFrame();
    if (screen_ && !screen_->backdrop.empty()) platform_.drawBackdrop(screen_->backdrop);
    for (const DrawnItem& item : out) {
      if (item.kind == DrawnItem::Kind::Text) {
        platform_.drawText({item.name, item.font, item.color, item.x, item.y});
        continue;
      }
      SpriteDraw d;
      d.sprite = item.name;
      d.frame = item.frame;
      d.x = item.x;
      d.y = item.y;
      d.xscale = item.xscale;
      d.yscale = item.yscale;
      d.rotation = item.rotation;
      d.blend = item.color;
      d.alpha = item.alpha;
      platform_.drawSprite(d);
    }
    platform_.endFrame();
  }
  lastDrawn_.swap(drawing_);
  if (presented) lastShown_.swap(shown_);
  endDispatch();

  // Animations advance after the frame is drawn.
  for (auto& w : widgets_) {
    if (w->animSpeed == 0 || w->sprite.empty()) continue;
    int frames = spriteFrames(w->sprite);
    if (frames <= 1) continue;
    w->frame = std::fmod(w->frame + w->animSpeed, frames);
    if (w->frame < 0) w->frame += frames;
  }
  if (!ended_)
    for (const auto& listener : frameListeners_) listener();
  if (watch && !drew && !stirred_ && !redraw_ && !ended_ && visits_ == visitsBefore) {
    snapshot(after_);
    asleep_ = after_ == before_;
  }
  stirred_ = false;
  return !ended_;
}

}  // namespace rt
