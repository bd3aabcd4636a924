#include "state/ProgressStore.h"

#include <cmath>

namespace teselas {

namespace {

constexpr const char* kFile = "niveles.ini";
constexpr const char* kSection = "niveles";
constexpr const char* kLevelKey = "actual";
constexpr const char* kCoinsKey = "monedas";
constexpr double kFirstLevel = 1;
constexpr double kStartCoins = 100;

// The key's number in the file, rounded to a whole one; when it is not there, the start value, which
// writeBack also writes to the file.
double loadNumber(rt::IniFile& file, const char* key, double start, bool writeBack) {
  if (file.hasKey(kSection, key)) return std::round(file.readNumber(kSection, key, start));
  if (writeBack) file.writeNumber(kSection, key, start);
  return start;
}

}  // namespace

void ProgressStore::LoadLevel(GameState& state, bool writeBack) {
  state.Nivel = loadNumber(ini_.open(kFile), kLevelKey, kFirstLevel, writeBack);
}

void ProgressStore::LoadCoins(GameState& state) { state.Monedas = loadNumber(ini_.open(kFile), kCoinsKey, kStartCoins, true); }

void ProgressStore::SaveProgress(const GameState& state) {
  rt::IniFile& file = ini_.open(kFile);
  // One save is one replacement of the file: it holds the old pair or the new one, never a mix.
  rt::IniBatch batch(file);
  file.writeNumber(kSection, kLevelKey, num(state.Nivel));
  file.writeNumber(kSection, kCoinsKey, num(state.Monedas));
}

rt::SaveStatus ProgressStore::saveStatus() { return ini_.open(kFile).saveStatus(); }

}  // namespace teselas
