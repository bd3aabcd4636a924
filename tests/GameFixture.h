#pragma once
// A real game on the headless backend: the repo's assets, a fresh save folder of its own, and every
// service call (sound, effect, address, advert, INI write) remembered in order by the runtime's
// recording layer, as the program reports them. Tests enter screens, tap widgets by type, run frames, hold Back, and
// read the game state and niveles.ini.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "game/GameWiring.h"
#include "runtime/Assets.h"
#include "runtime/DesktopAds.h"
#include "runtime/IniFileStore.h"
#include "runtime/Recording.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "state/Game.h"

namespace teselas::testing {

namespace fs = std::filesystem;

struct IniWrite {
  std::string file, section, key;
  double value = 0;
  bool operator==(const IniWrite&) const = default;
};

// The repo's assets, read once per test run: they never change while tests run.
inline const rt::AssetCatalog& realAssets() {
  static const rt::AssetCatalog catalog = rt::AssetCatalog::load(TESELAS_SOURCE_DIR "/assets");
  return catalog;
}

// Levels of a test's own, by number, each the whole text of its section ("[1]\ncount = 5\n..."), in
// place of the real table's: a test that needs a puzzle's letters states them, so that changing the
// game's content changes no test.
using Levels = std::map<int, std::string>;

// The real levels.ini with those sections in place of its own.
inline std::string levelsWith(const Levels& levels) {
  std::string out;
  std::istringstream in(*realAssets().text("levels.ini"));
  bool skipping = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("[")) {
      const std::string name = line.substr(1, line.find(']') - 1);
      const bool number = !name.empty() && std::isdigit(static_cast<unsigned char>(name[0]));
      auto it = number ? levels.find(std::stoi(name)) : levels.end();
      skipping = it != levels.end();
      if (skipping) out += it->second + "\n";
    }
    if (!skipping) out += line + "\n";
  }
  return out;
}

// Levels as the tests that name their letters know them.
namespace level {
inline const std::string kDavid =  // 1: D on tiles 3, 9 and 11
    "[1]\ncount = 5\nanswer = DAVID\nletters = K X D P Q V T A D I D Z\n"
    "descripcion = Un joven pastor con corona, un arpa, una honda y dos ovejas\npista = 1 Samuel 17\n";
inline const std::string kJonas =
    "[2]\ncount = 5\nanswer = JONAS\nletters = A W J N C G O X X S C L\n"
    "descripcion = Un hombre en el mar junto a una gran ballena\npista = Jonás 1–2\n";
inline const std::string kNoe =
    "[5]\ncount = 3\nanswer = NOE\nletters = A E O N P O T E B J G I\n"
    "descripcion = Un arca con animales, un arco iris y una paloma con una rama de olivo\npista = Génesis 6–9\n";
inline const std::string kIsaac =
    "[6]\ncount = 5\nanswer = ISAAC\nletters = W S Z I A O W Z A D C O\n"
    "descripcion = Un muchacho junto a un altar de piedras\npista = Génesis 22\n";
inline const std::string kMoises =
    "[4]\ncount = 6\nanswer = MOISES\nletters = M Q Z S I S N E Q D U O\n"
    "descripcion = Un anciano con un bastón entre las aguas\npista = Éxodo 3–14\n";
inline const std::string kDaniel =
    "[20]\ncount = 6\nanswer = DANIEL\nletters = B A X U L I R N G D E T\n"
    "descripcion = Un joven entre leones\npista = Daniel 6\n";
inline const std::string kEnd21 = "[21]\nend = yes\nblank = none\n";
inline const std::string kJose =  // 47, a board of four pictures
    "[47]\ncount = 4\nanswer = JOSE\nletters = S R E J X N G O J W O N\n"
    "descripcion = Cuatro dibujos: una túnica de colores; gavillas de trigo; un pozo; y las pirámides\n"
    "pista = Génesis 37\n";
}  // namespace level

// These levels in place of the real table's.
inline const Levels kKnownLevels = {{1, level::kDavid}, {2, level::kJonas},   {4, level::kMoises}, {5, level::kNoe},
                                    {6, level::kIsaac}, {20, level::kDaniel}, {21, level::kEnd21}, {47, level::kJose}};

// A copy of the real assets folder (links to its files) whose levels.ini has these levels, for tests
// that run the program itself; returns its path.
inline fs::path assetsWith(const fs::path& dir, const Levels& levels) {
  const fs::path real = TESELAS_SOURCE_DIR "/assets", out = dir / "assets";
  fs::create_directories(out);
  for (const fs::directory_entry& e : fs::directory_iterator(real))
    if (e.path().filename() != "levels.ini") fs::create_symlink(e.path(), out / e.path().filename());
  std::ofstream(out / "levels.ini", std::ios::binary) << levelsWith(levels);
  return out;
}

class TestGame {
 public:
  // save: the content of niveles.ini before the game starts; none for a new installation. levels:
  // sections of the test's own in place of the real table's. settings: the content of ajustes.ini,
  // the player's own settings.
  explicit TestGame(std::optional<std::string> save = std::nullopt, const Levels& levels = {},
                    std::optional<std::string> settings = std::nullopt)
      : ownAssets_(levels.empty() ? nullptr : std::make_unique<rt::AssetCatalog>(realAssets())),
        assets(ownAssets_ ? *ownAssets_ : realAssets()) {
    if (ownAssets_) ownAssets_->setText("levels.ini", levelsWith(levels));
    if (save) std::ofstream(saveFile(), std::ios::binary) << *save;
    if (settings) std::ofstream(saveDir.path() / "ajustes.ini", std::ios::binary) << *settings;
    wiring_ = std::make_unique<GameWiring>(world);
  }
  // The store over other save files than the folder's (storage that fails, or answers later).
  explicit TestGame(rt::SaveFiles& saveFiles) : assets(realAssets()), files(saveFiles) {
    wiring_ = std::make_unique<GameWiring>(world);
  }

  Game& game() { return wiring_->game(); }
  GameState& state() { return wiring_->game().state; }
  ProgressStore& store() { return wiring_->game().store; }

  // Goes to a screen the way a button does; applied at once, outside any handler.
  void enter(std::string_view screen) { world.gotoScreen(screen); }
  // The menu first (it deals the default letters), then the game screen.
  void play() {
    enter("room2");
    enter("room1");
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      rt::FrameInput in;
      platform.pollInput(in);
      world.frame(in);
    }
  }
  // A tap released at p, delivered in the frame that then runs.
  void tap(rt::Point p) {
    platform.queueTap(p);
    frames();
  }
  // Taps the first widget of the type at the centre of its image box; false when there is none.
  bool tap(std::string_view type) {
    rt::Widget* w = world.first(type);
    if (!w) return false;
    rt::Rect box = world.imageBox(*w);
    tap({box.left + box.width / 2, box.top + box.height / 2});
    return true;
  }
  // Holds the Back key for n frames, then lets it go.
  void holdBack(int n = 1) {
    platform.setBackDown(true);
    frames(n);
    platform.setBackDown(false);
  }

  fs::path saveFile() const { return saveDir.path() / "niveles.ini"; }
  // A key of section "niveles" as the next run of the game would read it from disk.
  std::optional<double> stored(std::string_view key) const {
    rt::IniFileStore fresh(saveDir.path());
    rt::IniFile& file = fresh.open("niveles.ini");
    if (!file.hasKey("niveles", key)) return std::nullopt;
    return file.readNumber("niveles", key, 0);
  }
  std::optional<std::string> storedText() const {
    std::ifstream in(saveFile(), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every number written to the store, in order.
  std::vector<IniWrite> writes() const {
    std::vector<IniWrite> out;
    for (const rt::PlatformEvent& e : events) {
      if (e.event != "ini_write") continue;
      IniWrite w;
      for (const auto& [key, value] : e.fields) {
        if (key == "file") w.file = std::get<std::string>(value);
        if (key == "section") w.section = std::get<std::string>(value);
        if (key == "key") w.key = std::get<std::string>(value);
        if (key == "value") w.value = std::get<double>(value);
      }
      out.push_back(w);
    }
    return out;
  }
  // The names of the events since the last clear, in order ("sound", "ini_write" ...).
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const rt::PlatformEvent& e : events) names.push_back(e.event);
    return names;
  }

  std::unique_ptr<rt::AssetCatalog> ownAssets_;

 public:
  const rt::AssetCatalog& assets;
  TempDir saveDir;
  rt::IniFileStore files{saveDir.path()};
  rt::DesktopAds ads;
  rt::HeadlessPlatform platform{assets, files, ads, GameWiring::profile().view};
  std::vector<rt::PlatformEvent> events;
  rt::RecordingPlatform recording{platform, [this](const rt::PlatformEvent& e) { events.push_back(e); }};
  rt::World world{recording, assets, GameWiring::profile().view};

 private:
  std::unique_ptr<GameWiring> wiring_;
};

// "tap X Y" at the middle of the tappable box of the first visible widget of the type on the game's
// screen now, so that a script taps what it means wherever the layout puts it.
inline std::string tapLine(TestGame& g, std::string_view type) {
  for (rt::Widget* w : g.world.widgets())
    if (w->is(type) && w->visible) {
      const rt::Rect box = g.world.imageBox(*w);
      return "tap " + std::to_string(static_cast<long>(std::lround(box.left + box.width / 2))) + " " +
             std::to_string(static_cast<long>(std::lround(box.top + box.height / 2))) + "\n";
    }
  throw std::logic_error("no visible " + std::string(type) + " on " + g.world.screenName());
}

// The script lines a player taps to spell the level on the game screen: for each letter of its
// answer the first tile showing it that is not used yet.
inline std::string spellLines(TestGame& g) {
  const GameState& s = g.state();
  std::vector<bool> used(kTiles + 1);
  std::string lines;
  for (char c : str(s.Palabra)) {
    int k = 1;
    while (k <= kTiles && (used[k] || str(s.Letra[k]) != std::string(1, c))) ++k;
    if (k > kTiles) throw std::logic_error("the answer cannot be spelled");
    used[k] = true;
    lines += tapLine(g, "L" + std::to_string(k));
  }
  return lines;
}

}  // namespace teselas::testing
