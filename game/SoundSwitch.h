#pragma once

#include <optional>

#include "runtime/World.h"
#include "state/Game.h"

namespace teselas {

// The sound switch in the menu's top right corner. Its state is kept in a settings file of its own,
// ajustes.ini beside niveles.ini, whose contents it never touches; off, the platform plays nothing
// while the events still report every sound, marked silent.
class SoundSwitch : public rt::Presentation {
 public:
  static constexpr const char* kFile = "ajustes.ini";
  static constexpr const char* kSection = "sonido";
  static constexpr const char* kKey = "activado";
  static constexpr rt::Rect kBox{404, 12, 64, 64};  // clear of every widget the menu places

  // Reads the stored state (on when nothing is stored) and tells the platform.
  explicit SoundSwitch(Game& game);

  // On the menu, a tap inside the box turns the sound on or off; no widget gets it.
  bool tap(rt::Point p) override;
  void present(std::vector<rt::DrawnItem>& items) override;
  // The switch as a screen reader offers it, on the menu only.
  std::optional<rt::AccessibleItem> accessibleItem() const;

 private:
  bool shown() const;

  Game& game_;
  bool on_ = true;
};

}  // namespace teselas
