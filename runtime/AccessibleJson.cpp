/*
 * Writes an accessible screen as JSON text by appending to one string, piece by piece. Titles,
 * roles, keys and labels go through quoted, box numbers through number, and the items keep the
 * order they have in the screen.
 */
#include "runtime/AccessibleJson.h"

#include <cstdio>

#include "runtime/Number.h"

namespace rt {

namespace {

// A JSON string; UTF-8 passes through as it is, control characters are escaped.
void quoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Exact, and never an exponent a page's JSON reader refuses (boxes are finite).
void number(std::string& out, double value) { out += writeDouble(value); }

const char* roleName(AccessibleItem::Role role) {
  switch (role) {
    case AccessibleItem::Role::Button:
      return "button";
    case AccessibleItem::Role::Image:
      return "image";
    case AccessibleItem::Role::Text:
      return "text";
  }
  // Reached only by a value outside the enum, which is then announced as plain text.
  return "text";
}

}  // namespace

std::string accessibleScreenJson(const AccessibleScreen& screen) {
  std::string out = "{\"title\":";
  quoted(out, screen.title);
  out += ",\"items\":[";
  for (size_t i = 0; i < screen.items.size(); ++i) {
    const AccessibleItem& item = screen.items[i];
    if (i > 0) out += ',';
    out += "{\"role\":";
    quoted(out, roleName(item.role));
    out += ",\"key\":";
    quoted(out, item.key);
    out += ",\"label\":";
    quoted(out, item.label);
    out += ",\"box\":[";
    number(out, item.box.left);
    out += ',';
    number(out, item.box.top);
    out += ',';
    number(out, item.box.width);
    out += ',';
    number(out, item.box.height);
    out += ']';
    // An item without a pressed state gets no such member at all, which keeps it distinct from one
    // that is not pressed.
    if (item.pressed) out += *item.pressed ? ",\"pressed\":true" : ",\"pressed\":false";
    out += '}';
  }
  out += "]}";
  return out;
}

}  // namespace rt
