/*
 * Registers the widget types that move the player between screens, plus the still pictures behind
 * and above them. Play and Back each look at the Room in the game's state to decide where to go,
 * so one widget type serves several screens. The handlers hold the game by reference, so it must
 * outlive the registered types.
 */
#include "screens/Navigation.h"

namespace teselas {

namespace {

// Backgrounds lie under everything else.
constexpr int kBackgroundDepth = 1000;
// Lower depths lie in front, so buttons and the title cover the backgrounds.
constexpr int kButtonDepth = -20;

}  // namespace

std::string storeLink(const BuildSettings& settings) {
  // storeHost is a bare host name, without scheme or slash.
  return "https://" + settings.storeHost + "/store/search?q=zorvanta";
}

void registerNavigationTypes(Game& game) {
  rt::World& world = game.world;

  rt::WidgetType jugar;
  jugar.name = type::Jugar;
  jugar.sprite = "spr_Jugar";
  jugar.depth = kButtonDepth;
  jugar.tap = [&game](rt::Widget&) {
    // One Room read, so one tap does at most one thing; the game screen's Play does nothing.
    const int room = whole(game.state.Room);
    if (room == room::Menu || room == room::Answer)
      game.world.gotoScreen(screen::Game);
    else if (room == room::Completion)
      game.world.platform().openUrl(storeLink(game.settings));
  };
  world.defineType(std::move(jugar));

  // It has no sprite and no draw handler, only a key handler.
  rt::WidgetType atras;
  atras.name = type::Atras;
  atras.key = [&game](rt::Widget&, int code) {
    if (code != rt::kBackKey) return;
    const int room = whole(game.state.Room);
    // Back leaves the game from the menu or the completion screen, and returns to the menu from
    // the other two.
    if (room == room::Menu || room == room::Completion)
      game.world.endGame();
    else if (room == room::Game || room == room::Answer)
      game.world.gotoScreen(screen::Menu);
  };
  world.defineType(std::move(atras));

  struct Decor {
    const char* type;
    const char* sprite;
    int depth;
  };
  constexpr Decor kDecor[] = {
      {"FondoJuego", "spr_Fondo1", kBackgroundDepth},     {"FondoMenu", "spr_Fondo2", kBackgroundDepth},
      {"FondoRespuesta", "spr_Fondo3", kBackgroundDepth}, {"FondoCompleto", "spr_Fondo4", kBackgroundDepth},
      {"TituloJuego", "spr_Titulo", kButtonDepth},
  };
  for (const Decor& d : kDecor) {
    rt::WidgetType type;
    type.name = d.type;
    type.sprite = d.sprite;
    type.depth = d.depth;
    world.defineType(std::move(type));
  }
}

}  // namespace teselas
