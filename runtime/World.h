#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Assets.h"
#include "runtime/Platform.h"
#include "runtime/Widget.h"

namespace rt {

// A widget placed on a screen: created afresh, in placement order, on every entry.
struct Placement {
  std::string type;
  double x = 0, y = 0;
};

struct Screen {
  std::string name;
  std::vector<Placement> placements;
  std::function<void()> start;  // runs after every placed widget's create handler
  std::string backdrop;         // the image that fills the output around the view; empty for none
};

// What the last frame drew, in order (for state dumps and tests).
struct DrawnItem {
  enum class Kind { Sprite, Text } kind = Kind::Sprite;
  std::string name;  // sprite name or text
  std::string font;
  int frame = 0;
  double x = 0, y = 0, xscale = 1, yscale = 1, alpha = 1, rotation = 0;
  Color color;
  const WidgetType* owner = nullptr;  // the type of the widget whose draw made it; null for none
  bool operator==(const DrawnItem&) const = default;
};

// What the game shows and takes beyond its rules (a letter flying to its slot, a sound switch): it
// sees a tap before the widgets do, and each frame's draw list before it is shown, which it may change
// and add to. The rules, and lastDrawn(), never see any of it.
class Presentation {
 public:
  virtual ~Presentation() = default;
  // True takes the tap: no widget gets it.
  virtual bool tap(Point p) {
    (void)p;
    return false;
  }
  // Once a frame, after the draw pass: the items as the widgets drew them, to be shown as left here.
  virtual void present(std::vector<DrawnItem>& items) { (void)items; }
};

class WorldObserver {
 public:
  virtual ~WorldObserver() = default;
  virtual void screenEntered(const std::string& name) = 0;
  virtual void gameEnded() = 0;
};

// The screens, the widgets of the current one, and the frame loop. Knows nothing of the game's rules.
class World {
 public:
  // view: the size every screen is laid out in, in view pixels.
  World(Platform& platform, const AssetCatalog& assets, Size view);
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Platform& platform() { return platform_; }
  const AssetCatalog& assets() const { return assets_; }
  void setObserver(WorldObserver* observer) { observer_ = observer; }
  // Presentations see taps and frames in the order they were added; each must outlive the world's frames.
  void addPresentation(Presentation* presentation) { presentations_.push_back(presentation); }

  // Definitions, before the first screen is entered.
  void defineType(WidgetType type);
  void defineScreen(Screen screen);
  const WidgetType* findType(std::string_view name) const;
  std::vector<const WidgetType*> types() const;

  // Screens. gotoScreen is applied when the running dispatch ends; enterScreen at once (start-up only).
  void enterScreen(std::string_view name);
  void gotoScreen(std::string_view name);
  const std::string& screenName() const { return screen_ ? screen_->name : noScreen_; }
  // Counts screen entries, so a second visit of the same screen can be told from the first.
  long screenVisits() const { return visits_; }
  void endGame();
  bool ended() const { return ended_; }

  // Widgets. create runs the type's create handler before it returns.
  Widget& create(std::string_view type, double x, double y);
  void destroy(Widget& widget);
  void destroyAll(std::string_view type);
  void deactivate(Widget& widget) { widget.active = false; }

  // Type-wide operations: every living widget of the type on this screen; none when none exists.
  void forEach(std::string_view type, const std::function<void(Widget&)>& fn);
  void setSprite(std::string_view type, std::string_view sprite);
  void setFrame(std::string_view type, double frame);
  void setAnimSpeed(std::string_view type, double speed);
  void hide(std::string_view type);
  void show(std::string_view type);
  void activate(std::string_view type);  // inactive widgets of the type become active
  void activateAll();                    // every inactive widget becomes active (hidden ones stay hidden)
  int count(std::string_view type) const;
  Widget* first(std::string_view type);
  // Every living widget in creation order.
  std::vector<Widget*> widgets() const;

  // The view in view pixels and the display in display pixels.
  Rect view() const { return {0, 0, view_.w, view_.h}; }
  Size displaySize() const { return platform_.displaySize(); }

  // Drawing helpers for draw handlers.
  void drawSelf(const Widget& widget);
  void drawSprite(const SpriteDraw& draw);
  void drawText(std::string_view text, std::string_view font, Color color, double x, double y);

  // The tappable image box of a widget, in view pixels; empty when it has no image.
  Rect imageBox(const Widget& widget) const;

  // One frame: input, steps, draws. A frame that would draw exactly what the last one drew is not
  // drawn or presented (it still counts as run). Returns false once the game has ended.
  bool frame(const FrameInput& input);
  // The next frame is drawn even if its draw list is unchanged (a sound started, the output changed).
  void redrawNext() { redraw_ = true; }
  long framesRun() const { return frames_; }

  // Asleep when still: once a frame without input changed nothing (no widget, no value the game
  // reports through its state probe, no event, nothing drawn), every following frame without input
  // would do exactly the same nothing, so it is only counted. Input, a redraw the backend asks for, or
  // stir() wakes it. Off until allowSleep(true). State probes append the game's own values (its
  // variables, what it draws above the widgets); wake probes tell what may change between frames
  // from outside (a save that finished in the background), looked at even while asleep.
  void allowSleep(bool on) { sleepAllowed_ = on; }
  void addStateProbe(std::function<void(std::string&)> probe) { stateProbes_.push_back(std::move(probe)); }
  void addWakeProbe(std::function<void(std::string&)> probe) { wakeProbes_.push_back(std::move(probe)); }
  // Whether a wake probe says something changed since the last frame run (asleep, the next frame runs).
  bool stirredOutside();
  bool asleep() const { return asleep_; }
  // Something outside the widgets happened this frame (an event was written): not still.
  void stir() { stirred_ = true; }
  // Counts frames that sleeping skipped at once (a backend that waited for input), as frames run.
  void skipStillFrames(long n);
  long framesSlept() const { return framesSlept_; }
  // Runs at the end of every frame, once it is drawn (the game tells a screen reader what changed).
  void addFrameListener(std::function<void()> listener) { frameListeners_.push_back(std::move(listener)); }
  // Draws in every frame's draw pass after every widget, so above them (presentation the rules never see).
  void addOverlay(std::function<void()> draw) { overlays_.push_back(std::move(draw)); }
  long framesDrawn() const { return framesDrawn_; }
  const std::vector<DrawnItem>& lastDrawn() const { return lastDrawn_; }
  // What the last frame showed: lastDrawn() as the presentations left it.
  const std::vector<DrawnItem>& lastShown() const { return presentations_.empty() ? lastDrawn_ : lastShown_; }

 private:
  // Calls fn on every living widget that existed when the visit began, in creation order.
  template <class Fn>
  void visit(Fn&& fn);
  void deliverTap(Point p);
  void deliverKey(int code);
  void endDispatch();  // sweeps the dead and applies a pending screen change
  void switchScreen(const Screen& screen);
  int spriteFrames(const std::string& sprite) const;
  // Reports a type or screen name that nothing defined (asserts in debug builds).
  void unknown(const char* kind, std::string_view name);
  // Everything a frame's steps and draws read or change, as bytes, for telling a still frame.
  void snapshot(std::string& out) const;

  Platform& platform_;
  const AssetCatalog& assets_;
  Size view_;
  WorldObserver* observer_ = nullptr;
  std::unordered_map<std::string, WidgetType> types_;
  std::unordered_map<std::string, Screen> screens_;
  const Screen* screen_ = nullptr;
  const Screen* pending_ = nullptr;
  std::string noScreen_;
  std::vector<std::unique_ptr<Widget>> widgets_;
  std::uint64_t nextId_ = 1;
  int dispatchDepth_ = 0;
  bool ended_ = false;
  bool backWasDown_ = false;
  int backWaiting_ = 0;  // Back presses still to act, one a frame
  long frames_ = 0, framesDrawn_ = 0;
  bool redraw_ = true;
  long visits_ = 0;
  std::vector<std::function<void()>> frameListeners_;
  std::vector<std::function<void()>> overlays_;
  std::vector<DrawnItem> drawing_, lastDrawn_, shown_, lastShown_;
  std::vector<Presentation*> presentations_;
  const WidgetType* drawingType_ = nullptr;  // the widget type whose draw handler runs
  std::set<std::string> reported_;           // unknown names already reported
  bool sleepAllowed_ = false, asleep_ = false, stirred_ = false;
  long framesSlept_ = 0;
  std::vector<std::function<void(std::string&)>> stateProbes_, wakeProbes_;
  std::string before_, after_, outside_, outsideNow_;  // snapshots, reused
};

}  // namespace rt
