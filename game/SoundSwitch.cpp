/*
 * Keeps one on/off flag in step across the settings file, the platform's sound and the menu: the
 * constructor loads it, a tap flips and stores it, and the drawn picture and the screen reader's
 * button both read it.
 */
#include "game/SoundSwitch.h"

#include "screens/Words.h"

namespace teselas {

SoundSwitch::SoundSwitch(Game& game) : game_(game) {
  rt::IniFile& file = game_.world.platform().ini().open(kFile);
  // Any stored number but 0 means on; a missing key reads as 1.
  on_ = !rt::approxEqual(file.readNumber(kSection, kKey, 1), 0);
  if (!on_) game_.world.platform().setSoundOn(false);
}

bool SoundSwitch::shown() const { return game_.world.screenName() == screen::Menu; }

bool SoundSwitch::tap(rt::Point p) {
  if (!shown() || !kBox.contains(p)) return false;
  on_ = !on_;
  rt::Platform& platform = game_.world.platform();
  platform.setSoundOn(on_);
  platform.ini().open(kFile).writeNumber(kSection, kKey, on_ ? 1 : 0);
  // Said after the flip, so the words give the new state.
  platform.announce(game_.texts.get(on_ ? text::SaidSoundOn : text::SaidSoundOff));
  return true;
}

void SoundSwitch::present(std::vector<rt::DrawnItem>& items) {
  if (!shown()) return;
  rt::DrawnItem d;
  d.kind = rt::DrawnItem::Kind::Sprite;
  d.name = on_ ? "spr_Sonido" : "spr_SinSonido";
  // The box's centre: 404 + 64 / 2 = 436 across, 12 + 64 / 2 = 44 down.
  d.x = kBox.left + kBox.width / 2;
  d.y = kBox.top + kBox.height / 2;
  items.push_back(std::move(d));
}

std::optional<rt::AccessibleItem> SoundSwitch::accessibleItem() const {
  if (!shown()) return std::nullopt;
  rt::AccessibleItem item;
  item.role = rt::AccessibleItem::Role::Button;
  item.key = "sonido";
  item.label = game_.texts.get(text::SoundSwitch);
  item.box = kBox;
  item.pressed = on_;
  return item;
}

}  // namespace teselas
