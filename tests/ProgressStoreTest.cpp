// The progress store: its read and write rules on niveles.ini, files written by other INI writers,
// hostile files, a save folder that cannot be written, and saving that survives a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameFixture.h"

namespace {

using teselas::testing::IniWrite;
using teselas::testing::TempDir;
using teselas::testing::TestGame;

enum class Op { LoadLevel, LoadLevelWriteBack, LoadCoins };

struct RuleCase {
  const char* name;
  std::optional<std::string> file;
  Op op;
  double expected;  // Nivel or Monedas afterwards
  std::vector<IniWrite> writes;
};

IniWrite write(const char* key, double value) { return {"niveles.ini", "niveles", key, value}; }

TEST(ProgressStore, ReadRulesTakeTheStoredValueOrTheDefault) {
  const std::vector<RuleCase> cases = {
      {"new installation, level without write-back", std::nullopt, Op::LoadLevel, 1, {}},
      {"new installation, level with write-back", std::nullopt, Op::LoadLevelWriteBack, 1, {write("actual", 1)}},
      {"new installation, coins", std::nullopt, Op::LoadCoins, 100, {write("monedas", 100)}},
      {"coins but no level", "[niveles]\nmonedas = 250\n", Op::LoadLevel, 1, {}},
      {"coins but no level, the counter writes it back",
       "[niveles]\nmonedas = 250\n",
       Op::LoadLevelWriteBack,
       1,
       {write("actual", 1)}},
      {"a stored level is read and not written", "[niveles]\nactual = 7\n", Op::LoadLevelWriteBack, 7, {}},
      {"2.6 rounds up", "[niveles]\nactual = 2.6\n", Op::LoadLevel, 3, {}},
      {"2.4 rounds down", "[niveles]\nactual = 2.4\n", Op::LoadLevel, 2, {}},
      {"coins 150.7 round to 151", "[niveles]\nmonedas = 150.7\n", Op::LoadCoins, 151, {}},
      {"the key in another section does not count", "[otros]\nactual = 9\n", Op::LoadLevel, 1, {}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g(c.file);
    switch (c.op) {
      case Op::LoadLevel:
        g.store().LoadLevel(g.state(), false);
        break;
      case Op::LoadLevelWriteBack:
        g.store().LoadLevel(g.state(), true);
        break;
      case Op::LoadCoins:
        g.store().LoadCoins(g.state());
        break;
    }
    EXPECT_EQ(c.op == Op::LoadCoins ? g.state().Monedas : g.state().Nivel, c.expected);
    EXPECT_EQ(g.writes(), c.writes);
    // What was written is what the next run reads; what was not written stays absent.
    for (const IniWrite& w : c.writes) EXPECT_EQ(g.stored(w.key), w.value);
    if (!c.file && c.writes.empty()) {
      EXPECT_FALSE(g.storedText()) << "nothing may create the file";
    }
  }
}

TEST(ProgressStore, SaveProgressWritesLevelThenCoinsAndTheNextRunReadsThem) {
  TestGame g("[niveles]\nactual = 4\nmonedas = 700\n");
  g.state().Nivel = 5;
  g.state().Monedas = 800;
  g.store().SaveProgress(g.state());
  EXPECT_EQ(g.writes(), (std::vector<IniWrite>{write("actual", 5), write("monedas", 800)}));
  EXPECT_EQ(g.stored("actual"), 5);
  EXPECT_EQ(g.stored("monedas"), 800);
  // Whole numbers are spelled as plain digits.
  EXPECT_NE(g.storedText()->find("actual = 5\n"), std::string::npos) << *g.storedText();

  // A later run reads them through the store's own operations.
  TestGame next(g.storedText());
  next.store().LoadLevel(next.state(), true);
  next.store().LoadCoins(next.state());
  EXPECT_EQ(next.state().Nivel, 5);
  EXPECT_EQ(next.state().Monedas, 800);
  EXPECT_TRUE(next.writes().empty());
}

TEST(ProgressStore, FilesOfOtherIniWritersAreRead) {
  struct Case {
    const char* name;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"no spaces, CRLF line ends", "[niveles]\r\nactual=4\r\nmonedas=300\r\n"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[niveles]\nactual = 4\nmonedas = 300\n"},
      {"comments and other sections",
       "; saved game\n# by hand\n[otros]\nactual = 99\n[niveles]\n; level\nactual = 4\n"
       "monedas = 300\n[mas]\nx = 1\n"},
      {"values in double quotes", "[niveles]\nactual = \"4\"\nmonedas = \" 300 \"\n"},
      {"values with a fraction", "[niveles]\nactual = 4.000000\nmonedas = 300.000000\n"},
      {"spaces and tabs everywhere", "  [ niveles ]  \n\tactual\t=\t4  \n   monedas   =   300\n"},
      {"no line end at the end", "[niveles]\nactual = 4\nmonedas = 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g(c.file);
    g.store().LoadLevel(g.state(), true);
    g.store().LoadCoins(g.state());
    EXPECT_EQ(g.state().Nivel, 4);
    EXPECT_EQ(g.state().Monedas, 300);
    EXPECT_TRUE(g.writes().empty());
  }
}

TEST(ProgressStore, TheGameKeepsOtherSectionsAndKeysWhenItWrites) {
  TestGame g("; saved game\n\n[otros]\nnombre = \"Ana Maria\"\n[niveles]\nactual = 4\nsonido = 0\n; the end\n");
  g.state().Nivel = 5;
  g.state().Monedas = 600;
  g.store().SaveProgress(g.state());
  const std::string text = *g.storedText();
  for (const char* kept :
       {"; saved game", "[otros]", "nombre = \"Ana Maria\"", "sonido = 0", "actual = 5", "monedas = 600", "; the end"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " is missing from:\n" << text;
  EXPECT_EQ(text.find("actual = 4"), std::string::npos) << text;
}

// A section line left open would take the next line into its name, and each save would add a line.
TEST(ProgressStore, AnOpenSectionLineDoesNotGrowTheFileWithEverySave) {
  TestGame g("[niveles\nactual = 5\n");
  std::vector<size_t> sizes;
  for (int run = 0; run < 4; ++run) {
    rt::IniFileStore files(g.saveDir.path());
    teselas::ProgressStore store(files);
    teselas::GameState state;
    store.LoadLevel(state, true);
    EXPECT_EQ(state.Nivel, 1);
    state.Monedas = 100;
    store.SaveProgress(state);
    sizes.push_back(g.storedText()->size());
  }
  EXPECT_EQ(sizes[1], sizes[3]) << *g.storedText();
}

// A hostile niveles.ini: the game neither crashes nor hangs; a value that is not a finite number reads
// as absent, so the default applies and the level counter writes it back; a later save replaces it.
TEST(ProgressStore, HostileFilesReadAsAbsentOrAsTheirNumber) {
  std::string garbage;
  std::mt19937 random(7);
  for (int i = 0; i < 64 * 1024; ++i) garbage += static_cast<char>(random() & 0xff);
  const std::string big(50 * 1024 * 1024, 'x');
  const std::string line(1024 * 1024, 'y');
  const std::string digits(1024 * 1024, '9');

  struct Case {
    const char* name;
    std::string file;
    std::optional<double> level;  // none: read as absent
  };
  const std::vector<Case> cases = {
      {"binary garbage", garbage, std::nullopt},
      {"garbage, a NUL byte, then the section", garbage + '\0' + "\n[niveles]\nactual = 6\n", 6},
      {"50 MB after the key", "[niveles]\nactual = 6\n" + big, 6},
      {"a 1 MB line before the key", "[niveles]\nnota = " + line + "\nactual = 6\n", 6},
      {"a 1 MB line without a key", "[niveles]\n" + line + "\nactual = 6\n", 6},
      {"a number of 1 MB digits", "[niveles]\nactual = " + digits + "\n", std::nullopt},
      {"abc", "[niveles]\nactual = abc\n", std::nullopt},
      {"empty", "[niveles]\nactual =\n", std::nullopt},
      {"1e308", "[niveles]\nactual = 1e308\n", 1e308},
      {"-1e308", "[niveles]\nactual = -1e308\n", -1e308},
      {"1e309 overflows", "[niveles]\nactual = 1e309\n", std::nullopt},
      {"nan", "[niveles]\nactual = nan\n", std::nullopt},
      {"inf", "[niveles]\nactual = inf\n", std::nullopt},
      {"-inf", "[niveles]\nactual = -infinity\n", std::nullopt},
      {"a number with a tail", "[niveles]\nactual = 5abc\n", std::nullopt},
      {"hexadecimal", "[niveles]\nactual = 0x10\n", std::nullopt},
      {"a lone quote", "[niveles]\nactual = \"\n", std::nullopt},
      {"an unclosed quote", "[niveles]\nactual = \"5\n", std::nullopt},
      {"empty quotes", "[niveles]\nactual = \"\"\n", std::nullopt},
      {"a multi-line value", "[niveles]\nactual = <<<END\n5\nEND\n", std::nullopt},
      {"the key given twice: the last counts", "[niveles]\nactual = 3\nactual = 7\n", 7},
      {"an unclosed section", "[niveles\nactual = 5\n", std::nullopt},
      {"only a key", "actual = 5\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g(c.file);
    ::testing::internal::CaptureStderr();
    g.store().LoadLevel(g.state(), true);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.state().Nivel, c.level.value_or(1));
    EXPECT_EQ(g.writes(), c.level ? std::vector<IniWrite>{} : std::vector<IniWrite>{write("actual", 1)});

    g.state().Nivel = 9;
    g.state().Monedas = 900;
    g.store().SaveProgress(g.state());
    EXPECT_EQ(g.stored("actual"), 9);
    EXPECT_EQ(g.stored("monedas"), 900);
  }
}

// A FIFO is no file of saved values: reading it does not hang, it is said to be no regular file, and
// a save leaves it where it is.
TEST(ProgressStore, AFifoInPlaceOfTheFileDoesNotHangTheGameAndIsLeftAsItIs) {
  TestGame g;
  ASSERT_EQ(::mkfifo(g.saveFile().c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  g.store().LoadLevel(g.state(), false);
  g.state().Nivel = 4;
  g.state().Monedas = 400;
  g.store().SaveProgress(g.state());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("it is not a regular file"), std::string::npos) << err;
  struct stat st {};
  ASSERT_EQ(::lstat(g.saveFile().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The folder cannot be made, or niveles.ini is a folder: the game goes on with the values in memory.
// A failed save says so on one line naming the file and the reason; a folder in the file's place is
// something that cannot be read, so it is said once and never written over.
TEST(ProgressStore, AnUnusableSaveFolderIsReportedAndTheValuesStayInMemory) {
  struct Case {
    const char* name;
    bool folderUnderAFile;  // else niveles.ini is a folder
    size_t cannotSave, cannotRead;
  };
  for (const Case c : {Case{"folder under a file", true, 3, 0}, Case{"niveles.ini is a folder", false, 0, 1}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::path saveDir = dir.path();
    if (c.folderUnderAFile) {
      std::ofstream(dir.path() / "blocker") << "x";
      saveDir = dir.path() / "blocker" / "teselas";
    } else {
      std::filesystem::create_directory(dir.path() / "niveles.ini");
    }
    rt::IniFileStore files(saveDir);
    teselas::ProgressStore store(files);
    teselas::GameState state;

    ::testing::internal::CaptureStderr();
    store.LoadCoins(state);
    store.LoadLevel(state, true);
    state.Nivel = 5;
    state.Monedas = 600;
    store.SaveProgress(state);
    store.LoadLevel(state, false);
    store.LoadCoins(state);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(state.Nivel, 5);
    EXPECT_EQ(state.Monedas, 600);
    const std::string file = (saveDir / "niveles.ini").string();
    auto count = [&](const std::string& text) {
      size_t n = 0;
      for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("cannot save " + file + ": "), c.cannotSave) << err;
    EXPECT_EQ(count("cannot read " + file + " ("), c.cannotRead) << err;
    EXPECT_EQ(count("\n"), c.cannotSave + c.cannotRead) << err;
  }
}

// A kill at any instant leaves niveles.ini with a whole save: each save writes level n and coins 100 n.
TEST(ProgressStore, AKillWhileSavingLeavesTheOldOrTheNewValues) {
  TempDir dir;
  {
    rt::IniFileStore files(dir.path());
    teselas::ProgressStore store(files);
    teselas::GameState state;
    state.Nivel = 1;
    state.Monedas = 100;
    store.SaveProgress(state);
  }
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves until it is killed; it never returns into the test.
      try {
        rt::IniFileStore files(dir.path());
        teselas::ProgressStore store(files);
        teselas::GameState state;
        // Carries on from the last whole save, which the coins tell.
        store.LoadCoins(state);
        for (double n = teselas::num(state.Monedas) / 100 + 1;; ++n) {
          state.Nivel = n;
          state.Monedas = 100 * n;
          store.SaveProgress(state);
        }
      } catch (...) {
      }
      ::_exit(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 5000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    rt::IniFileStore files(dir.path());
    rt::IniFile& file = files.open("niveles.ini");
    ASSERT_TRUE(file.hasKey("niveles", "actual")) << "round " << round;
    ASSERT_TRUE(file.hasKey("niveles", "monedas")) << "round " << round;
    const double level = file.readNumber("niveles", "actual", 0);
    const double coins = file.readNumber("niveles", "monedas", 0);
    EXPECT_EQ(coins, 100 * level) << "a mixed save, round " << round;
  }
  // Opening the store again clears what killed saves left behind.
  rt::IniFileStore files(dir.path());
  files.open("niveles.ini");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "niveles.ini") << "left behind: " << entry.path();
}

TEST(ProgressStore, TheDefaultSaveFolderIsThePerUserDataFolderOfTheGamesName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved = xdg ? std::optional<std::string>(xdg) : std::nullopt;
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(rt::defaultSaveDir(teselas::GameWiring::profile().folder), std::filesystem::path("/data/home/teselas"));
  EXPECT_EQ(rt::defaultSaveDir("otro"), std::filesystem::path("/data/home/otro"));
  ::unsetenv("XDG_DATA_HOME");
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(rt::defaultSaveDir("teselas"), std::filesystem::path(home) / ".local/share/teselas");
  }
  if (saved) ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
}

}  // namespace
