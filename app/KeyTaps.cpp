#include "app/KeyTaps.h"

#include <utility>

#include "hint/HintTypes.h"
#include "puzzle/PuzzleTypes.h"
#include "screens/Navigation.h"

namespace teselas {

namespace {

// Keys by name: SDL's names, the browser's where they differ, and the characters that are no letter.
constexpr std::pair<std::string_view, KeyTaps::Action> kNamed[] = {
    {"Backspace", KeyTaps::Action::LastSlot},
    {"Return", KeyTaps::Action::Play},
    {"Enter", KeyTaps::Action::Play},
    {"Keypad Enter", KeyTaps::Action::Play},
    {"Space", KeyTaps::Action::Play},
    {" ", KeyTaps::Action::Play},
    {"F1", KeyTaps::Action::Hint},
    {"?", KeyTaps::Action::Hint},
    {"Escape", KeyTaps::Action::Back},
    {"AC Back", KeyTaps::Action::Back},
    {"BrowserBack", KeyTaps::Action::Back},
};

// Letters beyond A to Z, in UTF-8, and the capital each counts as.
constexpr std::pair<std::string_view, std::string_view> kOtherLetters[] = {
    {"ñ", "Ñ"}, {"Ñ", "Ñ"}, {"á", "A"}, {"Á", "A"}, {"é", "E"}, {"É", "E"}, {"í", "I"},
    {"Í", "I"}, {"ó", "O"}, {"Ó", "O"}, {"ú", "U"}, {"Ú", "U"}, {"ü", "U"}, {"Ü", "U"},
};

}  // namespace

KeyTaps::Key KeyTaps::read(std::string_view name) {
  for (const auto& [n, action] : kNamed)
    if (name == n) return {action, {}};
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return {Action::Letter, std::string(1, static_cast<char>(c - 'a' + 'A'))};
    if (c >= 'A' && c <= 'Z') return {Action::Letter, std::string(1, c)};
  }
  for (const auto& [n, capital] : kOtherLetters)
    if (name == n) return {Action::Letter, std::string(capital)};
  return {};
}

std::optional<rt::Point> KeyTaps::centreOf(std::string_view type) const {
  for (const rt::Widget* w : world_.widgets()) {
    if (!w->is(type) || !w->visible || !w->active) continue;
    const rt::Rect box = world_.imageBox(*w);
    return rt::Point{box.left + box.width / 2, box.top + box.height / 2};
  }
  return std::nullopt;
}

std::optional<rt::Point> KeyTaps::tapFor(std::string_view name) const {
  const Key key = read(name);
  const bool gameScreen = world_.screenName() == screen::Game;
  switch (key.action) {
    case Action::Letter:
      // The lowest-numbered tile in the pool that shows the letter.
      if (gameScreen)
        for (int k = 1; k <= kTiles; ++k)
          if (str(state_.Letra[k]) == key.letter)
            if (auto at = centreOf(tileType(k))) return at;
      return std::nullopt;
    case Action::LastSlot:
      // The rightmost slot that shows a letter gives it back.
      if (gameScreen)
        for (int i = kSlots; i >= 1; --i)
          if (slotFilled(state_, i)) return centreOf(slotType(i));
      return std::nullopt;
    case Action::Play:
      return gameScreen ? std::nullopt : centreOf(type::Jugar);
    case Action::Hint:
      return gameScreen ? centreOf(type::Biblia) : std::nullopt;
    case Action::None:
    case Action::Back:
      break;
  }
  return std::nullopt;
}

}  // namespace teselas
