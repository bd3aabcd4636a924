#include "screens/ScreenReader.h"

#include "puzzle/LevelTable.h"
#include "puzzle/PuzzleTypes.h"
#include "screens/Captions.h"
#include "screens/ScreenDescription.h"
#include "screens/Spoken.h"

namespace teselas {

namespace {

constexpr double kClosingPhase = 6;  // a popup's phase once its close button was tapped

std::string coins(double n) { return wholeNumber(n) + (rt::approxEqual(n, 1) ? " moneda." : " monedas."); }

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
  seen.room = num(s.Room);
  seen.nivel = num(s.Nivel);
  seen.monedas = num(s.Monedas);
  for (const rt::Widget* w : game_.world.widgets()) {
    if (w->is("Ayuda") && rt::approxLess(w->valueOr("open", 0), kClosingPhase)) ++seen.openHints;
    if (const int i = typeNumber(*w, "Contenedor", kSlots))
      seen.slots[i] = rt::approxEqual(num(s.PonerLetraEnContenedor[i]), 1) ? str(s.LetraEnContenedor[i]) : "";
  }
  return seen;
}

std::string ScreenReader::entered(const Seen& now) const {
  const GameState& s = game_.state;
  const std::string nivel = "Nivel " + wholeNumber(now.nivel) + ".";
  if (rt::approxEqual(now.room, 1)) return "Teselas. " + nivel + " " + coins(now.monedas);
  if (rt::approxEqual(now.room, 2)) {
    const double n = num(s.NumeroDeLetras);
    if (n < 2 || n > kSlots) return nivel;
    return nivel + " " + countInWordsCapitalised(n) + " letras.";
  }
  if (rt::approxEqual(now.room, 3)) {
    std::string word;
    for (const auto& slot : now.slots)
      if (slot) word += *slot;
    std::string text = "¡Correcto! " + word + ".";
    // What the solve paid: the coins now against those of the frame before.
    const double paid = last_ ? now.monedas - last_->monedas : 0;
    if (paid > 0)
      append(text, countInWordsCapitalised(paid) + (rt::approxEqual(paid, 1) ? " moneda más." : " monedas más."));
    return text;
  }
  if (rt::approxEqual(now.room, 4)) return "¡Muy bien! Has completado todos los niveles. Pronto más niveles.";
  return "";
}

std::string ScreenReader::changed(const Seen& before, const Seen& now) const {
  std::string text;
  for (int i = 1; i <= kSlots; ++i) {
    const auto &was = before.slots[i], &is = now.slots[i];
    if (!was || !is || *was == *is) continue;
    if (!was->empty()) append(text, "Letra " + *was + " devuelta.");
    if (!is->empty()) append(text, "Letra " + *is + " en la casilla " + std::to_string(i) + ".");
  }
  if (rt::approxEqual(now.room, 2) && rowFull(now.slots) && !rowFull(before.slots)) append(text, "Fila llena.");
  if (!rt::approxEqual(now.nivel, before.nivel)) append(text, "Nivel " + wholeNumber(now.nivel) + ".");
  if (!rt::approxEqual(now.monedas, before.monedas)) append(text, coins(now.monedas));
  if (now.openHints > before.openHints) {
    const LevelEntry* level = game_.levels.find(now.nivel);
    append(text, level && !level->hint.empty() ? "Pista: " + spokenHint(level->hint) + "." : "Pista.");
  } else if (now.openHints == 0 && before.openHints > 0) {
    append(text, "Pista cerrada.");
  }
  return text;
}

void ScreenReader::frameEnded(std::string_view alsoSay, std::optional<rt::AccessibleItem> alsoShow) {
  rt::Platform& platform = game_.world.platform();
  rt::AccessibleScreen screen = describeScreen(game_);
  if (alsoShow) screen.items.push_back(std::move(*alsoShow));
  if (screen != described_) {
    platform.describeScreen(screen);
    described_ = std::move(screen);
  }

  const Seen now = look();
  std::string text = !last_ || last_->visit != now.visit ? entered(now) : changed(*last_, now);
  append(text, std::string(alsoSay));
  if (!text.empty()) platform.announce(text);
  last_ = now;
}

}  // namespace teselas
