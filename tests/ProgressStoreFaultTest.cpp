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
class FaultyFiles : public rt::BlockingSaveFiles {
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
    if (!error.empty()) return {false, error, replaceProblem};
    stored = std::string(bytes);
    return {true, ""};
  }
  WriteResult copy(std::string_view, std::string_view) override { return {false, "no copies here"}; }
  std::string where(std::string_view name) const override { return "store/" + std::string(name); }

  std::optional<std::string> stored;
  int failReads = 0;
  std::deque<std::string> replaceErrors;  // the next replacements fail with these; "" succeeds
  rt::SaveProblem replaceProblem = rt::SaveProblem::Other;  // what they say of the failure, besides the error
  int reads = 0, replaces = 0;
};

// The ini_write events as "key=value saved|failed".
std::vector<std::string> writesOf(const std::vector<rt::PlatformEvent>& events) {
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

// What the game sees through the store, with the events the program would print.
struct StoreRun {
  explicit StoreRun(FaultyFiles& files)
      : ini(files), recording(ini, [this](const rt::PlatformEvent& e) { events.push_back(e); }), store(recording) {}

  std::vector<std::string> writes() const { return writesOf(events); }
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

// Storage whose saves are over only when the test says so, as a browser's are a few frames later.
class LaterFiles : public rt::SaveFiles {
 public:
  struct Write {
    std::string bytes, keepAs;
    WriteDone done;
  };
  ReadResult read(std::string_view, std::size_t maxBytes) override {
    if (!stored) return {};
    if (stored->size() > maxBytes) return {ReadResult::Status::TooLarge, stored->substr(0, maxBytes), ""};
    return {ReadResult::Status::Ok, *stored, ""};
  }
  void startReplace(std::string_view, std::string_view bytes, std::string_view keepAs, WriteDone done) override {
    started.push_back({std::string(bytes), std::string(keepAs), std::move(done)});
  }
  std::string where(std::string_view name) const override { return "later/" + std::string(name); }
  // Ends the oldest save still going with that outcome.
  void finish(WriteResult r) {
    Write w = std::move(started.at(ended++));
    if (r.ok) {
      if (!w.keepAs.empty()) kept = stored;
      stored = w.bytes;
    }
    w.done(r);
  }
  size_t going() const { return started.size() - ended; }

  std::optional<std::string> stored;
  std::optional<std::string> kept;
  std::vector<Write> started;
  size_t ended = 0;
};

TEST(ProgressStoreFaults, ASaveThatEndsLaterIsReportedWhenItIsOverInTheOrderSavesWereMade) {
  LaterFiles files;
  files.stored = kSaved;
  rt::IniFileStore ini(files);
  std::vector<rt::PlatformEvent> events;
  rt::RecordingIniStore recording(ini, [&](const rt::PlatformEvent& e) { events.push_back(e); });
  teselas::ProgressStore store(recording);
  teselas::GameState state;
  auto writes = [&] { return writesOf(events); };
  ::testing::internal::CaptureStderr();
  for (double level : {5, 6}) {
    state.Nivel = level;
    state.Monedas = 100 * level;
    store.SaveProgress(state);
  }
  EXPECT_EQ(files.going(), 2u) << "each save is started at once";
  EXPECT_TRUE(writes().empty()) << "nothing is reported before its save is over";
  EXPECT_FALSE(store.saveStatus().failing);

  files.finish({false, "QuotaExceededError: full", rt::SaveProblem::NoSpace});
  EXPECT_EQ(writes(), (std::vector<std::string>{"actual=5 failed", "monedas=500 failed"}));
  EXPECT_TRUE(store.saveStatus().failing);
  EXPECT_EQ(store.saveStatus().problem, rt::SaveProblem::NoSpace);

  files.finish({true, ""});
  EXPECT_EQ(writes(), (std::vector<std::string>{"actual=5 failed", "monedas=500 failed", "actual=6 saved",
                                                "monedas=600 saved"}));
  EXPECT_FALSE(store.saveStatus().failing);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "teselas: cannot save later/niveles.ini: QuotaExceededError: full; the game goes on and tries again at "
            "its next save\n"
            "teselas: later/niveles.ini is saved again\n");
  EXPECT_NE(files.stored->find("actual = 6\nmonedas = 600\n"), std::string::npos) << *files.stored;
}

// A too-large file is kept aside by the first save; saves made while it is going wait for it, so
// none can replace the file before it is kept, and a failed keep is tried again by the next save.
TEST(ProgressStoreFaults, SavesMadeWhileALaterSaveKeepsTheFileAsideWaitForIt) {
  LaterFiles files;
  const std::string large = "[niveles]\nactual = 6\nmonedas = 900\n" + std::string(5 * 1024 * 1024, 'x');
  files.stored = large;
  rt::IniFileStore ini(files);
  teselas::ProgressStore store(ini);
  teselas::GameState state;
  ::testing::internal::CaptureStderr();
  store.LoadLevel(state, false);
  auto save = [&](double level) {
    state.Nivel = level;
    state.Monedas = 100 * level;
    store.SaveProgress(state);
  };
  save(7);
  save(8);
  save(9);
  ASSERT_EQ(files.going(), 1u) << "the later saves wait";
  EXPECT_EQ(files.started[0].keepAs, "niveles.ini.too-large");

  files.finish({false, "cannot keep it", rt::SaveProblem::Other});
  ASSERT_EQ(files.going(), 1u) << "the waiting saves go as one, the newest values";
  EXPECT_EQ(files.started[1].keepAs, "niveles.ini.too-large") << "the keep is tried again";
  EXPECT_NE(files.started[1].bytes.find("actual = 9"), std::string::npos);
  EXPECT_EQ(files.stored, large);

  files.finish({true, ""});
  EXPECT_EQ(files.kept, large);
  save(10);
  ASSERT_EQ(files.going(), 1u);
  EXPECT_EQ(files.started[2].keepAs, "") << "kept once, never again";
  files.finish({true, ""});
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(files.stored->find("actual = 10"), std::string::npos);
}

// In the game: a failed save's notice is said with the solve's own news, stays drawn on the next
// screens, and goes, said, once a save succeeds.
TEST(ProgressStoreFaults, TheGameSaysWhenSavesFailAndWhenOneSucceedsAgain) {
  FaultyFiles files(std::string("[niveles]\nactual = 1\nmonedas = 100\n"));
  files.replaceErrors = {"No space left on device"};
  TestGame g(files);
  const std::string notice = "No se pudo guardar el progreso: no queda espacio libre.";
  auto noticeDrawn = [&] {
    const auto& drawn = g.world.lastDrawn();
    return !drawn.empty() && drawn.back().name == notice;
  };
  auto said = [&](const std::string& text) {
    for (const std::string& a : g.platform.announcements())
      if (a.find(text) != std::string::npos) return true;
    return false;
  };
  ::testing::internal::CaptureStderr();
  g.play();
  g.frames(2);
  EXPECT_FALSE(noticeDrawn());
  for (const char* tile : {"L3", "L8", "L6", "L10", "L9"}) ASSERT_TRUE(g.tap(tile));  // DAVID
  g.frames(2);
  EXPECT_EQ(g.world.screenName(), "room3");
  EXPECT_TRUE(noticeDrawn());
  EXPECT_TRUE(said("¡Correcto! DAVID.")) << "the reader's news first";
  EXPECT_TRUE(said(notice));
  const rt::AccessibleScreen& read = g.platform.screenDescribed();
  ASSERT_FALSE(read.items.empty());
  EXPECT_EQ(read.items.back().label, notice) << "found after everything else";
  EXPECT_EQ(read.items.back().role, rt::AccessibleItem::Role::Text);
  g.enter("room2");
  g.frames(2);
  const std::vector<rt::AccessibleItem>& menu = g.platform.screenDescribed().items;
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(menu[menu.size() - 2].key, "sonido") << "the menu's sound switch, then the notice";
  EXPECT_EQ(menu.back().label, notice);
  g.enter("room1");
  g.frames(2);
  EXPECT_TRUE(noticeDrawn()) << "it stays";
  for (const char* tile : {"L3", "L7", "L4", "L1", "L10"}) ASSERT_TRUE(g.tap(tile));  // JONAS
  g.frames(2);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(g.state().Nivel, 3);
  EXPECT_FALSE(noticeDrawn());
  EXPECT_TRUE(said("Progreso guardado."));
  EXPECT_NE(g.platform.screenDescribed().items.back().label, notice);
}

// Each way a save can fail has its own notice, drawn and said: the first saves of a new
// installation (the menu writes the level and the coins back) fail here.
TEST(ProgressStoreFaults, EachKindOfFailedSaveHasItsOwnNotice) {
  const struct {
    const char* error;
    rt::SaveProblem problem;
    const char* notice;
  } cases[] = {
      {"No space left on device", rt::SaveProblem::Other, "No se pudo guardar el progreso: no queda espacio libre."},
      {"Permission denied", rt::SaveProblem::Other, "No se pudo guardar el progreso: no hay permiso para guardar."},
      {"refused", rt::SaveProblem::Blocked, "No se pudo guardar el progreso: el navegador no deja guardar datos."},
      {"Input/output error", rt::SaveProblem::Other, "No se pudo guardar el progreso: falló el almacenamiento."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    FaultyFiles files(std::nullopt);
    files.replaceErrors = {c.error, c.error};
    files.replaceProblem = c.problem;
    TestGame g(files);
    ::testing::internal::CaptureStderr();
    g.enter("room2");
    g.frames(2);
    ::testing::internal::GetCapturedStderr();
    const auto& drawn = g.world.lastDrawn();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().name, c.notice);
    ASSERT_FALSE(g.platform.announcements().empty());
    EXPECT_NE(g.platform.announcements().back().find(c.notice), std::string::npos);
    // Across the foot of the view, its text centred.
    const rt::Rect view = g.world.view();
    const rt::AccessibleItem& notice = g.platform.screenDescribed().items.back();
    EXPECT_EQ(notice.label, c.notice);
    EXPECT_EQ(notice.box.left, view.left);
    EXPECT_EQ(notice.box.right(), view.right());
    EXPECT_EQ(notice.box.bottom(), view.bottom());
    EXPECT_EQ(drawn.back().x, view.left + view.width / 2);
  }
}

}  // namespace
