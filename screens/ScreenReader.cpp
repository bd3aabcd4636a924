/*
 * Turns the difference between two frames into at most one announcement. frameEnded sends the
 * screen's description if it differs from the last one sent, takes a snapshot with look, and has
 * entered or changed put it into words, depending on whether the screen visit is a new one. The
 * previous snapshot, last_, is replaced only at the very end, because both ways of wording the
 * news need the old one.
 */
#include "screens/ScreenReader.h"

#include "hint/HintTypes.h"
#include "puzzle/LevelTable.h"
#include "puzzle/PuzzleTypes.h"
#include "screens/Captions.h"
#include "screens/ScreenDescription.h"
#include "screens/Spoken.h"
#include "screens/Words.h"

namespace teselas {

namespace {

// Places without a widget are skipped, and a row with no slots at all is not full. Slots holding
// "S", "O", "L" are full; "S", "", "L" are not.
bool rowFull(const std::array<std::optional<std::string>, kSlots + 1>& slots) {
  int shown = 0;
  for (const auto& slot : slots) {
    if (!slot) continue;
    if (slot->empty()) return false;
    ++shown;
  }
  return shown > 0;
}

void append(std::string& text, const std::string& sentence) {
  if (sentence.empty()) return;
  if (!text.empty()) text += ' ';
  text += sentence;
}

}  // namespace

ScreenReader::Seen ScreenReader::look() const {
  const GameState& s = game_.state;
  Seen seen;
  seen.visit = game_.world.screenVisits();
  seen.room = whole(s.Room);
  seen.nivel = num(s.Nivel);
  seen.monedas = num(s.Monedas);
  for (const rt::Widget* w : game_.world.widgets()) {
    if (w->is(type::Ayuda) && popupOpen(*w)) ++seen.openHints;
    // Zero means no slot, so slots[0] stays unset. An unset place has no widget on the screen,
    // while "" is a slot waiting for a letter; changed relies on the difference.
    if (const int i = slotNumber(*w))
      seen.slots[i] = slotFilled(s, i) ? str(s.LetraEnContenedor[i]) : "";
  }
  return seen;
}

std::string ScreenReader::coins(double n) const {
  return game_.texts.count(text::SaidCoins, n, {{"n", wholeNumber(n)}});
}

std::string ScreenReader::entered(const Seen& now) const {
  const GameState& s = game_.state;
  const rt::Texts& t = game_.texts;
  const std::string nivel = t.get(text::SaidLevel, {{"n", wholeNumber(now.nivel)}});
  if (now.room == room::Menu)
    return t.get(text::SaidMenu, {{"level", wholeNumber(now.nivel)}, {"coins", coins(now.monedas)}});
  if (now.room == room::Game) {
    const double n = num(s.NumeroDeLetras);
    // Outside 2 to kSlots letters there is no row to describe, so only the level is said.
    if (n < 2 || n > kSlots) return nivel;
    std::string said = nivel + " " + t.count(text::SaidLetters, n, {{"count", countInWordsCapitalised(n, t)}});
    // The picture is the puzzle's clue: said as the level opens, so no one has to hunt for it.
    if (const LevelEntry* level = game_.levels.find(now.nivel); level && !level->description.empty())
      append(said, t.get(text::SaidPicture, {{"description", level->description}}));
    return said;
  }
  if (now.room == room::Answer) {
    // Joined in slot order, the letters spell the solved word.
    std::string word;
    for (const auto& slot : now.slots)
      if (slot) word += *slot;
    std::string said = t.get(text::SaidCorrect, {{"word", word}});
    // What the solve paid: the coins now against those of the frame before.
    const double paid = last_ ? now.monedas - last_->monedas : 0;
    // With 40 coins the frame before and 43 now, paid is 3. On the first frame, or when the total
    // did not grow, nothing is added.
    if (paid > 0) append(said, t.count(text::SaidPaid, paid, {{"count", countInWordsCapitalised(paid, t)}}));
    return said;
  }
  if (now.room == room::Completion) return t.get(text::SaidCompletion);
  return "";
}

std::string ScreenReader::changed(const Seen& before, const Seen& now) const {
  const rt::Texts& t = game_.texts;
  std::string said;
  for (int i = 1; i <= kSlots; ++i) {
    const auto &was = before.slots[i], &is = now.slots[i];
    // Compared only where the slot had a widget in both frames. A letter replaced within one frame
    // gives two sentences: the old one given back, then the new one placed.
    if (!was || !is || *was == *is) continue;
    if (!was->empty()) append(said, t.get(text::SaidGivenBack, {{"letter", *was}}));
    if (!is->empty()) append(said, t.get(text::SaidPlaced, {{"letter", *is}, {"i", std::to_string(i)}}));
  }
  // A right row leaves the screen at once, so a full row still here is not the word.
  if (now.room == room::Game && rowFull(now.slots) && !rowFull(before.slots)) {
    append(said, t.get(text::SaidRowFull));
    append(said, t.get(text::SaidNotTheWord));
  }
  if (!rt::approxEqual(now.nivel, before.nivel)) append(said, t.get(text::SaidLevel, {{"n", wholeNumber(now.nivel)}}));
  if (!rt::approxEqual(now.monedas, before.monedas)) append(said, coins(now.monedas));
  // Going from two open hints to one says nothing; the closing is told when the last one goes.
  if (now.openHints > before.openHints) {
    const LevelEntry* level = game_.levels.find(now.nivel);
    append(said, level && !level->hint.empty() ? t.get(text::SaidHint, {{"hint", spokenHint(level->hint, game_)}})
                                               : t.get(text::SaidHintBlank));
  } else if (now.openHints == 0 && before.openHints > 0) {
    append(said, t.get(text::SaidHintClosed));
  }
  return said;
}

void ScreenReader::frameEnded(std::string_view alsoSay) {
  rt::Platform& platform = game_.world.platform();
  rt::AccessibleScreen screen = describeScreen(game_);
  // Added before the comparison below, so that an extra item appearing, changing or going also
  // sends the description again.
  for (const auto& extra : extra_)
    if (std::optional<rt::AccessibleItem> item = extra()) screen.items.push_back(std::move(*item));
  // described_ starts unset, which differs from every screen, so the first frame sends its
  // description.
  if (screen != described_) {
    platform.describeScreen(screen);
    described_ = std::move(screen);
  }

  const Seen now = look();
  // The visit number is compared rather than the room, so entering the same room again, as with
  // the next level, is told as an entry.
  std::string text = !last_ || last_->visit != now.visit ? entered(now) : changed(*last_, now);
  append(text, std::string(alsoSay));
  if (!text.empty()) platform.announce(text);
  last_ = now;
}

}  // namespace teselas
