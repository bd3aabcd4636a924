// The program itself saving a solve while the file system fails: every step of the save (open,
// write, fsync, rename, the folder's open and fsync) fails with EIO, ENOSPC or EINTR, or the program
// is killed just before it. After each, niveles.ini holds the old pair or the new one, and the game
// goes on. The faults come from a library preloaded into the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using teselas::testing::TempDir;

struct Outcome {
  bool killed = false;
  int status = -1;
  std::vector<Json> events;
  std::string err;
};

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program on the real assets with the given save folder, script and fault settings.
Outcome runGame(const fs::path& work, const fs::path& saveDir, const std::string& script,
                const std::vector<std::string>& faults) {
  std::ofstream(work / "script") << script;
  std::vector<std::string> argv = {TESELAS_BINARY, "--headless",
                                   "--assets",     TESELAS_SOURCE_DIR "/assets",
                                   "--save-dir",   saveDir.string(),
                                   "--script",     (work / "script").string(),
                                   "--events",     "-"};
  std::vector<std::string> env;
  std::string asan = "ASAN_OPTIONS=";
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).starts_with(asan))
      asan = *e + std::string(":");
    else
      env.emplace_back(*e);
  }
  if (!faults.empty()) {
    env.push_back(std::string("LD_PRELOAD=") + TESELAS_SAVE_FAULTS);
    // A sanitizer runtime would otherwise insist on being the first library loaded.
    asan += "verify_asan_link_order=0";
  }
  env.push_back(asan);
  if (!faults.empty()) {
    env.push_back("TESELAS_FAULT_FOLDER=" + saveDir.string());
    for (const std::string& f : faults) env.push_back(f);
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::open((work / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    ::dup2(::open((work / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    for (auto& e : env) cenv.push_back(e.data());
    cargv.push_back(nullptr);
    cenv.push_back(nullptr);
    ::execve(cargv[0], cargv.data(), cenv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome r;
  r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream out(readText(work / "stdout"));
  for (std::string line; std::getline(out, line);)
    if (!line.empty()) r.events.push_back(Json::parse(line, nullptr, false));
  r.err = readText(work / "stderr");
  return r;
}

// Play on the menu, then level 1 spelled from its tiles, then the answer screen; the taps at the
// widgets' places.
std::string solveFirstLevel() {
  teselas::testing::TestGame g;
  g.enter(teselas::screen::Menu);
  std::string script = teselas::testing::tapLine(g, "Jugar") + "wait 1\n";
  g.enter(teselas::screen::Game);
  return script + teselas::testing::spellLines(g) + "wait 2\n";
}
const std::string kSolveFirstLevel = solveFirstLevel();
const char* const kOldPair = "[niveles]\nactual = 1\nmonedas = 100\n";

// The level and coins in the file as the next run reads them, as "level/coins".
std::string storedPair(const fs::path& saveDir) {
  rt::IniFileStore files(saveDir);
  rt::IniFile& file = files.open("niveles.ini");
  if (!file.hasKey("niveles", "actual") || !file.hasKey("niveles", "monedas")) return "a key is missing";
  return std::to_string(static_cast<long>(file.readNumber("niveles", "actual", 0))) + "/" +
         std::to_string(static_cast<long>(file.readNumber("niveles", "monedas", 0)));
}

TEST(ProgressStoreIoFaults, EveryStepOfASaveFailingOrKilledLeavesAWholePairAndTheGameGoesOn) {
  struct Fault {
    const char* kind;
    const char* reason;  // on standard error; none when the save succeeds after all
    int harmlessAt = 0;  // the step where this error is no failure of the save
  };
  // A file system that cannot flush folders answers their fsync with EINVAL: the save stands.
  const Fault faults[] = {{"eio", "Input/output error"},
                          {"enospc", "No space left on device"},
                          {"einval", "Invalid argument", 6},
                          {"eintr", nullptr},
                          {"kill", nullptr}};
  const char* const steps[] = {"open", "write", "fsync", "rename", "folder open", "folder fsync"};
  for (const Fault& fault : faults) {
    for (int step = 1; step <= 6; ++step) {
      SCOPED_TRACE(std::string(fault.kind) + " at " + steps[step - 1]);
      const bool harmless = step == fault.harmlessAt;
      TempDir work;
      const fs::path saveDir = work.path() / "save";
      fs::create_directory(saveDir);
      std::ofstream(saveDir / "niveles.ini") << kOldPair;
      const Outcome r =
          runGame(work.path(), saveDir, kSolveFirstLevel,
                  {std::string("TESELAS_FAULT=") + fault.kind, "TESELAS_FAULT_STEP=" + std::to_string(step)});

      const std::string kind = fault.kind;
      // A save that failed cleared its own temporary file at once (looked at before anything reads the
      // folder, which clears what dead games left).
      if (kind != "kill")
        for (const auto& entry : fs::directory_iterator(saveDir))
          if (entry.path().filename() != "teselas.lock") {
            EXPECT_EQ(entry.path().filename(), "niveles.ini") << "left by the failed save: " << entry.path();
          }
      // An interrupted call is made again, so that save goes through; other faults stop it where they hit.
      const bool renamed = step > 4 || kind == "eintr";
      if (kind == "kill") {
        EXPECT_TRUE(r.killed) << r.err;
        // Killed before its rename the save left the old pair; after it, the new one.
        EXPECT_EQ(storedPair(saveDir), step > 4 ? "2/200" : "1/100");
      } else {
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(storedPair(saveDir), renamed ? "2/200" : "1/100");
        // The game went on to the answer screen, and each write said whether it was saved.
        bool answerScreen = false;
        std::vector<bool> saved;
        for (const Json& e : r.events) {
          if (e.value("event", "") == "screen" && e.value("name", "") == "room3") answerScreen = true;
          if (e.value("event", "") == "ini_write") saved.push_back(e.value("saved", false));
        }
        EXPECT_TRUE(answerScreen);
        EXPECT_EQ(saved, std::vector<bool>(2, fault.reason == nullptr || harmless));
        if (fault.reason && !harmless) {
          EXPECT_EQ(r.err.find("teselas: cannot save " + (saveDir / "niveles.ini").string() + ": "), 0u) << r.err;
          EXPECT_NE(r.err.find(fault.reason), std::string::npos) << r.err;
        } else {
          EXPECT_EQ(r.err, "");
        }
      }
      // The next start finds a whole pair and clears what the failed or killed save left behind
      // (the one-game lock file stays: it is the folder's, not a save's).
      const Outcome next = runGame(work.path(), saveDir, "wait 1\n", {});
      EXPECT_EQ(next.status, 0) << next.err;
      for (const auto& entry : fs::directory_iterator(saveDir))
        if (entry.path().filename() != "teselas.lock") {
          EXPECT_EQ(entry.path().filename(), "niveles.ini") << "left behind: " << entry.path();
        }
    }
  }
}

// niveles.ini is there but its opens fail: once is forgiven; failing again, the game plays from the
// start, says so once, and the menu's counters and Play leave the file as it was.
TEST(ProgressStoreIoFaults, AFileThatCannotBeReadIsLeftAsItIs) {
  struct Case {
    const char* name;
    int failedReads;
    bool readable;
  };
  for (const Case c : {Case{"one failed read", 1, true}, Case{"reads keep failing", 1000, false}}) {
    SCOPED_TRACE(c.name);
    TempDir work;
    const fs::path saveDir = work.path() / "save";
    fs::create_directory(saveDir);
    const std::string saved = "[niveles]\nactual = 7\nmonedas = 900\n";
    std::ofstream(saveDir / "niveles.ini") << saved;
    teselas::testing::TestGame menu;
    menu.enter(teselas::screen::Menu);
    const Outcome r =
        runGame(work.path(), saveDir,
                "wait 1\ndump\n" + teselas::testing::tapLine(menu, "Jugar") + "wait 2\ndump\nback 1\nwait 1\n",
                {"TESELAS_FAULT_READS=" + std::to_string(c.failedReads)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readText(saveDir / "niveles.ini"), saved);
    std::vector<Json> states, unreadable;
    for (const Json& e : r.events) {
      if (e.value("event", "") == "state") states.push_back(e);
      if (e.value("event", "") == "ini_unreadable") unreadable.push_back(e);
    }
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["Nivel"], c.readable ? 7 : 1);
    EXPECT_EQ(states[0]["Monedas"], c.readable ? 900 : 100);
    EXPECT_EQ(states[1]["screen"], "room1");
    ASSERT_EQ(unreadable.size(), c.readable ? 0u : 1u);
    if (c.readable) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(unreadable[0]["file"], "niveles.ini");
      EXPECT_EQ(unreadable[0]["reason"], "Input/output error");
      EXPECT_EQ(r.err, "teselas: cannot read " + (saveDir / "niveles.ini").string() +
                           " (Input/output error); the game plays from the start and leaves the file as it is\n");
    }
  }
}

// A full disk in the middle of a run: the solve's save fails with ENOSPC, and the game says so at the
// foot of every screen, drawn over the widgets, until the next save reaches the disk.
TEST(ProgressStoreIoFaults, AFullDiskIsShownOnEveryScreenUntilASaveSucceeds) {
  const std::string notice = "No se pudo guardar el progreso: no queda espacio libre.";
  TempDir work;
  const fs::path saveDir = work.path() / "save";
  fs::create_directory(saveDir);
  std::ofstream(saveDir / "niveles.ini") << kOldPair;
  const std::string shot = (work.path() / "notice.png").string();
  // Level 1 solved with the disk full, the next level entered, then level 2 (JONAS) solved.
  const Outcome r = runGame(work.path(), saveDir,
                            std::string(kSolveFirstLevel) + "dump\nscreenshot " + shot +
                                "\nkey Return\nwait 2\ndump\nkey J\nkey O\nkey N\nkey A\nkey S\nwait 2\ndump\n",
                            {"TESELAS_FAULT=enospc", "TESELAS_FAULT_STEP=2"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Json> states;
  for (const Json& e : r.events)
    if (e.value("event", "") == "state") states.push_back(e);
  ASSERT_EQ(states.size(), 3u);
  auto shows = [&](const Json& state) {
    bool drawn = false, last = false;
    for (const Json& d : state["drawn"]) {
      last = d.value("text", "") == notice;
      drawn = drawn || last;
    }
    return drawn && last;  // drawn after everything else
  };
  EXPECT_EQ(states[0]["screen"], "room3");
  EXPECT_TRUE(shows(states[0])) << "on the answer screen";
  EXPECT_EQ(states[1]["screen"], "room1");
  EXPECT_TRUE(shows(states[1])) << "on the next level, before any save";
  EXPECT_EQ(states[2]["screen"], "room3");
  EXPECT_EQ(states[2]["Nivel"], 3);
  EXPECT_FALSE(shows(states[2])) << "gone once a save succeeded";
  EXPECT_EQ(storedPair(saveDir), "3/300");
  EXPECT_TRUE(fs::file_size(shot) > 0);
}

}  // namespace
