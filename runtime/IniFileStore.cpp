#include "runtime/IniFileStore.h"

// The library's parser is compiled into this file, so that sanitizer builds check it as well.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/Number.h"
#include "runtime/PosixSaveFiles.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The text as the library should see it, and the comments at its very end, which the library
// would drop when it saves.
struct Prepared {
  std::string text, tail;
};

Prepared prepare(std::string raw) {
  // A NUL byte would end the library's parse early and hide the lines after it.
  std::replace(raw.begin(), raw.end(), '\0', '\n');
  Prepared out;
  std::size_t at = raw.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  out.text.reserve(raw.size() + 16);
  out.text.append(raw, 0, at);
  std::size_t lastEntryEnd = at;
  while (at < raw.size()) {
    std::size_t end = at;
    while (end < raw.size() && !isLineEnd(raw[end])) ++end;
    std::string_view line = trimmed(std::string_view(raw).substr(at, end - at));
    while (end < raw.size() && isLineEnd(raw[end])) ++end;
    // The library would read the next line into the name of a section left open: make it a comment.
    if (line.starts_with('[') && line.find(']') == std::string_view::npos) out.text += ';';
    out.text.append(raw, at, end - at);
    if (!line.empty() && line.front() != ';' && line.front() != '#') lastEntryEnd = out.text.size();
    at = end;
  }
  out.tail = out.text.substr(lastEntryEnd);
  out.text.resize(lastEntryEnd);
  return out;
}

// Whole numbers are spelled as plain digits, so that every INI reader takes them back exactly.
std::string numberText(double value) {
  return writeDouble(value, std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15);
}

}  // namespace

std::optional<double> parseIniNumber(std::string_view text) {
  text = trimmed(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = trimmed(text.substr(1, text.size() - 2));
  if (text.size() >= 2 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::optional<double> value = readDouble(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

namespace {

void configure(CSimpleIniA& ini) {
  ini.SetUnicode(true);
  ini.SetMultiKey(false);
  // Multi-line and quoted values stay plain text to the library (quotes are ours to strip).
  ini.SetMultiLine(false);
  ini.SetQuotes(false);
  ini.SetAllowKeyOnly(false);
}

// The library's text of the values. The library reads a byte-order mark off the start of a file, so
// text that starts with those bytes (a name made of them) gets one more to lose.
bool saveText(const CSimpleIniA& ini, std::string& text) {
  text.clear();
  if (ini.Save(text) < 0) return false;
  if (text.starts_with(kByteOrderMark)) text.insert(0, kByteOrderMark);
  return true;
}

// The text as the next run would save it again. The library can read an odd file (a comment before
// an odd section, stray line ends) into a shape that it then writes differently; a few rounds of
// reading and writing settle it, so that saving the same values again changes no byte.
std::string settled(std::string text) {
  for (int round = 0; round < 8; ++round) {
    CSimpleIniA ini;
    configure(ini);
    Prepared prepared = prepare(text);
    std::string again;
    if ((!prepared.text.empty() && ini.LoadData(prepared.text) < 0) || !saveText(ini, again)) break;
    again += prepared.tail;
    if (again == text) break;
    text = std::move(again);
  }
  return text;
}

}  // namespace

class IniFileStore::File : public IniFile {
 public:
  File(IniFileStore& store, std::string name) : store_(store), name_(std::move(name)) {
    configure(ini_);
    std::string text = readStored();
    Prepared prepared = prepare(std::move(text));
    tail_ = std::move(prepared.tail);
    if (!prepared.text.empty() && ini_.LoadData(prepared.text) < 0) {
      ini_.Reset();
      std::fprintf(stderr, "teselas: %s cannot be parsed and is read as empty\n", where().c_str());
    }
  }

  bool hasKey(std::string_view section, std::string_view key) override { return number(section, key).has_value(); }

  double readNumber(std::string_view section, std::string_view key, double fallback) override {
    return number(section, key).value_or(fallback);
  }

  void writeNumber(std::string_view section, std::string_view key, double value) override {
    const std::string text = numberText(value);
    ini_.SetValue(std::string(section).c_str(), std::string(key).c_str(), text.c_str());
    dirty_ = true;
    if (batchDepth_ == 0) save();
  }

  void beginBatch() override { ++batchDepth_; }
  void commitBatch() override {
    if (batchDepth_ > 0 && --batchDepth_ == 0 && dirty_) save();
  }
  bool lastSaved() const override { return !failing_; }
  void whenSaved(std::function<void(bool)> done) override {
    if (finished_ == started_)
      done(!failing_);
    else
      waiting_.push_back({started_, std::move(done)});
  }
  SaveStatus saveStatus() const override { return {failing_, problem_, files().temporary()}; }
  std::string readProblem() const override { return readProblem_; }

 private:
  std::optional<double> number(std::string_view section, std::string_view key) const {
    const char* value = ini_.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!value) return std::nullopt;
    return parseIniNumber(value);
  }

  SaveFiles& files() const { return store_.saveFiles_; }
  std::string where(std::string_view name) const { return store_.saveFiles_.where(name); }
  std::string where() const { return where(name_); }
  std::string asideName() const { return name_ + ".too-large"; }

  std::string readStored() {
    using Status = SaveFiles::ReadResult::Status;
    SaveFiles::ReadResult read = files().read(name_, kMaxFileBytes);
    // A fault that passes (a busy disk, a flaky card) is given a second chance.
    if (read.status == Status::Failed) read = files().read(name_, kMaxFileBytes);
    if (read.status == Status::Failed) {
      readProblem_ = read.error.empty() ? "an unknown error" : read.error;
      std::fprintf(stderr, "teselas: cannot read %s (%s); the game plays from the start and leaves the file as it is\n",
                   where().c_str(), readProblem_.c_str());
      return {};
    }
    if (read.status == Status::TooLarge) {
      // Its whole lines are read; the file itself is kept aside before the first save replaces it.
      keepAside_ = true;
      std::size_t lineEnd = read.bytes.find_last_of("\r\n");
      read.bytes.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
      std::fprintf(stderr,
                   "teselas: %s is larger than 4 MiB; its first 4 MiB are read, and the whole file is kept as %s "
                   "when the game saves\n",
                   where().c_str(), where(asideName()).c_str());
    }
    return std::move(read.bytes);
  }

  // Each save is given a number; outcomes come in order, and one outcome ends every save up to its number.
  void save() {
    dirty_ = false;
    const long number = ++started_;
    // The stored values could not be read: they stay on storage, and these stay in memory.
    if (!readProblem_.empty()) return finished(number, {false, "its stored values could not be read"}, false);
    // A file being kept aside first: later saves wait for its outcome, so none replaces it unkept,
    // then go as one with the newest values.
    if (asideInFlight_) {
      held_ = number;
      return;
    }
    write(number);
  }

  void write(long number) {
    std::string content;
    if (!saveText(ini_, content)) return finished(number, {false, "the values cannot be put in INI form"}, true);
    content = settled(content + tail_);
    const bool aside = keepAside_;
    keepAside_ = false;
    asideInFlight_ = aside;
    files().startReplace(name_, content, aside ? asideName() : "",
                         [this, alive = std::weak_ptr<bool>(alive_), number, aside](const SaveFiles::WriteResult& r) {
                           if (!alive.lock()) return;
                           if (aside) {
                             asideInFlight_ = false;
                             if (!r.ok) keepAside_ = true;
                           }
                           finished(number, r, true);
                           if (held_ > number && !asideInFlight_) write(held_);
                         });
  }

  void finished(long number, const SaveFiles::WriteResult& r, bool say) {
    finished_ = number;
    if (r.ok) {
      if (failing_) std::fprintf(stderr, "teselas: %s is saved again\n", where().c_str());
    } else if (say) {
      std::fprintf(stderr, "teselas: cannot save %s: %s; the game goes on and tries again at its next save\n",
                   where().c_str(), r.error.c_str());
    }
    failing_ = !r.ok;
    problem_ = r.problem;
    while (!waiting_.empty() && waiting_.front().first <= number) {
      std::function<void(bool)> done = std::move(waiting_.front().second);
      waiting_.erase(waiting_.begin());
      done(r.ok);
    }
  }

  IniFileStore& store_;
  std::string name_;
  CSimpleIniA ini_;
  std::string tail_;  // comment lines after the last entry
  std::string readProblem_;
  bool keepAside_ = false;  // the file is larger than the store reads
  int batchDepth_ = 0;
  bool dirty_ = false;
  bool failing_ = false;  // the last save did not reach storage
  SaveProblem problem_ = SaveProblem::Other;
  long started_ = 0, finished_ = 0;  // saves, numbered from 1
  std::vector<std::pair<long, std::function<void(bool)>>> waiting_;  // by save number, in order
  bool asideInFlight_ = false;
  long held_ = 0;  // the last save waiting for the one that keeps the file aside
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // outcomes after the store is gone are dropped
};

IniFileStore::IniFileStore(SaveFiles& files) : saveFiles_(files) {}

IniFileStore::IniFileStore(fs::path saveDir)
    : owned_(std::make_unique<PosixSaveFiles>(std::move(saveDir))), saveFiles_(*owned_) {}

IniFileStore::~IniFileStore() = default;

IniFile& IniFileStore::open(std::string_view fileName) {
  assert(fileName.find('/') == std::string_view::npos && "a file name, not a path");
  auto it = files_.find(fileName);
  if (it == files_.end())
    it = files_.emplace(std::string(fileName), std::make_unique<File>(*this, std::string(fileName))).first;
  return *it->second;
}

fs::path defaultSaveDir(std::string_view folder) {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return fs::path(data) / folder;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  if (home && *home) return fs::path(home) / ".local" / "share" / folder;
  std::error_code ec;
  return fs::current_path(ec) / folder;
}

}  // namespace rt
