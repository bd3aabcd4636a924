#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SaveFiles.h"
#include "runtime/Types.h"

namespace rt {

// One image frame to draw, in view pixels. The sprite's origin sits at (x, y).
struct SpriteDraw {
  std::string_view sprite;
  int frame = 0;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1, rotation = 0;
  Color blend{255, 255, 255};
  double alpha = 1;
};

// Text centred on x with its first line's top at y, opaque, wrapped at kTextWrap view pixels.
struct TextDraw {
  std::string_view text;
  std::string_view font;
  Color color;
  double x = 0, y = 0;
};
inline constexpr double kTextWrap = 460;

// One thing on the screen a screen reader can find: a button (activated by a tap at its box's centre),
// a picture or a line of text, with its label and its box in view pixels.
struct AccessibleItem {
  enum class Role { Button, Image, Text };
  Role role = Role::Button;
  std::string key;  // stays the same while the thing stays on screen, so a backend can keep its focus
  std::string label;
  Rect box;
  std::optional<bool> pressed;  // a switch's state (sound on or off); none for a plain button
  bool operator==(const AccessibleItem&) const = default;
};

// The current screen as a screen reader reads it: a title and the items in reading order.
struct AccessibleScreen {
  std::string title;
  std::vector<AccessibleItem> items;
  bool operator==(const AccessibleScreen&) const = default;
};

// What the player did since the last frame. A backend fills every field on each poll.
struct FrameInput {
  std::vector<Point> taps;  // taps released, in view pixels, in order
  bool backDown = false;    // a Back key (Escape, the phone's or browser's Back) is held now
  int backPresses = 0;      // Back presses begun since the last poll, released since or not
  // Other keys pressed since the last poll, in order, each once however long it is held: a
  // character as its UTF-8 text ("a", "Ñ", "é", "?"), any other key by its SDL name ("Backspace",
  // "Return", "Space", "F1"). The app turns them into taps.
  std::vector<std::string> keys;
  bool quit = false;  // the window was closed
};

// How the saves of a file stand, for telling the player.
struct SaveStatus {
  bool failing = false;  // the last save did not reach lasting storage
  SaveProblem problem = SaveProblem::Other;  // why, while failing
  bool temporary = false;  // what is saved goes when the browser window closes
};

// A number store in INI form; one per file name.
class IniFile {
 public:
  virtual ~IniFile() = default;
  virtual bool hasKey(std::string_view section, std::string_view key) = 0;
  virtual double readNumber(std::string_view section, std::string_view key, double fallback) = 0;
  virtual void writeNumber(std::string_view section, std::string_view key, double value) = 0;
  // Writes between beginBatch and commitBatch reach storage together, as one replacement of the
  // file. A store without batches may leave both as they are; each write then stands alone.
  virtual void beginBatch() {}
  virtual void commitBatch() {}
  // Whether the last write outside a batch, or the last batch, reached lasting storage.
  virtual bool lastSaved() const { return true; }
  // Calls done once the last save (the last write outside a batch, or the last batch) is over, with
  // whether it reached lasting storage: at once when it is over, later on storage that answers later.
  virtual void whenSaved(std::function<void(bool saved)> done) { done(lastSaved()); }
  virtual SaveStatus saveStatus() const { return {}; }
  // Why the stored values could not be read, or "" when they could (or nothing was stored). A file
  // that could not be read is never written over: its values stay on storage for a later run.
  virtual std::string readProblem() const { return {}; }
};

// The writes made while one of these lives reach storage as one replacement of the file.
class IniBatch {
 public:
  explicit IniBatch(IniFile& file) : file_(file) { file_.beginBatch(); }
  ~IniBatch() { file_.commitBatch(); }
  IniBatch(const IniBatch&) = delete;
  IniBatch& operator=(const IniBatch&) = delete;

 private:
  IniFile& file_;
};

class IniStore {
 public:
  virtual ~IniStore() = default;
  // Opens (or creates on first write) the file of that name in the save folder.
  virtual IniFile& open(std::string_view fileName) = 0;
};

// The advertising service: calls are fire-and-forget.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void start(const std::string& appId) = 0;
  virtual void loadInterstitial() = 0;
  virtual void showInterstitial() = 0;
  virtual double bannerWidth() = 0;
  virtual double bannerHeight() = 0;
  virtual void addBanner(const std::string& unitId, int type, double x, double y) = 0;
};

// Everything the runtime needs from the device. A backend implements it; game code never sees SDL.
class Platform {
 public:
  virtual ~Platform() = default;

  // Display size in display pixels (the window's drawable size).
  virtual Size displaySize() const = 0;

  // Drawing of one frame.
  virtual void beginFrame() = 0;
  virtual void drawSprite(const SpriteDraw& draw) = 0;
  virtual void drawText(const TextDraw& draw) = 0;
  virtual void endFrame() = 0;
  // A new screen visit starts: rasterised images of the last one may be dropped.
  virtual void newScreenVisit() = 0;
  // An image a coming screen will draw: a backend may rasterise it ahead, off the frame, or ignore this.
  virtual void prepareImage(std::string_view /*sprite*/, int /*frame*/) {}
  // The screen's background, drawn before the frame's items over the whole output: around the view
  // it goes on mirrored at every edge, so no band is ever black. A backend whose output is the view
  // alone may ignore it.
  virtual void drawBackdrop(std::string_view sprite) { (void)sprite; }
  // Writes the last finished frame as PNG; false if it could not.
  virtual bool writeScreenshot(const std::string& file) = 0;
  // A frame whose draw list is the last one's is not drawn. A backend returns true while what it last
  // presented is no longer right: an effect of its own still moving, or the output resized, exposed or lost.
  virtual bool mustRedraw() { return false; }

  // Input gathered since the last call.
  virtual void pollInput(FrameInput& input) = 0;

  // Services.
  virtual void playSound(std::string_view name, int priority, bool loop) = 0;
  // The player's sound switch: while off nothing is heard, what is playing stops, and playSound
  // and playCue play nothing.
  virtual void setSoundOn(bool on) { (void)on; }
  // A short sound of the game's own answer to the player that the rules do not play (a right
  // answer's chime): heard as the others are, but no event of the rules.
  virtual void playCue(std::string_view name) { playSound(name, 0, false); }
  // A short buzz of a phone, where the device has one and allows it; nothing elsewhere.
  virtual void vibrate(int milliseconds) { (void)milliseconds; }
  // A short puff in front of every widget that ends by itself.
  virtual void smoke(double x, double y, double size, Color color) = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual IniStore& ini() = 0;
  virtual AdService& ads() = 0;

  // Assistive technology. The game sends the screen whenever it changes and short texts to speak;
  // a backend with a screen reader mirrors the screen and says the texts politely; others ignore them.
  virtual void describeScreen(const AccessibleScreen& screen) { (void)screen; }
  virtual void announce(std::string_view text) { (void)text; }
  // The player asked for less motion: decorative animations are drawn at their end state. The rules
  // and their step counts do not change; a backend that cannot tell answers false.
  virtual bool reducedMotion() const { return false; }

  // The player has progress worth keeping: a backend whose storage may be cleared to make room (a
  // browser's) asks for it to be kept; others ignore it.
  virtual void askToKeepSaves() {}
};

}  // namespace rt
