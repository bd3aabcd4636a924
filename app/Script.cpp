/*
 * Reads automation scripts into commands and writes a run's input back in the same language, so
 * that parseScript can read what ScriptWriter produced. Reading goes line by line: the comment is
 * cut, the rest split into words, the arguments checked, and a command stored with its line
 * number. A fault throws at once and the commands gathered so far are dropped. Writing merges like
 * frames into one run, which is put out only when something different follows or the text is asked
 * for.
 */
#include "app/Script.h"

#include "app/KeyTaps.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <sstream>

#include "runtime/Number.h"

namespace teselas {

namespace {

// Splits at any whitespace, so the carriage return of a CRLF line end disappears here, and a blank
// line gives an empty list.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The range error is tested first so that a number too large for long gets its own message.
// from_chars accepts a minus sign, so "-3" parses and is refused by the last test; 0 passes.
long frameCount(const std::string& name, const std::string& text, int line) {
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) throw ScriptError(line, name + ": " + text + " frames is too many");
  if (ec != std::errc() || end != text.data() + text.size())
    throw ScriptError(line, name + ": '" + text + "' is not a whole number of frames");
  if (value < 0) throw ScriptError(line, name + ": negative count " + text);
  return value;
}

// Only the form of the number is checked, and that it is finite, not whether the point lies inside
// the view.
double coordinate(const std::string& text, int line) {
  const std::optional<double> value = rt::readDouble(text);
  if (!value || !std::isfinite(*value)) throw ScriptError(line, "tap: '" + text + "' is not a number");
  return *value;
}

std::string number(double v) { return rt::writeDouble(v); }

// Past these a script is not one anyone wrote or recorded (a device such as /dev/zero, a stray binary
// file): it stops with a message before it can fill the memory.
constexpr size_t kMaxLineBytes = 8192;
constexpr int kMaxLines = 1'000'000;

// One line without its end; false at the end of the input.
bool readLine(std::istream& in, std::string& line, int number) {
  // Takes bytes straight from the buffer so that the limit is tested before each one is stored;
  // std::getline would first store an endless line whole. The stream's own state flags are not
  // updated, so the result is the only sign of the end.
  line.clear();
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    // A last line without a newline still counts as a line; the call after it finds nothing and
    // returns false.
    if (c == std::char_traits<char>::eof()) return !line.empty();
    if (c == '\n') return true;
    // A line of exactly 8192 bytes passes; one more byte before the newline throws.
    if (line.size() == kMaxLineBytes)
      throw ScriptError(number, "line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace

std::vector<ScriptCommand> parseScript(std::istream& in) {
  using Kind = ScriptCommand::Kind;
  std::vector<ScriptCommand> script;
  std::string raw;
  for (int line = 1; readLine(in, raw, line); ++line) {
    if (line > kMaxLines) throw ScriptError(line, "more than " + std::to_string(kMaxLines) + " lines");
    std::string_view text = raw;
    // The cut comes before the words are split, so a # ends a file name as well: "screenshot
    // a#1.png" names the file "a".
    if (auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    std::vector<std::string> w = words(text);
    if (w.empty()) continue;
    const std::string& name = w[0];
    const size_t args = w.size() - 1;
    ScriptCommand c;
    c.line = line;
    if (name == "wait") {
      if (args != 1) throw ScriptError(line, "wait takes one number of frames");
      c.kind = Kind::Wait;
      c.count = frameCount(name, w[1], line);
    } else if (name == "tap") {
      if (args != 2) throw ScriptError(line, "tap takes two numbers, X and Y");
      c.kind = Kind::Tap;
      c.at = {coordinate(w[1], line), coordinate(w[2], line)};
    } else if (name == "back") {
      if (args > 1) throw ScriptError(line, "back takes at most one number of frames");
      c.kind = Kind::Back;
      c.count = args == 1 ? frameCount(name, w[1], line) : 1;
    } else if (name == "key") {
      if (args != 1) throw ScriptError(line, "key takes one key name");
      // Checked now so that an unknown key fails before the run starts. The command keeps the word
      // as written, not what read made of it.
      if (KeyTaps::read(w[1]).action == KeyTaps::Action::None)
        throw ScriptError(line, "key: unknown key '" + w[1] + "'");
      c.kind = Kind::Key;
      c.key = w[1];
    } else if (name == "dump" || name == "quit") {
      if (args != 0) throw ScriptError(line, name + " takes nothing after it");
      c.kind = name == "dump" ? Kind::Dump : Kind::Quit;
    } else if (name == "screenshot") {
      if (args == 0) throw ScriptError(line, "screenshot needs a file name");
      // The rest of the line is the file name, spaces included.
      std::string_view rest = text.substr(text.find("screenshot") + name.size());
      // find_first_not_of gives npos when only blanks are left; min turns that into the length,
      // since remove_prefix must not go past the end.
      rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
      rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
      c.kind = Kind::Screenshot;
      c.file = std::string(rest);
    } else {
      throw ScriptError(line, "unknown command '" + name + "'");
    }
    script.push_back(std::move(c));
  }
  return script;
}

void ScriptWriter::frame(const std::optional<rt::Point>& tap, bool backDown, bool backPressed) {
  assert(!(tap && backDown) && "a tap is never delivered while Back is held");
  assert((!backPressed || backDown) && "a Back press is down on its first frame");
  if (tap) {
    endRun();
    out_ += "tap " + number(tap->x) + " " + number(tap->y) + "\n";
    return;
  }
  // Two presses with no gap, held for two frames and one, become "back 2" and "back 1"; without
  // backPressed they would merge into a single "back 3".
  const Run run = backDown ? Run::Back : Run::Wait;
  // Each back command replays as a press of its own.
  if (run != run_ || backPressed) endRun();
  run_ = run;
  ++count_;
}

// The open run goes out first, so the command stands after the frames that came before it.
void ScriptWriter::command(std::string_view text) {
  endRun();
  out_ += text;
  out_ += "\n";
}

// Closes the open run, so a call halfway through splits it: three idle frames, a call and two more
// give "wait 3" and "wait 2", which replay as the same five frames.
std::string ScriptWriter::text() {
  endRun();
  return out_;
}

void ScriptWriter::endRun() {
  if (run_ == Run::Wait) out_ += "wait " + std::to_string(count_) + "\n";
  if (run_ == Run::Back) out_ += "back " + std::to_string(count_) + "\n";
  run_ = Run::None;
  count_ = 0;
}

}  // namespace teselas
