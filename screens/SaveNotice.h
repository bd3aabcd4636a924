#pragma once

#include <array>
#include <optional>
#include <string>

#include "runtime/Platform.h"
#include "state/Game.h"

namespace teselas {

// Tells the player how saving goes, on every screen: while saves fail, a notice at the foot of the
// view says that progress could not be saved and why, until a save succeeds; in a window whose
// storage goes with it, a notice says so once, for a few seconds. Each is said to a screen reader as
// it appears. After the first solve of a run, asks the device to keep the saves. It only looks; the
// rules never see it.
class SaveNotice {
 public:
  explicit SaveNotice(Game& game);

  // In the draw pass, above every widget.
  void draw();
  // After each frame: what to say of saving now ("" for nothing), to be said with the frame's news.
  std::string frameEnded();
  // The notice as a screen reader finds it, after everything else on the screen, while it is shown.
  std::optional<rt::AccessibleItem> item() const;
  // Its own state, for the world to tell a frame that changed nothing.
  void appendState(std::string& out) const;

 private:
  Game& game_;
  const rt::Rect view_;  // the view every screen is laid out in
  const rt::Rect band_;  // where the notice is drawn: across the foot of the view
  // The notices' texts, looked up once rather than after every frame.
  std::array<std::string, 4> failed_;  // by rt::SaveProblem
  std::string savedAgain_, temporary_;
  std::string shown_;     // the notice drawn now, "" for none
  bool failing_ = false;  // a save is known to have failed, and none succeeded since
  bool toldTemporary_ = false;
  int temporaryFrames_ = 0;  // left to show the private-window notice
  bool askedToKeep_ = false;
};

}  // namespace teselas
