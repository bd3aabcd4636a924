#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string_view>

#include "runtime/Recording.h"
#include "runtime/World.h"
#include "state/GameState.h"

namespace teselas {

using Json = nlohmann::ordered_json;

// Event lines of the automation interface: one JSON object a line, "frame" and "event" first.
class EventLog {
 public:
  // Events go to out; with null they are dropped.
  explicit EventLog(std::ostream* out) : out_(out) {}

  void write(long frame, std::string_view event, const Json& fields = Json::object());
  void write(long frame, const rt::PlatformEvent& event);

 private:
  std::ostream* out_;
};

// A number as JSON: whole numbers without a fraction, so Room 1 reads 1 and not 1.0.
Json jsonNumber(double value);

// The fields of a state event: every shared variable, the widgets of the screen and the last drawing.
Json stateFields(const rt::World& world, const GameState& state);

}  // namespace teselas
