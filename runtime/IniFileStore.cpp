#include "runtime/IniFileStore.h"

// The library's parser is compiled into this file, so that sanitizer builds check it as well.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>

#include "runtime/Number.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The file's text, or "" with a reason when it is there but cannot be used.
struct ReadResult {
  std::string text;
  std::string problem;
};

ReadResult readGuarded(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return {};
  // A FIFO or a device under the file's name would block or never end.
  if (!fs::is_regular_file(status)) return {"", "is not a regular file and is read as empty"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {"", "cannot be read and is read as empty"};
  std::string text;
  char chunk[64 * 1024];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > IniFileStore::kMaxFileBytes) return {"", "is larger than 4 MiB and is read as empty"};
  }
  return {std::move(text), ""};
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
  std::size_t at = raw.starts_with("\xEF\xBB\xBF") ? 3 : 0;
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

bool writeAll(int fd, const std::string& content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The new content goes to a file beside the old one, reaches the disk, then takes the old one's name:
// rename is atomic, so the file is never empty or half-written, whenever the game is killed.
bool replaceFile(const fs::path& file, const std::string& content, std::string& error) {
  fs::path temp = file;
  temp += "." + std::to_string(::getpid()) + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  if (!ok) error = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    error = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is itself an entry in the folder, which has to reach the disk as well.
  int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// A save killed between writing its temporary file and the rename leaves "<file>.<pid>.tmp" behind.
// Those of processes that no longer run are removed; a live game's save in progress is left alone.
void removeStaleTemps(const fs::path& file) {
  std::error_code ec;
  const std::string prefix = file.filename().string() + ".";
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    long pid = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(entry.path(), ec);
  }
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

class IniFileStore::File : public IniFile {
 public:
  File(IniFileStore& store, fs::path path) : store_(store), path_(std::move(path)) {
    ini_.SetUnicode(true);
    ini_.SetMultiKey(false);
    // Multi-line and quoted values stay plain text to the library (quotes are ours to strip).
    ini_.SetMultiLine(false);
    ini_.SetQuotes(false);
    ini_.SetAllowKeyOnly(false);
    removeStaleTemps(path_);
    ReadResult read = readGuarded(path_);
    if (!read.problem.empty()) std::cerr << "teselas: " << path_.string() << ' ' << read.problem << '\n';
    Prepared prepared = prepare(std::move(read.text));
    tail_ = std::move(prepared.tail);
    if (!prepared.text.empty() && ini_.LoadData(prepared.text) < 0) {
      ini_.Reset();
      std::cerr << "teselas: " << path_.string() << " cannot be parsed and is read as empty\n";
    }
  }

  bool hasKey(std::string_view section, std::string_view key) override { return number(section, key).has_value(); }

  double readNumber(std::string_view section, std::string_view key, double fallback) override {
    return number(section, key).value_or(fallback);
  }

  void writeNumber(std::string_view section, std::string_view key, double value) override {
    const std::string text = numberText(value);
    ini_.SetValue(std::string(section).c_str(), std::string(key).c_str(), text.c_str());
    std::string content;
    if (ini_.Save(content) < 0) {
      store_.warnOnce("cannot prepare " + path_.string());
      return;
    }
    content += tail_;
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (ec) {
      store_.warnOnce("cannot create the folder " + path_.parent_path().string() + ": " + ec.message());
      return;
    }
    std::string error;
    if (!replaceFile(path_, content, error)) store_.warnOnce("cannot write " + path_.string() + ": " + error);
  }

 private:
  std::optional<double> number(std::string_view section, std::string_view key) const {
    const char* value = ini_.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!value) return std::nullopt;
    return parseIniNumber(value);
  }

  IniFileStore& store_;
  fs::path path_;
  CSimpleIniA ini_;
  std::string tail_;  // comment lines after the last entry
};

IniFileStore::IniFileStore(fs::path saveDir) : saveDir_(std::move(saveDir)) {}

IniFileStore::~IniFileStore() = default;

IniFile& IniFileStore::open(std::string_view fileName) {
  assert(fileName.find('/') == std::string_view::npos && "a file name, not a path");
  auto it = files_.find(fileName);
  if (it == files_.end())
    it = files_.emplace(std::string(fileName), std::make_unique<File>(*this, saveDir_ / fileName)).first;
  return *it->second;
}

void IniFileStore::warnOnce(const std::string& message) {
  if (warned_) return;
  warned_ = true;
  std::cerr << "teselas: " << message << "; progress is kept only until the game closes\n";
}

fs::path defaultSaveDir() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return fs::path(data) / "teselas";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  if (home && *home) return fs::path(home) / ".local" / "share" / "teselas";
  std::error_code ec;
  return fs::current_path(ec) / "teselas";
}

}  // namespace rt
