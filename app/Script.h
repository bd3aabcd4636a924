#pragma once

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Types.h"

namespace teselas {

// One line of an automation script.
struct ScriptCommand {
  enum class Kind { Wait, Tap, Back, Key, Dump, Screenshot, Quit };
  Kind kind = Kind::Wait;
  long count = 0;    // frames of wait and back
  rt::Point at;      // view pixel of tap
  std::string key;   // name of key
  std::string file;  // PNG of screenshot
  int line = 0;
};

// A bad script line; what() is "script:LINE: message".
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message)
      : std::runtime_error("script:" + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Reads a whole script; throws ScriptError at the first bad line, so a bad script runs no frame.
std::vector<ScriptCommand> parseScript(std::istream& in);

// Turns the input of each frame into script text that replays it: runs of frames without input
// become "wait N", each Back press "back N" for the frames it is held.
class ScriptWriter {
 public:
  // A frame's input: at most one tap, and only while Back is up; backPressed when a Back press
  // begins on this frame (the program delivers input so).
  void frame(const std::optional<rt::Point>& tap, bool backDown, bool backPressed);
  // A command that runs between frames and shows in the events (dump).
  void command(std::string_view text);
  std::string text();

 private:
  enum class Run { None, Wait, Back };
  void endRun();

  Run run_ = Run::None;
  long count_ = 0;
  std::string out_;
};

}  // namespace teselas
