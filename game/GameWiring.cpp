#include "game/GameWiring.h"

#include <type_traits>

#include "ads/AdHooks.h"
#include "game/AssetCheck.h"
#include "game/Feedback.h"
#include "game/SoundSwitch.h"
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

template <class T>
void put(std::string& out, const std::optional<T>& v) {
  out += v ? '1' : '0';
  if constexpr (std::is_same_v<T, std::string>) {
    if (v) {
      const size_t n = v->size();
      out.append(reinterpret_cast<const char*>(&n), sizeof n);
      out += *v;
    }
  } else {
    if (v) out.append(reinterpret_cast<const char*>(&*v), sizeof *v);
  }
}

template <class T, size_t N>
void put(std::string& out, const std::array<std::optional<T>, N>& values) {
  for (const auto& v : values) put(out, v);
}

// Every shared variable, for the world to tell a frame that changed nothing (a new variable goes here).
void appendState(const GameState& s, std::string& out) {
  put(out, s.Nivel);
  put(out, s.Monedas);
  put(out, s.Palabra);
  put(out, s.NumeroDeLetras);
  put(out, s.Letra);
  put(out, s.Ocupado);
  put(out, s.PonerLetraEnContenedor);
  put(out, s.ContenedorContieneLetra);
  put(out, s.LetraEnContenedor);
  put(out, s.Room);
}

// parsed: the file's text as the backend parsed it already, checked here all the same.
std::unique_ptr<rt::Texts> loadTexts(const rt::AssetCatalog& assets, std::unique_ptr<rt::Texts> parsed) {
  const std::filesystem::path file = assets.folder() / "texts.ini";
  const std::string* text = assets.text("texts.ini");
  if (!text) throw rt::AssetError("missing " + file.string());
  if (!parsed) parsed = std::make_unique<rt::Texts>(rt::Texts::parse(*text, file));
  if (const std::string missing = parsed->missing(text::all); !missing.empty()) throw rt::AssetError(missing);
  return parsed;
}

}  // namespace

BuildSettings GameWiring::defaultSettings() { return {TESELAS_STORE_HOST, TESELAS_AD_APP_ID, TESELAS_AD_BANNER_ID}; }

// Every screen is laid out for a 480 x 800 portrait view.
rt::GameProfile GameWiring::profile() { return {"Teselas", "teselas", {480, 800}, "spr_Icono", "spr_Humo"}; }

GameWiring::GameWiring(rt::World& world, BuildSettings settings, std::unique_ptr<rt::Texts> texts)
    : levels_(std::make_unique<LevelTable>(loadLevels(world.assets()))),
      texts_(loadTexts(world.assets(), std::move(texts))),
      game_(std::make_unique<Game>(world, *levels_, *texts_, std::move(settings))) {
  Game& game = *game_;
  registerPuzzleTypes(game);
  registerHintTypes(game);
  registerCaptionTypes(game);
  registerNavigationTypes(game);
  registerAdHooks(game);
  defineScreens(game);
  checkAssets(world, *levels_);

  // What the player sees and hears beyond the rules: the feedback hears the rules, the switch is on the menu.
  feedback_ = std::make_unique<Feedback>(game);
  game.listener = feedback_.get();
  soundSwitch_ = std::make_unique<SoundSwitch>(game);
  world.addPresentation(feedback_.get());
  world.addPresentation(soundSwitch_.get());

  reader_ = std::make_unique<ScreenReader>(game);
  reader_->addItem([this] { return soundSwitch_->accessibleItem(); });
  saveNotice_ = std::make_unique<SaveNotice>(game);
  reader_->addItem([this] { return saveNotice_->item(); });
  world.addOverlay([this] { saveNotice_->draw(); });
  // The notice's news of the frame first, so that the reader says it and finds the notice as it is now.
  world.addFrameListener([this] { reader_->frameEnded(saveNotice_->frameEnded()); });
  world.addStateProbe([&state = game.state](std::string& out) { appendState(state, out); });
  world.addStateProbe([this](std::string& out) { saveNotice_->appendState(out); });
  // A browser's save ends between frames, and its outcome is shown and said.
  world.addWakeProbe([&game](std::string& out) {
    const rt::SaveStatus s = game.store.saveStatus();
    out += s.failing ? 'f' : '-';
    out += s.temporary ? 't' : '-';
    out += static_cast<char>('0' + static_cast<int>(s.problem));
  });
}

GameWiring::~GameWiring() = default;

void GameWiring::start() { game_->world.enterScreen(screen::Menu); }

}  // namespace teselas
