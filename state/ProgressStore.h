#pragma once

#include "runtime/Platform.h"
#include "state/GameState.h"

namespace teselas {

// The level and coins kept between runs: niveles.ini, section "niveles", keys "actual" and "monedas".
class ProgressStore {
 public:
  explicit ProgressStore(rt::IniStore& ini) : ini_(ini) {}

  void LoadLevel(GameState& state, bool writeBack);
  void LoadCoins(GameState& state);
  void SaveProgress(const GameState& state);
  // How the saves stand, for telling the player; reads nothing and writes nothing.
  rt::SaveStatus saveStatus();

 private:
  rt::IniStore& ini_;
};

}  // namespace teselas
