#include "game/GameWiring.h"

#include "ads/AdHooks.h"
#include "game/AssetCheck.h"
#include "hint/HintTypes.h"
#include "puzzle/LevelTable.h"
#include "puzzle/PuzzleTypes.h"
#include "screens/Captions.h"
#include "screens/Navigation.h"
#include "screens/SaveNotice.h"
#include "screens/ScreenReader.h"
#include "screens/Screens.h"
#include "screens/Words.h"

namespace teselas {

namespace {

// The level table comes with the assets, wherever the platform keeps them.
LevelTable loadLevels(const rt::AssetCatalog& assets) {
  const std::filesystem::path file = assets.folder() / "levels.ini";
  const std::string* text = assets.text("levels.ini");
  if (!text) throw rt::AssetError("missing " + file.string());
  return LevelTable::parse(*text, file);
}

rt::Texts loadTexts(const rt::AssetCatalog& assets) {
  const std::filesystem::path file = assets.folder() / "texts.ini";
  const std::string* text = assets.text("texts.ini");
  if (!text) throw rt::AssetError("missing " + file.string());
  rt::Texts texts = rt::Texts::parse(*text, file);
  if (const std::string missing = texts.missing(text::all); !missing.empty()) throw rt::AssetError(missing);
  return texts;
}

}  // namespace

BuildSettings GameWiring::defaultSettings() { return {TESELAS_STORE_HOST, TESELAS_AD_APP_ID, TESELAS_AD_BANNER_ID}; }

// Every screen is laid out for a 480 x 800 portrait view.
rt::GameProfile GameWiring::profile() { return {"Teselas", "teselas", {480, 800}, "spr_Icono", "spr_Humo"}; }

GameWiring::GameWiring(rt::World& world, BuildSettings settings)
    : levels_(std::make_unique<LevelTable>(loadLevels(world.assets()))),
      texts_(std::make_unique<rt::Texts>(loadTexts(world.assets()))),
      game_(std::make_unique<Game>(world, *levels_, *texts_, std::move(settings))) {
  Game& game = *game_;
  registerPuzzleTypes(game);
  registerHintTypes(game);
  registerCaptionTypes(game);
  registerNavigationTypes(game);
  registerAdHooks(game);
  defineScreens(game);
  checkAssets(world, *levels_);

  reader_ = std::make_unique<ScreenReader>(game);
  saveNotice_ = std::make_unique<SaveNotice>(game);
  world.addOverlay([this] { saveNotice_->draw(); });
  world.addFrameListener([this] {
    const std::string news = saveNotice_->frameEnded();
    reader_->frameEnded(news, saveNotice_->item());
  });
}

GameWiring::~GameWiring() = default;

void GameWiring::start() { game_->world.enterScreen(screen::Menu); }

}  // namespace teselas
