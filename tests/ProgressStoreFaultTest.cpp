// The progress store when storage fails: one save is one replacement of the file, a file that cannot
// be read is never written over, a file too large to read whole is kept aside, and every failed save
// is reported, on standard error and in the ini_write events.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "runtime/Recording.h"
#include "runtime/SaveFiles.h"

namespace {

using teselas::testing::TempDir;
using teselas::testing::TestGame;

// Save files in memory whose reads and replacements fail on demand.
class FaultyFiles : public rt::SaveFiles {
 public:
  explicit FaultyFiles(std::optional<std::string> stored) : stored(std::move(stored)) {}

  ReadResult read(std::string_view, std::size_t) override {
    ++reads;
    if (failReads > 0) {
      --failReads;
      return {ReadResult::Status::Failed, "", "Input/output error"};
    }
    if (!stored) return {};
    return {ReadResult::Status::Ok, *stored, ""};
  }
  WriteResult replace(std::string_view, std::string_view bytes) override {
    ++replaces;
    std::string error;
    if (!replaceErrors.empty()) {
      error = replaceErrors.front();
      replaceErrors.pop_front();
    }
    if (!error.empty()) return {false, error};
    stored = std::string(bytes);
    return {true, ""};
  }
  WriteResult copy(std::string_view, std::string_view) override { return {false, "no copies here"}; }
  std::string where(std::string_view name) const override { return "store/" + std::string(name); }

  std::optional<std::string> stored;
  int failReads = 0;
  std::deque<std::string> replaceErrors;  // the next replacements fail with these; "" succeeds
  int reads = 0, replaces = 0;
};

// What the game sees through the store, with the events the program would print.
struct StoreRun {
  explicit StoreRun(FaultyFiles& files)
      : ini(files), recording(ini, [this](const rt::PlatformEvent& e) { events.push_back(e); }), store(recording) {}

  // The ini_write events as "key=value saved|failed".
  std::vector<std::string> writes() const {
    std::vector<std::string> out;
    for (const rt::PlatformEvent& e : events) {
      if (e.event != "ini_write") continue;
      std::string key;
      double value = 0;
      bool saved = false;
      for (const auto& [name, v] : e.fields) {
        if (name == "key") key = std::get<std::string>(v);
        if (name == "value") value = std::get<double>(v);
        if (name == "saved") saved = std::get<bool>(v);
      }
      out.push_back(key + "=" + std::to_string(static_cast<long>(value)) + (saved ? " saved" : " failed"));
    }
    return out;
  }
  size_t count(const std::string& event) const {
    size_t n = 0;
    for (const rt::PlatformEvent& e : events) n += e.event == event;
    return n;
  }

  rt::IniFileStore ini;
  std::vector<rt::PlatformEvent> events;
  rt::RecordingIniStore recording;
  teselas::ProgressStore store;
  teselas::GameState state;
};

size_t lines(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const char* const kSaved = "[niveles]\nactual = 4\nmonedas = 700\n";

TEST(ProgressStoreFaults, ASaveReachesTheFileAsOneReplacementOfBothValues) {
  struct Case {
    const char* name;
    std::deque<std::string> errors;
    double level, coins;  // in the file afterwards
    std::vector<std::string> writes;
  };
  const std::vector<Case> cases = {
      {"saved", {}, 5, 800, {"actual=5 saved", "monedas=800 saved"}},
      {"the replacement fails", {"No space left on device"}, 4, 700, {"actual=5 failed", "monedas=800 failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultyFiles files(kSaved);
    files.replaceErrors = c.errors;
    StoreRun run(files);
    run.state.Nivel = 5;
    run.state.Monedas = 800;
    ::testing::internal::CaptureStderr();
    run.store.SaveProgress(run.state);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(files.replaces, 1);
    FaultyFiles after(files.stored);
    StoreRun next(after);
    next.store.LoadLevel(next.state, false);
    next.store.LoadCoins(next.state);
    EXPECT_EQ(next.state.Nivel, c.level);
    EXPECT_EQ(next.state.Monedas, c.coins);
    EXPECT_EQ(run.writes(), c.writes);
    EXPECT_EQ(lines(err, "cannot save store/niveles.ini: No space left on device;"), c.errors.size()) << err;
  }
}

// Each failed save is one line naming the file and the reason; the first save that then succeeds
// says so, so the last word on standard error is the truth.
TEST(ProgressStoreFaults, FailedSavesAreReportedAndALaterSaveSaysItSucceeded) {
  FaultyFiles files(kSaved);
  files.replaceErrors = {"No space left on device", "Input/output error", "", ""};
  StoreRun run(files);
  ::testing::internal::CaptureStderr();
  for (double level : {5, 6, 7, 8}) {
    run.state.Nivel = level;
    run.state.Monedas = 100 * level;
    run.store.SaveProgress(run.state);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "teselas: cannot save store/niveles.ini: No space left on device; the game goes on and tries again at "
            "its next save\n"
            "teselas: cannot save store/niveles.ini: Input/output error; the game goes on and tries again at its "
            "next save\n"
            "teselas: store/niveles.ini is saved again\n");  // once: the fourth save says nothing
  EXPECT_EQ(run.writes(),
            (std::vector<std::string>{"actual=5 failed", "monedas=500 failed", "actual=6 failed", "monedas=600 failed",
                                      "actual=7 saved", "monedas=700 saved", "actual=8 saved", "monedas=800 saved"}));
  EXPECT_NE(files.stored->find("actual = 8\nmonedas = 800\n"), std::string::npos) << *files.stored;
}

// The counters and a solve, as the menu and a level run them.
void playAndSolve(StoreRun& run) {
  run.store.LoadLevel(run.state, true);
  run.store.LoadCoins(run.state);
  run.state.Nivel = teselas::num(run.state.Nivel) + 1;
  run.state.Monedas = teselas::num(run.state.Monedas) + 100;
  run.store.SaveProgress(run.state);
}

TEST(ProgressStoreFaults, AFileThatCannotBeReadIsTriedAgainAndNeverWrittenOver) {
  struct Case {
    const char* name;
    int failReads;
    double level, coins;  // in memory after the solve
    size_t unreadable;    // lines on standard error, and events
    std::optional<std::string> fileAfter;
  };
  const std::string saved = "[niveles]\nactual = 7\nmonedas = 900\n";
  const std::vector<Case> cases = {
      {"a read that fails once", 1, 8, 1000, 0, "[niveles]\nactual = 8\nmonedas = 1000\n"},
      {"a read that keeps failing", 1000, 2, 200, 1, saved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultyFiles files(saved);
    files.failReads = c.failReads;
    StoreRun run(files);
    ::testing::internal::CaptureStderr();
    playAndSolve(run);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(run.state.Nivel, c.level);
    EXPECT_EQ(run.state.Monedas, c.coins);
    EXPECT_EQ(files.reads, 2) << "one read, and one more when it fails";
    EXPECT_EQ(files.stored, c.fileAfter);
    EXPECT_EQ(lines(err, "teselas: cannot read store/niveles.ini (Input/output error);"), c.unreadable) << err;
    EXPECT_EQ(lines(err, "\n"), c.unreadable) << err;
    EXPECT_EQ(run.count("ini_unreadable"), c.unreadable);
    if (c.unreadable) {
      EXPECT_EQ(files.replaces, 0);
      // The game went on in memory: a later read in the same run gives what it saved.
      run.store.LoadLevel(run.state, false);
      EXPECT_EQ(run.state.Nivel, 2);
      for (const std::string& w : run.writes()) EXPECT_TRUE(w.ends_with(" failed")) << w;
    }
  }
}

// A file over the size the store reads: its keys come from the part that is read, and the whole
// file is kept aside, byte for byte, before the first save replaces it.
TEST(ProgressStoreFaults, AFileLargerThanTheStoreReadsIsReadInPartAndKeptAside) {
  const std::string junk(5 * 1024 * 1024, 'x');
  struct Case {
    const char* name;
    std::string file;
    double level, coins;  // read from it
  };
  const std::vector<Case> cases = {
      {"keys first", "[niveles]\nactual = 6\nmonedas = 900\n" + junk, 6, 900},
      {"keys past the part that is read", "[niveles]\n" + junk + "\nactual = 6\nmonedas = 900\n", 1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g(c.file);
    ::testing::internal::CaptureStderr();
    g.store().LoadLevel(g.state(), true);
    g.store().LoadCoins(g.state());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.state().Nivel, c.level);
    EXPECT_EQ(g.state().Monedas, c.coins);
    EXPECT_EQ(lines(err, " is larger than 4 MiB"), 1u) << err;

    g.state().Nivel = 10;
    g.state().Monedas = 2000;
    g.store().SaveProgress(g.state());
    EXPECT_EQ(g.stored("actual"), 10);
    EXPECT_EQ(g.stored("monedas"), 2000);
    EXPECT_LT(g.storedText()->size(), 1024u * 1024u);
    std::ifstream kept(g.saveDir.path() / "niveles.ini.too-large", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == c.file) << "the old file is not kept whole";
  }
}

// Two copies of the game saving into one folder: every look at the file finds one whole save of one
// of them. Copy A saves level n with coins 3n, copy B level n with coins 3n + 1.
TEST(ProgressStoreFaults, TwoGamesSavingIntoOneFolderLeaveOneWholeSave) {
  TempDir dir;
  std::vector<pid_t> children;
  for (int copy = 0; copy < 2; ++copy) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rt::IniFileStore files(dir.path());
      teselas::ProgressStore store(files);
      teselas::GameState state;
      for (int n = 1; n <= 300; ++n) {
        state.Nivel = 1000 * (copy + 1) + n;
        state.Monedas = 3 * teselas::num(state.Nivel) + copy;
        store.SaveProgress(state);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  int looks = 0;
  auto look = [&] {
    std::ifstream in(dir.path() / "niveles.ini", std::ios::binary);
    if (!in) return;
    const std::string text(std::istreambuf_iterator<char>(in), {});
    FaultyFiles snapshot(text);
    rt::IniFileStore ini(snapshot);
    rt::IniFile& file = ini.open("niveles.ini");
    const double level = file.readNumber("niveles", "actual", -1);
    const double coins = file.readNumber("niveles", "monedas", -1);
    const int copy = level > 2000 ? 1 : 0;
    ASSERT_EQ(coins, 3 * level + copy) << "mixed or torn:\n" << text;
    ++looks;
  };
  for (int status = 0; !children.empty();) {
    look();
    if (::waitpid(children.back(), &status, WNOHANG) == children.back()) {
      EXPECT_EQ(status, 0);
      children.pop_back();
    }
  }
  look();
  EXPECT_GT(looks, 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "niveles.ini") << "left behind: " << entry.path();
}

}  // namespace
