/*
 * Turns run state and platform events into JSON text lines for a sink. Both write overloads meet
 * in the one that takes JSON fields, which puts the frame and event name first and hands over the
 * finished text. The state builder only reads the world and the game state, and its helpers share
 * one number converter, so a state line and a platform event show equal numbers alike.
 */
#include "app/EventLog.h"

#include <cmath>

namespace teselas {

namespace {

Json color(rt::Color c) { return Json::array({c.r, c.g, c.b}); }

// An unset value becomes null instead of being left out, so an array built from these keeps its
// full length.
Json value(const std::optional<double>& v) { return v ? jsonNumber(*v) : Json(nullptr); }
Json value(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

// Entries 1..n of an array indexed from 1.
template <typename Array>
Json fromOne(const Array& array, int n) {
  // JSON arrays count from 0, so entry 1 lands at index 0, and the source's entry 0 is never read.
  Json out = Json::array();
  for (int i = 1; i <= n; ++i) out.push_back(value(array[i]));
  return out;
}

Json widgetJson(const rt::World& world, const rt::Widget& w) {
  const rt::Rect box = world.imageBox(w);
  Json j = {{"type", w.typeName()},
            {"x", jsonNumber(w.x)},
            {"y", jsonNumber(w.y)},
            {"left", jsonNumber(box.left)},
            {"top", jsonNumber(box.top)},
            {"right", jsonNumber(box.right())},
            {"bottom", jsonNumber(box.bottom())},
            {"visible", w.visible},
            {"active", w.active},
            {"sprite", w.sprite.empty() ? Json(nullptr) : Json(w.sprite)},
            {"frame", jsonNumber(w.frame)}};
  // Popups are the widgets that keep an opening phase.
  if (auto open = w.values.find("open"); open != w.values.end()) {
    j["scale"] = jsonNumber(w.xscale);
    j["alpha"] = jsonNumber(w.alpha);
    j["open"] = jsonNumber(open->second);
  }
  return j;
}

Json drawnJson(const rt::DrawnItem& d) {
  if (d.kind == rt::DrawnItem::Kind::Text)
    return {{"kind", "text"},          {"text", d.name},       {"font", d.font},
            {"color", color(d.color)}, {"x", jsonNumber(d.x)}, {"y", jsonNumber(d.y)}};
  return {{"kind", "sprite"},
          {"sprite", d.name},
          {"frame", d.frame},
          {"x", jsonNumber(d.x)},
          {"y", jsonNumber(d.y)},
          {"xscale", jsonNumber(d.xscale)},
          {"yscale", jsonNumber(d.yscale)},
          {"alpha", jsonNumber(d.alpha)}};
}

}  // namespace

Json jsonNumber(double v) {
  // Below 2^53 in size a whole double converts to a 64-bit integer exactly: 3.0 becomes 3, while
  // 2.5 stays a double. Infinity and NaN fail the test and stay doubles, which the library dumps
  // as null.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
    return Json(static_cast<std::int64_t>(v));
  return Json(v);
}

void EventLog::write(long frame, std::string_view event, const Json& fields) {
  if (!sink_) return;
  Json line = {{"frame", frame}, {"event", event}};
  // The ordered JSON type keeps insertion order, so these follow the first two; a field named
  // frame or event would replace that value in place.
  for (const auto& [key, v] : fields.items()) line[key] = v;
  sink_(line.dump());
}

void EventLog::write(long frame, const rt::PlatformEvent& event) {
  Json fields = Json::object();
  for (const auto& [key, v] : event.fields) {
    std::visit(
        [&, &key = key](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          // The branch is picked at compile time for each type the variant holds; without this
          // one, 1.0 would not be shortened to 1.
          if constexpr (std::is_same_v<T, double>)
            fields[key] = jsonNumber(x);
          else if constexpr (std::is_same_v<T, rt::Color>)
            fields[key] = color(x);
          else
            fields[key] = x;
        },
        v);
  }
  write(frame, event.event, fields);
}

Json stateFields(const rt::World& world, const GameState& s) {
  Json widgets = Json::array();
  for (const rt::Widget* w : world.widgets()) widgets.push_back(widgetJson(world, *w));
  Json drawn = Json::array();
  for (const rt::DrawnItem& d : world.lastDrawn()) drawn.push_back(drawnJson(d));
  return {{"screen", world.screenName()},
          {"Room", value(s.Room)},
          {"Nivel", value(s.Nivel)},
          {"Monedas", value(s.Monedas)},
          {"Palabra", value(s.Palabra)},
          {"NumeroDeLetras", value(s.NumeroDeLetras)},
          {"Letra", fromOne(s.Letra, kTiles)},
          {"Ocupado", fromOne(s.Ocupado, kSlots)},
          {"PonerLetraEnContenedor", fromOne(s.PonerLetraEnContenedor, kSlots)},
          {"ContenedorContieneLetra", fromOne(s.ContenedorContieneLetra, kSlots)},
          {"LetraEnContenedor", fromOne(s.LetraEnContenedor, kSlots)},
          {"widgets", std::move(widgets)},
          {"drawn", std::move(drawn)}};
}

}  // namespace teselas
