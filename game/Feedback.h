#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/World.h"
#include "state/Game.h"

namespace teselas {

// The game's answers to what the player does, drawn over the rules' own picture and never read by
// them: a placed letter flies from its tile to its slot (and back when the slot gives it back), a full
// wrong row shakes with a soft sound and a buzz, a right answer chimes and throws confetti over the
// answer screen while "+100" flies to the coin counter. With less motion asked for, only the sounds
// and the buzz are left: every movement is at its end.
class Feedback : public rt::Presentation, public RuleListener {
 public:
  static constexpr int kFlightFrames = 7;        // about 0.12 s at 60 frames a second
  static constexpr int kShakeFrames = 24;        // 0.4 s
  static constexpr int kCelebrationFrames = 72;  // 1.2 s
  static constexpr int kPaidFlightFrames = 48;   // "+100" reaches the counter in 0.8 s
  static constexpr int kBuzzMilliseconds = 120;
  static constexpr double kShakeReach = 12;  // view pixels either side

  explicit Feedback(Game& game);

  void letterPlaced(int tile, int slot) override;
  void letterReturned(int slot, int tile) override;
  void rowRight() override;
  void rowWrong() override;
  void present(std::vector<rt::DrawnItem>& items) override;

 private:
  struct Flight {
    int tile = 0, slot = 0;
    bool toSlot = true;
    std::string sprite;
    rt::Point from, to;
    int age = 0;
  };

  // The letter of the tile flies to the slot (toSlot) or from it back to the tile.
  void fly(int tile, int slot, bool toSlot);
  void newVisit();
  void flights(std::vector<rt::DrawnItem>& items);
  void shake(std::vector<rt::DrawnItem>& items);
  void celebrate(std::vector<rt::DrawnItem>& items);

  Game& game_;
  std::array<const rt::WidgetType*, kTiles + 1> tileTypes_{};  // by tile number, so items are told apart cheaply
  std::array<const rt::WidgetType*, kSlots + 1> slotTypes_{};
  long visit_ = -1;
  std::vector<Flight> flights_;
  int shakeAge_ = -1;                  // -1: no row shaking
  std::optional<double> coinsBefore_;  // told a right row; the celebration starts on the next screen
  int celebrationAge_ = -1;
  std::optional<std::string> paidText_;  // "+100", looked up as the celebration starts; none when nothing was paid
};

}  // namespace teselas
