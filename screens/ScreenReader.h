#pragma once

#include <array>
#include <functional>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Platform.h"
#include "state/Game.h"

namespace teselas {

// Keeps a screen reader in step with the game: after every frame it sends the screen's description
// when it changed, and one short text saying what happened (the screen entered, a letter placed or
// given back, the counters, the hint opened or closed). It only looks; the rules never see it.
class ScreenReader {
 public:
  explicit ScreenReader(Game& game) : game_(game) {}

  // alsoSay: more news of the frame, said after the reader's own in the same announcement.
  void frameEnded(std::string_view alsoSay = {});
  // One more thing on the screen that is no widget (the sound switch, the save notice), asked for
  // after every frame: read after the widgets and the items added before it, while it is there.
  void addItem(std::function<std::optional<rt::AccessibleItem>()> item) { extra_.push_back(std::move(item)); }

 private:
  // What the announcements are made from, as it stood after a frame.
  struct Seen {
    long visit = 0;
    int room = 0;
    double nivel = 0, monedas = 0;
    // Per slot with a widget on the screen: its letter, or "" while empty.
    std::array<std::optional<std::string>, kSlots + 1> slots;
    int openHints = 0;  // popups not yet told to close
  };

  Seen look() const;
  std::string entered(const Seen& now) const;
  std::string coins(double n) const;
  std::string changed(const Seen& before, const Seen& now) const;

  Game& game_;
  std::optional<Seen> last_;
  std::optional<rt::AccessibleScreen> described_;
  std::vector<std::function<std::optional<rt::AccessibleItem>()>> extra_;
};

}  // namespace teselas
