// Keyboard play and quick presses: which widget each key taps on each screen, keys and quick Back
// presses from real SDL events through the program's frame loop, and a level typed in a real window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "DummyWindow.h"
#include "GameFixture.h"
#include "app/App.h"
#include "app/KeyTaps.h"
#include "puzzle/PuzzleTypes.h"

extern char** environ;

namespace teselas::testing {
namespace {

using Json = nlohmann::json;

std::vector<Json> jsonLines(const fs::path& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(Json::parse(line));
  return lines;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Level 1 is DAVID; its tiles are K X D P Q V T A D I D Z.
TEST(KeyTaps, EachKeyTapsTheWidgetItNamesOnItsScreen) {
  enum class Setup { Menu, Game, GameDAPlaced, GameWithEnye, HintOpen, Answer, Completion };
  struct Case {
    Setup setup;
    const char* key;
    const char* widget;  // the type whose centre is tapped; "" for no tap
  } cases[] = {
      {Setup::Menu, "Return", "Jugar"}, {Setup::Menu, "Space", "Jugar"},
      {Setup::Menu, "Enter", "Jugar"},  {Setup::Menu, "d", ""},
      {Setup::Menu, "Backspace", ""},   {Setup::Menu, "F1", ""},
      {Setup::Menu, "Escape", ""},  // Back is a key, not a tap
      {Setup::Game, "d", "L3"},     // the lowest of the three D tiles
      {Setup::Game, "D", "L3"},         {Setup::Game, "a", "L8"},
      {Setup::Game, "Á", "L8"},         {Setup::Game, "í", "L10"},
      {Setup::Game, "z", "L12"},        {Setup::Game, "m", ""},          // no tile shows it
      {Setup::Game, "ñ", ""},           {Setup::Game, "Backspace", ""},  // the row is empty
      {Setup::Game, "F1", "Biblia"},    {Setup::Game, "?", "Biblia"},
      {Setup::Game, "Return", ""},      {Setup::Game, "Space", ""},
      {Setup::GameDAPlaced, "d", "L9"},  // L3 is in the row
      {Setup::GameDAPlaced, "a", ""},   {Setup::GameDAPlaced, "Backspace", "Contenedor2"},
      {Setup::GameWithEnye, "ñ", "L5"}, {Setup::GameWithEnye, "Ñ", "L5"},
      {Setup::GameWithEnye, "n", ""},   {Setup::HintOpen, "F1", ""},  // the hint button sleeps while its popup is open
      {Setup::HintOpen, "d", "L3"},     {Setup::Answer, "Return", "Jugar"},
      {Setup::Answer, "Backspace", ""}, {Setup::Answer, "d", ""},
      {Setup::Answer, "?", ""},         {Setup::Completion, "Space", "Jugar"},
      {Setup::Completion, "F1", ""},    {Setup::Completion, "a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "setup " << int(c.setup) << ", key " << c.key);
    TestGame t(c.setup == Setup::Completion ? "[niveles]\nactual = 21\n" : "[niveles]\nactual = 1\n", kKnownLevels);
    t.enter("room2");
    if (c.setup != Setup::Menu) t.enter("room1");
    if (c.setup == Setup::GameDAPlaced || c.setup == Setup::Answer) {
      ASSERT_TRUE(t.tap("L3"));
      ASSERT_TRUE(t.tap("L8"));
    }
    if (c.setup == Setup::Answer) {
      for (const char* tile : {"L6", "L10", "L9"}) ASSERT_TRUE(t.tap(tile));
    }
    if (c.setup == Setup::GameWithEnye) t.state().Letra[5] = "Ñ";
    if (c.setup == Setup::HintOpen) {
      ASSERT_TRUE(t.tap("Biblia"));
      t.frames(30);
    }
    const std::optional<rt::Point> at = KeyTaps(t.world, t.state()).tapFor(c.key);
    if (std::string_view(c.widget).empty()) {
      EXPECT_FALSE(at) << "tapped " << at->x << ", " << at->y << " on " << t.world.screenName();
      continue;
    }
    ASSERT_TRUE(at);
    const rt::Widget* w = t.world.first(c.widget);
    ASSERT_NE(w, nullptr);
    const rt::Rect box = t.world.imageBox(*w);
    EXPECT_EQ(at->x, box.left + box.width / 2);
    EXPECT_EQ(at->y, box.top + box.height / 2);
  }
}

TEST(KeyTaps, NamesThatAreNoLetterAndTheBackKeys) {
  using Action = KeyTaps::Action;
  struct Case {
    const char* name;
    Action action;
    const char* letter;
  } cases[] = {
      {"Ü", Action::Letter, "U"},    {"é", Action::Letter, "E"}, {"Escape", Action::Back, ""},
      {"AC Back", Action::Back, ""}, {"ç", Action::None, ""},    {"1", Action::None, ""},
      {"dd", Action::None, ""},      {"F2", Action::None, ""},   {"", Action::None, ""},
  };
  for (const Case& c : cases) {
    const KeyTaps::Key key = KeyTaps::read(c.name);
    EXPECT_EQ(key.action, c.action) << c.name;
    EXPECT_EQ(key.letter, c.letter) << c.name;
  }
}

// The program's frame loop over the desktop backend, on SDL's dummy video driver, fed with SDL events
// pushed into the queue as a player's would arrive; the run is recorded, then replayed headless.
struct DesktopRun : ::testing::Test {
  DesktopRun() { useDummyWindow(); }
  Options options(const std::string& name) const {
    Options o;
    // The levels these tests spell, whatever the game's own table holds.
    o.assetsDir = assetsWith(dir.path() / (name + "-assets"), kKnownLevels).string();
    o.saveDir = (dir.path() / (name + "-save")).string();
    o.eventsFile = (dir.path() / (name + ".json")).string();
    return o;
  }
  static void key(SDL_Keycode sym) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = sym;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
      SDL_PushEvent(&e);
    }
  }
  static void text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  // A finger let go at a view pixel: the window is the view's shape, so its fractions are the view's.
  static void finger(rt::Point p) {
    SDL_Event e{};
    e.type = SDL_FINGERUP;
    e.tfinger.x = static_cast<float>(p.x / 480);
    e.tfinger.y = static_cast<float>(p.y / 800);
    SDL_PushEvent(&e);
  }
  static void frames(App& app, int n) {
    for (int i = 0; i < n; ++i) app.frame();
  }
  // The menu's first frames, then Play by its key: level 1 is on the screen and takes input.
  static void play(App& app) {
    frames(app, 2);
    key(SDLK_RETURN);
    frames(app, 2);
  }

  TempDir dir;
};

TEST_F(DesktopRun, KeysAndQuickPressesOfOneFrameEachActOnAFrameOfTheirOwn) {
  Options window = options("window");
  window.recordFile = (dir.path() / "run.txt").string();
  {
    App app(window, TESELAS_BINARY);
    play(app);
    text("dAví");  // five letters typed between two frames, the accent dropped
    text("d");
    frames(app, 6);
    key(SDLK_RETURN);  // on to level 2, JONAS
    frames(app, 2);
    finger({50, 698});  // two taps between two frames: the O, then the J
    finger({202, 622});
    frames(app, 3);
    key(SDLK_ESCAPE);  // two quick presses between two frames: the menu, then the end
    key(SDLK_ESCAPE);
    frames(app, 3);
    EXPECT_EQ(app.finish(), 0);
  }
  const std::vector<Json> events = jsonLines(window.eventsFile);
  std::vector<std::string> screens;
  std::vector<Json> puffs;
  long end = -1, menuAgain = -1;
  for (const Json& e : events) {
    if (e["event"] == "screen") screens.push_back(e["name"]);
    if (e["event"] == "screen" && e["name"] == "room2") menuAgain = e["frame"];
    if (e["event"] == "effect") puffs.push_back({e["frame"], e["x"], e["y"]});
    if (e["event"] == "end") end = e["frame"];
  }
  EXPECT_EQ(screens, (std::vector<std::string>{"room2", "room1", "room3", "room1", "room2"}));
  // One tile a frame, in the order typed and tapped; the second D finds the tile the first left.
  const std::vector<Json> expected = {{5, 202, 622}, {6, 126, 698}, {7, 430, 622}, {8, 278, 698},
                                      {9, 202, 698}, {13, 50, 698}, {14, 202, 622}};
  EXPECT_EQ(puffs, expected);
  EXPECT_EQ(end, menuAgain + 1);

  // Keys were recorded as the taps they became, and the recording replays to the same events.
  const std::string recorded = readText(window.recordFile);
  EXPECT_EQ(recorded.find("key"), std::string::npos) << recorded;
  Options replay = options("replay");
  replay.headless = true;
  replay.scriptFile = window.recordFile;
  {
    App app(replay, TESELAS_BINARY);
    while (app.frame()) {
    }
    EXPECT_EQ(app.finish(), 0);
  }
  // The banner stands in display pixels, and the two displays differ in size.
  auto withoutBanner = [](std::vector<Json> lines) {
    std::erase_if(lines, [](const Json& e) { return e["event"] == "ad" && e["call"] == "add_banner"; });
    return lines;
  };
  EXPECT_EQ(withoutBanner(jsonLines(replay.eventsFile)), withoutBanner(events)) << recorded;
}

// A tap and Escape in one poll: Back takes the frame, and the tap waits for the next. The tap is on a
// tile of level 1 that lies over the menu's Play, so it plays again instead of placing a letter.
TEST_F(DesktopRun, ATapAndBackInOnePollActOnFramesOfTheirOwn) {
  std::optional<rt::Point> both;
  {
    TestGame g(std::nullopt, kKnownLevels);
    g.enter(screen::Menu);
    const rt::Rect play = g.world.imageBox(*g.world.first("Jugar"));
    g.enter(screen::Game);
    for (int k = 1; k <= kTiles && !both; ++k) {
      const rt::Rect tile = g.world.imageBox(*g.world.first(tileType(k)));
      const rt::Point at{tile.left + tile.width / 2, tile.top + tile.height / 2};
      if (play.contains(at)) both = at;
    }
  }
  ASSERT_TRUE(both) << "no tile of level 1 lies over the menu's Play";
  Options window = options("window");
  {
    App app(window, TESELAS_BINARY);
    play(app);
    finger(*both);
    key(SDLK_ESCAPE);
    frames(app, 3);
    EXPECT_EQ(app.finish(), 0);
  }
  std::vector<std::string> screens;
  std::vector<long> screenFrames;
  bool placed = false;
  for (const Json& e : jsonLines(window.eventsFile)) {
    if (e["event"] == "screen") {
      screens.push_back(e["name"]);
      screenFrames.push_back(e["frame"]);
    }
    placed = placed || e["event"] == "effect";
  }
  EXPECT_EQ(screens, (std::vector<std::string>{"room2", "room1", "room2", "room1"}));
  EXPECT_FALSE(placed) << "the tap reached the level as Back left it";
  ASSERT_EQ(screenFrames.size(), 4u);
  EXPECT_EQ(screenFrames[3], screenFrames[2] + 1);
}

// A real window under a display (CI gives it a virtual one): Play, a level typed with xdotool, two
// quick presses of Escape.
struct WindowRun : ::testing::Test {
  ~WindowRun() override {
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  static int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Waits up to ten seconds for an event the test is looking for.
  bool waitFor(const std::function<bool(const Json&)>& seen) const {
    for (int i = 0; i < 200; ++i) {
      for (const Json& e : jsonLines(events))
        if (seen(e)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool waitForScreen(const char* name, size_t visit) const {
    return waitFor([&](const Json&) {
      size_t n = 0;
      for (const Json& e : jsonLines(events)) n += e["event"] == "screen" && e["name"] == name;
      return n >= visit;
    });
  }

  TempDir dir;
  fs::path events = dir.path() / "events.json";
  pid_t pid = -1;
};

TEST_F(WindowRun, ALevelTypedAndQuickEscapesInARealWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::unsetenv("SDL_VIDEODRIVER");  // a real window, not the dummy one of the tests above
  // X's libraries are unloaded at exit with allocations LeakSanitizer cannot name or be told to
  // ignore; the game's own leaks are looked for in every other test.
  const char* asan = std::getenv("ASAN_OPTIONS");
  ::setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
  std::vector<std::string> args = {
      TESELAS_BINARY, "--assets",     TESELAS_SOURCE_DIR "/assets", "--save-dir", (dir.path() / "save").string(),
      "--events",     events.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);

  // The window, once it shows, takes the keyboard.
  std::string window;
  const std::string search =
      "timeout 10 xdotool search --sync --onlyvisible --pid " + std::to_string(pid) + " --name '^Teselas$' 2>/dev/null";
  if (FILE* out = ::popen(search.c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, out)) window = std::to_string(std::strtoul(line, nullptr, 10));
    ::pclose(out);
  }
  ASSERT_FALSE(window.empty() || window == "0") << "no window showed";
  ASSERT_EQ(run({"xdotool", "windowfocus", "--sync", window}), 0);

  ASSERT_EQ(run({"xdotool", "key", "Return"}), 0);
  ASSERT_TRUE(waitForScreen("room1", 1));
  ASSERT_EQ(run({"xdotool", "type", "--delay", "30", "david"}), 0);
  ASSERT_TRUE(waitForScreen("room3", 1)) << readText(events);
  EXPECT_TRUE(waitFor([](const Json& e) { return e["event"] == "ini_write" && e["key"] == "actual"; }));
  // xdotool presses and lets go of a key within a few milliseconds, often between two frames.
  ASSERT_EQ(run({"xdotool", "key", "Escape"}), 0);
  ASSERT_TRUE(waitForScreen("room2", 2));
  ASSERT_EQ(run({"xdotool", "key", "Escape"}), 0);
  int status = 0;
  bool exited = false;
  for (int i = 0; i < 100 && !exited; ++i) {
    exited = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(exited) << "the game did not end";
  pid = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(waitFor([](const Json& e) { return e["event"] == "end"; }));
  std::vector<Json> writes;
  for (const Json& e : jsonLines(events))
    if (e["event"] == "ini_write" && e["key"] == "actual") writes.push_back(e["value"]);
  EXPECT_EQ(writes.back(), 2);
}

}  // namespace
}  // namespace teselas::testing
