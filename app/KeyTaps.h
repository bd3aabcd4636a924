#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/World.h"
#include "state/GameState.h"

namespace teselas {

// Keyboard play: a key press becomes the tap a player would make, at the centre of the widget the
// key names on the current screen. No rule of play sees a key; the tap does all a tap there does.
class KeyTaps {
 public:
  enum class Action { None, Letter, LastSlot, Play, Hint, Back };
  struct Key {
    Action action = Action::None;
    std::string letter;  // of a Letter: a capital "A" to "Z", or "Ñ"
  };

  // What a key stands for, by the name a backend reports or a script gives. Lower case counts as its
  // capital and an accented vowel as the plain one: the answers carry no accents.
  static Key read(std::string_view name);

  KeyTaps(const rt::World& world, const GameState& state) : world_(world), state_(state) {}

  // Where a press of the key taps on the current screen; nothing when the key names no visible,
  // active widget there. Back is no tap: the caller gives it to the Back key.
  std::optional<rt::Point> tapFor(std::string_view name) const;

 private:
  // The centre of the first visible, active widget of the type.
  std::optional<rt::Point> centreOf(std::string_view type) const;

  const rt::World& world_;
  const GameState& state_;
};

}  // namespace teselas
