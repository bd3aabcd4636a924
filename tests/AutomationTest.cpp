// The automation interface: the teselas program run through --script, --events and --record, its
// answers to bad input, and the recording layer that turns service calls into events.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "TempDir.h"
#include "runtime/DesktopAds.h"
#include "runtime/Recording.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/sdl/SdlCanvas.h"

extern char** environ;

namespace teselas::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = fs::path(TESELAS_SOURCE_DIR) / "assets";
// Every run here takes a few seconds at most, even under the sanitizers; one still going after this
// has hung, and is killed so the test fails with that message instead of at ctest's timeout.
constexpr auto kChildLimit = std::chrono::seconds(120);

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::vector<Json> jsonLines(const std::string& text) {
  std::vector<Json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

// Each test gets a fresh folder for its save folder, scripts and outputs.
struct AutomationTest : ::testing::Test {
  // Runs the program with the real assets and this test's save folder, then the given arguments
  // (a later option wins); input is its standard input. "@" in an argument stands for the folder.
  Outcome run(std::vector<std::string> args, const std::string& input = "", bool withDisplay = true) {
    const std::string name = "run";
    return finish(start(std::move(args), input, withDisplay, name), name);
  }

  // The same, without waiting: the program runs beside the test, its output in files named after name.
  pid_t start(std::vector<std::string> args, const std::string& input, bool withDisplay, const std::string& name) {
    std::vector<std::string> argv = {TESELAS_BINARY, "--assets", kAssets.string(), "--save-dir",
                                     (dir / "save").string()};
    for (std::string& a : args) {
      if (auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, dir.string());
      argv.push_back(a);
    }
    // "@" in arguments and script text stands for the test's own folder.
    std::string text = input;
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at)) text.replace(at, 1, dir.string());
    writeText(dir / (name + ".stdin"), text);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string_view var = *e;
      if (!withDisplay &&
          (var.starts_with("DISPLAY=") || var.starts_with("WAYLAND_DISPLAY=") || var.starts_with("SDL_VIDEODRIVER=")))
        continue;
      env.emplace_back(var);
    }
    const pid_t pid = fork();
    if (pid == 0) {
      // Close-on-exec, so the program starts with its three streams and nothing else of the test's.
      dup2(open((dir / (name + ".stdin")).c_str(), O_RDONLY | O_CLOEXEC), 0);
      dup2(open((dir / (name + ".stdout")).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), 1);
      dup2(open((dir / (name + ".stderr")).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), 2);
      std::vector<char*> cargv, cenv;
      for (auto& a : argv) cargv.push_back(a.data());
      for (auto& e : env) cenv.push_back(e.data());
      cargv.push_back(nullptr);
      cenv.push_back(nullptr);
      execve(cargv[0], cargv.data(), cenv.data());
      _exit(127);
    }
    return pid;
  }

  // Waits for a program that start() began, killing it if it hangs.
  Outcome finish(pid_t pid, const std::string& name) {
    Outcome r;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "teselas hung: still running after " << kChildLimit.count() << " s, killed: " << name;
        r.status = -1;
        return r;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readText(dir / (name + ".stdout"));
    r.err = readText(dir / (name + ".stderr"));
    return r;
  }

  TempDir temp;
  const fs::path dir = temp.path();
};

TEST_F(AutomationTest, ScriptedRunReportsTheMenuAndFullStateDumps) {
  // A new player: Play on the menu, then level 1 spelled from its tiles.
  TestGame g;
  g.enter(screen::Menu);
  std::string script = "# the menu, then a solved first level\n\ndump\n" + tapLine(g, "Jugar") + "wait 1\n";
  g.enter(screen::Game);
  script += spellLines(g) + "wait 1\ndump\n";
  Outcome r = run({"--headless", "--script", "-", "--events", "-"}, script);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Json> events = jsonLines(r.out);
  ASSERT_GE(events.size(), 3u) << r.out;

  std::vector<Json> screens, writes;
  for (const Json& e : events) {
    if (e["event"] == "screen") screens.push_back(e);
    if (e["event"] == "ini_write") writes.push_back(e);
  }
  ASSERT_EQ(screens.size(), 3u) << r.out;
  EXPECT_EQ(screens[0], Json::parse(R"({"frame":0,"event":"screen","name":"room2","Room":1})"));
  EXPECT_EQ(screens[1], Json::parse(R"({"frame":1,"event":"screen","name":"room1","Room":2})"));
  EXPECT_EQ(screens[2], Json::parse(R"({"frame":7,"event":"screen","name":"room3","Room":3})"));
  // The counters write the new player's values back, then the solve saves level, then coins.
  ASSERT_EQ(writes.size(), 4u) << r.out;
  EXPECT_EQ(
      writes[2],
      Json::parse(
          R"({"frame":7,"event":"ini_write","file":"niveles.ini","section":"niveles","key":"actual","value":2,"saved":true})"));
  EXPECT_EQ(
      writes[3],
      Json::parse(
          R"({"frame":7,"event":"ini_write","file":"niveles.ini","section":"niveles","key":"monedas","value":200,"saved":true})"));

  std::vector<Json> states;
  for (const Json& e : events) {
    ASSERT_TRUE(e.contains("frame") && e.contains("event")) << e;
    if (e["event"] == "state") states.push_back(e);
  }
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["frame"], 0);
  EXPECT_EQ(states[0]["screen"], "room2");
  EXPECT_EQ(states[1]["frame"], 8);
  EXPECT_EQ(states[1]["screen"], "room3");
  EXPECT_EQ(states[1]["Room"], 3);
  EXPECT_EQ(states[1]["Nivel"], 2);
  EXPECT_EQ(states[1]["Monedas"], 200);
  EXPECT_EQ(states[1]["Palabra"], "DAVID");
  for (const Json& s : states) {
    for (const char* var : {"Nivel", "Monedas", "Palabra", "NumeroDeLetras"}) EXPECT_TRUE(s.contains(var)) << var;
    ASSERT_EQ(s["Letra"].size(), 12u);
    for (const Json& letter : s["Letra"]) EXPECT_TRUE(letter.is_null() || letter.is_string()) << letter;
    for (const char* slots : {"Ocupado", "PonerLetraEnContenedor", "ContenedorContieneLetra", "LetraEnContenedor"})
      EXPECT_EQ(s[slots].size(), 9u) << slots;
    for (const Json& w : s["widgets"])
      for (const char* key :
           {"type", "x", "y", "left", "top", "right", "bottom", "visible", "active", "sprite", "frame"})
        EXPECT_TRUE(w.contains(key)) << key << " in " << w;
    for (const Json& d : s["drawn"]) EXPECT_TRUE(d["kind"] == "sprite" || d["kind"] == "text") << d;
  }
}

// The popup's own values are in the dump, and whole numbers are written without a fraction.
TEST_F(AutomationTest, ADumpWithThePopupOpenShowsItsPhase) {
  TestGame g;
  g.enter(screen::Menu);
  const std::string play = tapLine(g, "Jugar");
  g.enter(screen::Game);
  Outcome r = run({"--headless", "--script", "-", "--events", "-"},
                  play + "wait 1\n" + tapLine(g, "Biblia") + "wait 40\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n{\"frame\":1,\"event\":\"screen\",\"name\":\"room1\",\"Room\":2}\n"), std::string::npos)
      << r.out;
  std::vector<Json> events = jsonLines(r.out);
  ASSERT_FALSE(events.empty());
  const Json& state = events.back();
  ASSERT_EQ(state["event"], "state");
  int popups = 0;
  for (const Json& w : state["widgets"]) {
    if (w["type"] != "Ayuda") continue;
    ++popups;
    EXPECT_NEAR(w["scale"].get<double>(), 1.0, 1e-9);
    EXPECT_NEAR(w["alpha"].get<double>(), 1.2, 1e-9);
    EXPECT_EQ(w["open"], 5);
  }
  EXPECT_EQ(popups, 1);
  EXPECT_NE(r.out.find("{\"type\":\"Ayuda\",\"x\":240,\"y\":300,"), std::string::npos);
  EXPECT_NE(r.out.find(",\"open\":5}"), std::string::npos);
}

TEST_F(AutomationTest, RunLengthFollowsScriptFramesAndQuit) {
  // The recorded input shows how many frames ran and what each one got.
  struct Case {
    std::vector<std::string> args;
    const char* script;  // null: no --script
    const char* recorded;
  };
  const Case cases[] = {
      {{}, nullptr, "wait 1\n"},  // neither a script nor --frames: one frame
      {{"--frames", "4"}, nullptr, "wait 4\n"},
      {{"--frames", "0"}, nullptr, ""},
      {{"--frames", "5"}, "wait 2\ndump\nwait 10\ndump\n", "wait 2\ndump\nwait 3\n"},
      {{}, "wait 2\nquit\nwait 5\n", "wait 2\n"},
      {{}, "wait 2  # settle\nwait 3\nwait 0\nback 0\n", "wait 5\n"},
      // Each back is a press of its own: the menu, then the end.
      {{}, "tap 240 640\nback 2\nback\nwait 5\n", "tap 240 640\nback 2\nback 1\n"},
      // Taps outside the view run their frame and reach nothing.
      {{}, "tap -10 -10\ntap 600.5 900\n", "tap -10 -10\ntap 600.5 900\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--headless", "--record", "@/run.txt", "--events", "@/events.json"});
    if (c.script) {
      writeText(dir / "script.txt", c.script);
      args.insert(args.end(), {"--script", "@/script.txt"});
    }
    Outcome r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readText(dir / "run.txt"), c.recorded) << (c.script ? c.script : "no script");
  }
}

TEST_F(AutomationTest, RecordedInputReplaysToTheSameEvents) {
  const std::string script =
      "wait 2\ntap 240 560\nwait 20\ndump\ntap 240 400\ntap 100 700\nwait 5\nback 3\nwait 2\ndump\n"
      "back\nwait 30\ndump\n";
  Outcome first = run({"--headless", "--script", "-", "--events", "@/first.json", "--record", "@/run.txt"}, script);
  ASSERT_EQ(first.status, 0) << first.err;
  fs::remove_all(dir / "save");  // the replay starts from the same fresh progress
  Outcome replay = run({"--headless", "--script", "@/run.txt", "--events", "@/replay.json"});
  ASSERT_EQ(replay.status, 0) << replay.err;

  const std::string events = readText(dir / "first.json");
  EXPECT_FALSE(jsonLines(events).empty());
  EXPECT_EQ(readText(dir / "replay.json"), events) << "recorded:\n" << readText(dir / "run.txt");
}

TEST_F(AutomationTest, ScriptedKeysAreRecordedAsTheTapsTheyBecame) {
  // Play, then DAVID typed (the accent and the lower case count as the plain capital), a wrong
  // letter given back, a key that names no tile, and Back twice.
  Outcome r = run({"--headless", "--script", "-", "--events", "-", "--record", "@/run.txt", "--assets",
                   assetsWith(dir, kKnownLevels).string()},
                  "key Return\nkey D\nkey a\nkey K\nkey Backspace\nkey M\nkey v\nkey í\nkey d\nwait 1\ndump\n"
                  "key Return\nkey Escape\nkey Escape\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Json> states, ends;
  for (const Json& e : jsonLines(r.out)) {
    if (e["event"] == "state") states.push_back(e);
    if (e["event"] == "end") ends.push_back(e);
  }
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["screen"], "room3");
  EXPECT_EQ(states[0]["Nivel"], 2);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(readText(dir / "run.txt"),
            "tap 240 640\ntap 202 622\ntap 126 698\ntap 50 622\ntap 240 540\nwait 1\ntap 430 622\n"
            "tap 278 698\ntap 202 698\nwait 1\ndump\ntap 240 560\nback 1\nback 1\n");
}

TEST_F(AutomationTest, ScreenshotsAreWrittenAsPng) {
  Outcome r =
      run({"--headless", "--script", "-", "--screenshot", "@/last.png"}, "wait 2\nscreenshot @/mid.png\nwait 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* file : {"mid.png", "last.png"}) EXPECT_EQ(readText(dir / file).substr(0, 4), "\x89PNG") << file;
}

TEST_F(AutomationTest, AMissingAssetStopsTheStartNamingTheFile) {
  for (const char* file : {"images/spr_Jugar.svg", "images/spr_N30.4.svg", "images/spr_N2.svg", "sounds/Burbuja.wav"}) {
    fs::remove_all(dir / "partial");
    fs::copy(kAssets, dir / "partial", fs::copy_options::recursive);
    fs::remove(dir / "partial" / file);
    Outcome r = run({"--headless", "--assets", (dir / "partial").string()});
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_NE(r.err.find((dir / "partial" / file).string()), std::string::npos) << r.err;
  }
}

TEST_F(AutomationTest, BadInputEndsWithAMessageAndItsStatus) {
  // An assets folder with one file missing.
  fs::copy(kAssets, dir / "broken", fs::copy_options::recursive);
  fs::remove(dir / "broken" / "levels.ini");
  // An assets folder whose menu button claims to be 20000 pixels wide and high.
  fs::copy(kAssets, dir / "huge", fs::copy_options::recursive);
  {
    std::string svg = readText(kAssets / "images" / "spr_Jugar.svg");
    const std::string size = "width=\"200\" height=\"80\"";
    ASSERT_NE(svg.find(size), std::string::npos);
    svg.replace(svg.find(size), size.size(), "width=\"20000\" height=\"20000\"");
    writeText(dir / "huge" / "images" / "spr_Jugar.svg", svg);
  }
  const std::string longLine = "wait 1\n" + std::string(9000, 'x') + "\n";
  const std::string endless = std::string(1'000'001, '\n');

  struct Case {
    std::vector<std::string> args;
    const char* script;  // given on standard input when not null
    int status;
    const char* message;  // found in the output
    bool display = true;
  };
  const Case cases[] = {
      {{"--bogus"}, nullptr, 64, "unknown option '--bogus'"},
      {{"--headless", "stray"}, nullptr, 64, "unexpected argument 'stray'"},
      {{"--headless", "--frames"}, nullptr, 64, "--frames needs a value"},
      {{"--headless", "--frames", "-1"}, nullptr, 64, "'-1'"},
      {{"--headless", "--frames", "ten"}, nullptr, 64, "'ten'"},
      {{"--headless", "--script"}, nullptr, 64, "--script needs a value"},
      {{"--help"}, nullptr, 0, "wait N"},
      {{"--version"}, nullptr, 0, "teselas 1.0.0"},
      {{}, "jump 3\n", 65, "script:1: unknown command 'jump'"},
      {{}, "wait\n", 65, "script:1: wait takes one number"},
      {{}, "wait x\n", 65, "script:1: wait: 'x' is not a whole number"},
      {{}, "wait 1 2\n", 65, "script:1: wait takes one number"},
      {{}, "tap inf 0\n", 65, "script:1: tap: 'inf' is not a number"},
      {{}, "tap nan 1\n", 65, "script:1: tap: 'nan' is not a number"},
      {{}, "wait 1\n\n# comment\nwait -2\n", 65, "script:4: wait: negative count -2"},
      {{}, "back -1\n", 65, "script:1: back: negative count"},
      {{}, "back 1 2\n", 65, "script:1: back takes at most one"},
      {{}, "tap 10\n", 65, "script:1: tap takes two numbers"},
      {{}, "tap 10 y\n", 65, "script:1: tap: 'y' is not a number"},
      {{}, "dump now\n", 65, "script:1: dump takes nothing"},
      {{}, "key\n", 65, "script:1: key takes one key name"},
      {{}, "key Return Return\n", 65, "script:1: key takes one key name"},
      {{}, "key Tab\n", 65, "script:1: key: unknown key 'Tab'"},
      {{}, "screenshot\n", 65, "script:1: screenshot needs a file name"},
      // An endless line, as from a device: stopped before it fills the memory.
      {{"--script", "/dev/zero"}, nullptr, 65, "script:1: line is longer than 8192 bytes"},
      {{}, longLine.c_str(), 65, "script:2: line is longer than 8192 bytes"},
      {{}, endless.c_str(), 65, "script:1000001: more than 1000000 lines"},
      {{"--assets", "@/huge"}, nullptr, 2, "spr_Jugar.svg would be rasterised at 20000 x 20000 pixels"},
      {{"--script", "@/none.txt"}, nullptr, 65, "none.txt"},
      {{}, "tap -50 2000\nwait 1\n", 0, ""},
      {{"--assets", "@/nowhere"}, nullptr, 2, "nowhere"},
      {{"--assets", "@/broken"}, nullptr, 2, "levels.ini"},
      {{"--events", "@/no/such/events.json"}, nullptr, 2, "events.json"},
      {{"--record", "@/no/such/run.txt"}, nullptr, 2, "run.txt"},
      {{"--screenshot", "@/no/such/shot.png"}, nullptr, 2, "shot.png"},
      {{}, "screenshot @/no/such/mid.png\n", 2, "mid.png"},
      // The game goes on with its values in memory when the save folder cannot be made.
      {{"--save-dir", "/proc/teselas/save"}, "wait 3\n", 0, ""},
      {{"--frames", "1"}, nullptr, 3, "--headless", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    if (c.display && c.status != 64) args.insert(args.begin(), "--headless");
    if (c.script) args.insert(args.end(), {"--script", "-"});
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    SCOPED_TRACE(shown + (c.script ? c.script : ""));
    Outcome r = run(args, c.script ? c.script : "", c.display);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    if (c.status == 64) {
      EXPECT_NE(r.err.find("usage: teselas"), std::string::npos);
    }
    if (c.status == 65 && c.script) {
      EXPECT_EQ(r.err.rfind("script:", 0), 0u) << r.err;
    }
  }
}

// Polls until the test holds, for up to ten seconds.
bool eventually(const std::function<bool()>& test) {
  for (int i = 0; i < 1000; ++i) {
    if (test()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return test();
}

// The output of a shell command.
std::string shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, p)) > 0;) out.append(chunk, n);
    ::pclose(p);
  }
  return out;
}

// For a real window: an X display of its own (Xvfb), so that no other test's window or pointer meets
// it; no leak check, since X's libraries are unloaded at exit with allocations LeakSanitizer cannot
// name or be told to ignore (the game's own leaks are looked for in every other test); no sound.
struct WindowEnvironment {
  WindowEnvironment() {
    int out[2];
    if (::pipe(out) != 0) return;
    server = ::fork();
    if (server == 0) {
      ::dup2(out[1], 3);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    std::string number;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(out[0]);
    if (number.empty()) return;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::setenv("ASAN_OPTIONS", ((asan ? *asan + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ready = true;
  }
  ~WindowEnvironment() {
    restore("DISPLAY", display);
    restore("ASAN_OPTIONS", asan);
    restore("SDL_AUDIODRIVER", audio);
    if (server > 0) {
      ::kill(server, SIGTERM);
      ::waitpid(server, nullptr, 0);
    }
  }
  static std::optional<std::string> get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  const std::optional<std::string> display = get("DISPLAY"), asan = get("ASAN_OPTIONS"), audio = get("SDL_AUDIODRIVER");
  pid_t server = -1;
  bool ready = false;
};

// One copy of the game plays on a save folder: a second says so and exits with 75, leaving the
// first's save alone; a copy on another folder plays; once the first is killed the folder is free.
TEST_F(AutomationTest, OneCopyOfTheGamePlaysOnASaveFolderAtATime) {
  const fs::path save = dir / "save";
  const pid_t first = start({"--headless", "--events", "@/first.jsonl", "--script", "-"}, "wait 100000000\n", true, "first");
  ASSERT_TRUE(eventually([&] { return readText(dir / "first.jsonl").find("\"screen\"") != std::string::npos; }))
      << readText(dir / "first.stderr");
  const std::string saved = readText(save / "niveles.ini");

  Outcome second = run({"--headless", "--frames", "3"});
  EXPECT_EQ(second.status, 75) << second.err;
  EXPECT_NE(second.err.find("another copy of the game is running on the save folder " + save.string()),
            std::string::npos) << second.err;
  EXPECT_EQ(second.err.find('\n'), second.err.size() - 1) << "one line: " << second.err;
  EXPECT_EQ(readText(save / "niveles.ini"), saved);

  Outcome elsewhere = run({"--headless", "--frames", "3", "--save-dir", "@/other"});
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;

  // In a window the second copy says so in a box of its own, and exits once it is closed.
  WindowEnvironment windowed;
  if (windowed.ready) {
    ASSERT_NE(shell("command -v xwininfo && command -v xdotool"), "") << "tools/install-deps.sh installs x11-utils and xdotool";
    const pid_t window = start({}, "", true, "window");
    std::string box;
    EXPECT_TRUE(eventually([&] {
      box = shell("xwininfo -root -tree | grep '\"Teselas\"' | grep -oE '[0-9]+x[0-9]+[+][0-9]+[+][0-9]+' | head -1");
      return !box.empty();
    })) << "no message box";
    int w = 0, h = 0, x = 0, y = 0;
    if (std::sscanf(box.c_str(), "%dx%d+%d+%d", &w, &h, &x, &y) == 4)  // its one button, bottom middle
      shell("xdotool mousemove " + std::to_string(x + w / 2) + " " + std::to_string(y + h - 30) + " click 1");
    Outcome shown = finish(window, "window");
    EXPECT_EQ(shown.status, 75) << shown.err;
  }

  ::kill(first, SIGKILL);
  finish(first, "first");
  Outcome after = run({"--headless", "--frames", "3"});
  EXPECT_EQ(after.status, 0) << "a killed copy left the folder locked: " << after.err;
}

// "Mas Juegos" starts the browser through xdg-open: it inherits no file the game has open (the
// events and record files, fonts, the save folder's lock, the display's connection).
TEST_F(AutomationTest, TheBrowserThatMoreGamesStartsInheritsNoOpenFile) {
  WindowEnvironment windowed;
  if (!windowed.ready) GTEST_SKIP() << "no Xvfb for a window (tools/install-deps.sh installs it)";
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "save");
  writeText(dir / "save" / "niveles.ini", "[niveles]\nactual = 21\nmonedas = 100\n");  // an end marker
  const fs::path fake = dir / "bin" / "xdg-open";
  // The shell's descriptors as it started, listed by a child so that the listing opens none in it;
  // then the game's own files, each with its open flags, while the game still runs.
  writeText(fake, "#!/bin/bash\nls -l /proc/$$/fd/ > \"" + (dir / "fds.tmp").string() + "\"\n" +
                      "for f in /proc/$PPID/fd/*; do n=${f##*/}; echo \"$n $(readlink $f) $(grep flags /proc/$PPID/fdinfo/$n)\"; done > \"" +
                      (dir / "game-fds").string() + "\"\n" + "mv \"" + (dir / "fds.tmp").string() + "\" \"" +
                      (dir / "fds").string() + "\"\n");
  fs::permissions(fake, fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", ((dir / "bin").string() + ":" + path).c_str(), 1);
  // Play on the menu, the completion screen's Play ("Mas Juegos"), a moment for xdg-open, then quit.
  Outcome r = run({"--events", "@/events.jsonl", "--record", "@/run.txt", "--script", "-"},
                  "tap 240 640\nwait 3\ntap 240 560\nwait 30\nquit\n");
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(eventually([&] { return fs::exists(dir / "fds"); })) << "xdg-open was not started";
  std::istringstream fds(readText(dir / "fds"));
  std::vector<std::string> inherited;
  for (std::string line; std::getline(fds, line);) {
    const size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const int fd = std::atoi(line.substr(line.rfind(' ', arrow - 1) + 1).c_str());
    // Its standard streams, and the shell's own hold on the script it runs.
    if (fd > 2 && line.find(fake.string()) == std::string::npos) inherited.push_back(line);
  }
  EXPECT_TRUE(inherited.empty()) << ::testing::PrintToString(inherited);

  // And every file the game itself opened is close-on-exec, whatever starts a program from it (what
  // it inherited from this test, such as ctest's log, is not its own).
  std::vector<std::string> ours;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    ours.push_back(fs::read_symlink(entry.path(), ec).string());
  }
  std::istringstream game(readText(dir / "game-fds"));
  std::vector<std::string> open, leaking;
  for (std::string line; std::getline(game, line);) {
    std::istringstream words(line);
    int fd = -1;
    std::string target, label, flags;
    words >> fd >> target >> label >> flags;
    if (fd <= 2 || !target.starts_with("/") || target.starts_with("/dev/")) continue;
    if (std::find(ours.begin(), ours.end(), target) != ours.end()) continue;
    open.push_back(target);
    if (!(std::stoul(flags, nullptr, 8) & O_CLOEXEC)) leaking.push_back(line);
  }
  EXPECT_TRUE(leaking.empty()) << ::testing::PrintToString(leaking);
  for (const char* file : {"events.jsonl", "run.txt", "teselas.lock"})
    EXPECT_TRUE(std::any_of(open.begin(), open.end(), [&](const std::string& f) { return f.ends_with(file); }))
        << file << " was not open: " << ::testing::PrintToString(open);
}

TEST(RecordingPlatform, ReportsEachServiceCallAndPassesItOn) {
  class Memory : public rt::IniStore, public rt::IniFile {
   public:
    rt::IniFile& open(std::string_view) override { return *this; }
    bool hasKey(std::string_view, std::string_view) override { return written; }
    double readNumber(std::string_view, std::string_view, double fallback) override {
      return written ? value : fallback;
    }
    void writeNumber(std::string_view, std::string_view, double v) override {
      value = v;
      written = true;
    }
    bool written = false;
    double value = 0;
  };
  rt::AssetCatalog assets;
  Memory ini;
  rt::DesktopAds ads;
  rt::HeadlessPlatform inner(assets, ini, ads, {480, 800});
  std::vector<rt::PlatformEvent> seen;
  rt::RecordingPlatform platform(inner, [&](const rt::PlatformEvent& e) { seen.push_back(e); });

  platform.playSound("Burbuja", 5, true);
  platform.smoke(10, 20, 2.5, {1, 2, 3});
  platform.openUrl("https://example.org/x");
  platform.ini().open("niveles.ini").writeNumber("niveles", "actual", 7);
  platform.ads().start("app-id");
  platform.ads().loadInterstitial();
  platform.ads().showInterstitial();
  platform.ads().addBanner("unit", 1, 80, 750);

  using V = rt::PlatformEvent::Value;
  using Fields = std::vector<std::pair<std::string, V>>;
  const std::vector<std::pair<std::string, Fields>> expected = {
      {"sound", {{"name", std::string("Burbuja")}, {"priority", 5.0}, {"loop", true}}},
      {"effect",
       {{"kind", std::string("smoke")}, {"x", 10.0}, {"y", 20.0}, {"size", 2.5}, {"color", rt::Color{1, 2, 3}}}},
      {"url", {{"url", std::string("https://example.org/x")}}},
      {"ini_write",
       {{"file", std::string("niveles.ini")},
        {"section", std::string("niveles")},
        {"key", std::string("actual")},
        {"value", 7.0},
        {"saved", true}}},
      {"ad", {{"call", std::string("start")}, {"id", std::string("app-id")}}},
      {"ad", {{"call", std::string("load_interstitial")}}},
      {"ad", {{"call", std::string("show_interstitial")}}},
      {"ad",
       {{"call", std::string("add_banner")}, {"id", std::string("unit")}, {"type", 1.0}, {"x", 80.0}, {"y", 750.0}}},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].event, expected[i].first) << i;
    EXPECT_EQ(seen[i].fields, expected[i].second) << i;
  }
  // The backend underneath got every call.
  ASSERT_EQ(inner.sounds().size(), 1u);
  EXPECT_TRUE(inner.sounds()[0].loop);
  EXPECT_EQ(inner.smokes().size(), 1u);
  EXPECT_EQ(inner.urls(), std::vector<std::string>{"https://example.org/x"});
  EXPECT_EQ(ini.value, 7);
  ASSERT_EQ(ads.calls().size(), 4u);
  EXPECT_EQ(ads.calls()[3].y, 750);
  EXPECT_EQ(platform.ads().bannerHeight(), 50);
}

}  // namespace
}  // namespace teselas::testing
