// The automation interface: the teselas program run through --script, --events and --record, its
// answers to bad input, and the recording layer that turns service calls into events.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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
    std::vector<std::string> argv = {TESELAS_BINARY, "--assets", kAssets.string(), "--save-dir",
                                     (dir / "save").string()};
    for (std::string& a : args) {
      if (auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, dir.string());
      argv.push_back(a);
    }
    // "@" in arguments and script text stands for the test's own folder.
    std::string text = input;
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at)) text.replace(at, 1, dir.string());
    writeText(dir / "stdin", text);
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
      dup2(open((dir / "stdin").c_str(), O_RDONLY), 0);
      dup2(open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      dup2(open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      std::vector<char*> cargv, cenv;
      for (auto& a : argv) cargv.push_back(a.data());
      for (auto& e : env) cenv.push_back(e.data());
      cargv.push_back(nullptr);
      cenv.push_back(nullptr);
      execve(cargv[0], cargv.data(), cenv.data());
      _exit(127);
    }
    Outcome r;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        std::string shown;
        for (const std::string& a : argv) shown += " " + a;
        ADD_FAILURE() << "teselas hung: still running after " << kChildLimit.count() << " s, killed:" << shown;
        r.status = -1;
        return r;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readText(dir / "stdout");
    r.err = readText(dir / "stderr");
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
