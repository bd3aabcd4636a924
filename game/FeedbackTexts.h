#pragma once
// Every text the game's own feedback shows or says, beside the rules' texts, in one place.

namespace teselas::feedback_text {

inline constexpr const char* SoundSwitch = "Sonido";  // the menu's switch, read with its state
inline constexpr const char* SoundOn = "Sonido activado.";
inline constexpr const char* SoundOff = "Sonido desactivado.";
inline constexpr const char* PaidPrefix = "+";  // before the coins a right answer paid: "+100"

}  // namespace teselas::feedback_text
