#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "runtime/Recording.h"
#include "runtime/World.h"
#include "state/GameState.h"

namespace teselas {

using Json = nlohmann::ordered_json;

// Receives one finished line of text (without its newline).
using LineSink = std::function<void(const std::string& line)>;

// Event lines of the automation interface: one JSON object a line, "frame" and "event" first.
class EventLog {
 public:
  // Events go to the sink; without one they are dropped.
  EventLog() = default;
  explicit EventLog(LineSink sink) : sink_(std::move(sink)) {}

  void write(long frame, std::string_view event, const Json& fields = Json::object());
  void write(long frame, const rt::PlatformEvent& event);

 private:
  LineSink sink_;
};

// A number as JSON: whole numbers without a fraction, so Room 1 reads 1 and not 1.0.
Json jsonNumber(double value);

// The fields of a state event: every shared variable, the widgets of the screen and the last drawing.
Json stateFields(const rt::World& world, const GameState& state);

}  // namespace teselas
