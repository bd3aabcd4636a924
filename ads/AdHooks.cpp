#include "ads/AdHooks.h"

namespace teselas {

namespace {

// Display pixels, not view pixels, and unrounded: an odd width difference gives a half pixel.
void addBanner(Game& game, rt::Widget& w) {
  const double bannerWidth = game.ads.bannerWidth();
  const double bannerHeight = game.ads.bannerHeight();
  const rt::Size display = game.world.displaySize();
  w.value("posx") = display.w / 2 - bannerWidth / 2;
  w.value("posy") = display.h - bannerHeight;
  game.ads.addBanner(game.settings.adBannerUnit, kBannerType, w.value("posx"), w.value("posy"));
}

}  // namespace

void registerAdHooks(Game& game) {
  rt::World& world = game.world;

  rt::WidgetType start{type::Control_Ini};
  start.create = [&game](rt::Widget&) { game.ads.start(game.settings.adAppId); };
  world.defineType(start);

  rt::WidgetType load{type::Cargar_Inter};
  load.create = [&game](rt::Widget&) { game.ads.loadInterstitial(); };
  world.defineType(load);

  // Asks on every visit; whether anything was loaded is the service's business.
  rt::WidgetType show{type::Crear_Inter};
  show.create = [&game](rt::Widget&) { game.ads.showInterstitial(); };
  world.defineType(show);

  rt::WidgetType banner{type::Agregar_Banner};
  banner.create = [&game](rt::Widget& w) { addBanner(game, w); };
  world.defineType(banner);
}

}  // namespace teselas
