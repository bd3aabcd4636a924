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

}  // namespace

void ProgressStore::LoadLevel(GameState& state, bool writeBack) {
  rt::IniFile& file = ini_.open(kFile);
  if (file.hasKey(kSection, kLevelKey)) {
    state.Nivel = std::round(file.readNumber(kSection, kLevelKey, kFirstLevel));
    return;
  }
  state.Nivel = kFirstLevel;
  if (writeBack) file.writeNumber(kSection, kLevelKey, kFirstLevel);
}

void ProgressStore::LoadCoins(GameState& state) {
  rt::IniFile& file = ini_.open(kFile);
  if (file.hasKey(kSection, kCoinsKey)) {
    state.Monedas = std::round(file.readNumber(kSection, kCoinsKey, kStartCoins));
    return;
  }
  state.Monedas = kStartCoins;
  file.writeNumber(kSection, kCoinsKey, kStartCoins);
}

void ProgressStore::SaveProgress(const GameState& state) {
  rt::IniFile& file = ini_.open(kFile);
  // One save is one replacement of the file: it holds the old pair or the new one, never a mix.
  rt::IniBatch batch(file);
  file.writeNumber(kSection, kLevelKey, num(state.Nivel));
  file.writeNumber(kSection, kCoinsKey, num(state.Monedas));
}

rt::SaveStatus ProgressStore::saveStatus() { return ini_.open(kFile).saveStatus(); }

}  // namespace teselas
