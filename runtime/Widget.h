#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "runtime/Types.h"

namespace rt {

struct Widget;

using Handler = std::function<void(Widget&)>;
using KeyHandler = std::function<void(Widget&, int keyCode)>;

// A kind of widget: its starting image, where it draws in the stack, and its handlers (each optional).
struct WidgetType {
  std::string name;
  std::string sprite;  // starting image; empty for none
  int depth = 0;       // drawn back to front: higher depth first, like layers of paper
  Handler create, step, draw, tap;
  KeyHandler key;
};

// One widget on the current screen. Its values are public: handlers change them directly.
struct Widget {
  std::uint64_t id = 0;  // creation serial, also the delivery order
  const WidgetType* type = nullptr;
  double x = 0, y = 0;
  std::string sprite;
  double frame = 0;
  double animSpeed = 1;  // frames advanced per game frame; 0 holds the current frame
  double xscale = 1, yscale = 1, rotation = 0;
  Color blend{255, 255, 255};
  double alpha = 1;
  bool visible = true;
  bool active = true;
  bool dead = false;  // destroyed; removed once the running dispatch ends

  // Numbers of the widget type's own (a popup's phase, a banner's position ...).
  std::map<std::string, double, std::less<>> values;

  const std::string& typeName() const { return type->name; }
  bool is(std::string_view typeName) const { return type->name == typeName; }
  double& value(std::string_view name) {
    auto it = values.find(name);
    if (it == values.end()) it = values.emplace(std::string(name), 0.0).first;
    return it->second;
  }
  double valueOr(std::string_view name, double fallback) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
  }
};

}  // namespace rt
