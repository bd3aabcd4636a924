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
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "runtime/Number.h"
#include "runtime/PosixSaveFiles.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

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
  File(IniFileStore& store, std::string name) : store_(store), name_(std::move(name)) {
    ini_.SetUnicode(true);
    ini_.SetMultiKey(false);
    // Multi-line and quoted values stay plain text to the library (quotes are ours to strip).
    ini_.SetMultiLine(false);
    ini_.SetQuotes(false);
    ini_.SetAllowKeyOnly(false);
    SaveFiles::ReadResult read = store_.saveFiles_.read(name_, kMaxFileBytes);
    using Status = SaveFiles::ReadResult::Status;
    if (read.status == Status::Failed)
      std::cerr << "teselas: " << where() << " is read as empty: " << read.error << "\n";
    if (read.status == Status::TooLarge)
      std::cerr << "teselas: " << where() << " is larger than 4 MiB and is read as empty\n";
    Prepared prepared = prepare(read.status == Status::Ok ? std::move(read.bytes) : std::string());
    tail_ = std::move(prepared.tail);
    if (!prepared.text.empty() && ini_.LoadData(prepared.text) < 0) {
      ini_.Reset();
      std::cerr << "teselas: " << where() << " cannot be parsed and is read as empty\n";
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
      store_.warnOnce("cannot prepare " + where());
      return;
    }
    content += tail_;
    SaveFiles::WriteResult written = store_.saveFiles_.replace(name_, content);
    if (!written.ok) store_.warnOnce("cannot write " + where() + ": " + written.error);
  }

 private:
  std::optional<double> number(std::string_view section, std::string_view key) const {
    const char* value = ini_.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!value) return std::nullopt;
    return parseIniNumber(value);
  }

  std::string where() const { return store_.saveFiles_.where(name_); }

  IniFileStore& store_;
  std::string name_;
  CSimpleIniA ini_;
  std::string tail_;  // comment lines after the last entry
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
