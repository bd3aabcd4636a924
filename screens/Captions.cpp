#include "screens/Captions.h"

#include <cmath>

#include "runtime/Number.h"

namespace teselas {

namespace {

constexpr rt::Color kWhite{255, 255, 255};
constexpr rt::Color kYellow{255, 255, 0};

// Captions and counters stand above the backgrounds and the pictures, below the hint popup.
constexpr int kTextDepth = -10;

struct Caption {
  const char* type;
  const char* text;
  const char* font;
  rt::Color color;
};

constexpr Caption kCaptions[] = {
    {type::Titulo, "NIVEL", font::Carter, kWhite},
    {type::Titulo_Desbloqueado, "PERFECTO!!!", font::Nevis3, kWhite},
    {type::Subtitulo_Desbloqueado, "Respuesta Correcta", font::Nevis, kWhite},
    {type::TituloCompleto, "Muy Bien", font::Nevis2, kYellow},
    {type::Subtitulo1Completo, "Haz Completado", font::Nevis, kWhite},
    {type::Subtitulo2Completo, "Todos los Niveles", font::Nevis, kWhite},
    {type::Subtitulo3Completo, "Mas Juegos", font::Nevis, kYellow},
    {type::Subtitulo4Completo, "Pronto Mas Niveles", font::Nevis, kWhite},
};

}  // namespace

std::string wholeNumber(double value) {
  if (!std::isfinite(value)) return "0";
  // Plain digits for any finite double, so a huge stored level cannot overflow an integer.
  std::string text = rt::writeDouble(std::round(value), true);
  return text == "-0" ? "0" : text;
}

void registerCaptionTypes(Game& game) {
  rt::World& world = game.world;
  for (const Caption& c : kCaptions) {
    rt::WidgetType type;
    type.name = c.type;
    type.depth = kTextDepth;
    // A caption draws its text only, whatever image its type may carry.
    type.draw = [&world, c](rt::Widget& self) { world.drawText(c.text, c.font, c.color, self.x, self.y); };
    world.defineType(std::move(type));
  }

  // Level counter: loads the level (writing 1 back on a new installation) and shows it.
  rt::WidgetType nivel;
  nivel.name = type::Nivel;
  nivel.sprite = "spr_Nivel";
  nivel.depth = kTextDepth;
  nivel.create = [&game](rt::Widget&) { game.store.LoadLevel(game.state, true); };
  nivel.draw = [&game](rt::Widget& self) {
    game.world.drawSelf(self);
    game.world.drawText(wholeNumber(num(game.state.Nivel)), font::Nevis2, {189, 183, 73}, self.x - 5, self.y - 80);
  };
  world.defineType(std::move(nivel));

  // Level display of the game screen: shows the level the puzzle setup loaded.
  rt::WidgetType nivelRoom;
  nivelRoom.name = type::Nivel_Room;
  nivelRoom.sprite = "spr_NivelRoom";
  nivelRoom.depth = kTextDepth;
  nivelRoom.draw = [&game](rt::Widget& self) {
    game.world.drawSelf(self);
    game.world.drawText(wholeNumber(num(game.state.Nivel)), font::NevisChica, {25, 55, 93}, self.x + 5, self.y - 10);
  };
  world.defineType(std::move(nivelRoom));

  // Coin counter: loads the coins (writing 100 back on a new installation) and shows them.
  rt::WidgetType monedas;
  monedas.name = type::Monedas;
  monedas.sprite = "spr_Monedas";
  monedas.depth = kTextDepth;
  monedas.create = [&game](rt::Widget&) { game.store.LoadCoins(game.state); };
  monedas.draw = [&game](rt::Widget& self) {
    game.world.drawSelf(self);
    game.world.drawText(wholeNumber(num(game.state.Monedas)), font::NevisChica, kWhite, self.x + 50, self.y - 10);
  };
  world.defineType(std::move(monedas));
}

}  // namespace teselas
