/*
 * Flattens an INI file into one sorted map and answers lookups from it. Parsing turns each section
 * and key into a single "section/key" name, which later lookups must use in full. Placeholders are
 * filled on every lookup, so the stored texts stay templates, and the count form only chooses a
 * name before handing over to the plain lookup.
 */
#include "runtime/Texts.h"

#include <SimpleIni.h>

#include "runtime/AssetIni.h"
#include "runtime/Types.h"

namespace rt {

namespace {

std::string joined(std::string_view section, std::string_view key) {
  std::string k(section);
  k += '/';
  k += key;
  return k;
}

}  // namespace

Texts Texts::parse(const std::string& text, const std::filesystem::path& file) {
  CSimpleIniA ini;
  loadAssetIni(ini, text, file);
  Texts texts;
  texts.file_ = file;
  CSimpleIniA::TNamesDepend sections, keys;
  ini.GetAllSections(sections);
  for (const auto& s : sections) {
    keys.clear();
    ini.GetAllKeys(s.pItem, keys);
    for (const auto& k : keys) {
      // A backslash and an n in a text are a new line.
      std::string value = ini.GetValue(s.pItem, k.pItem, "");
      // The search resumes just past the new line it put in, as two characters became one at the
      // same position.
      for (size_t at = value.find("\\n"); at != std::string::npos; at = value.find("\\n", at + 1))
        value.replace(at, 2, "\n");
      texts.texts_[joined(s.pItem, k.pItem)] = std::move(value);
    }
  }
  return texts;
}

bool Texts::has(std::string_view name) const { return texts_.find(name) != texts_.end(); }

std::string Texts::get(std::string_view name, Args args) const {
  auto it = texts_.find(name);
  if (it == texts_.end()) return std::string(name);
  std::string out;
  const std::string& text = it->second;
  for (size_t i = 0; i < text.size();) {
    const size_t open = text.find('{', i);
    if (open == std::string::npos) {
      out.append(text, i, std::string::npos);
      break;
    }
    out.append(text, i, open - i);
    const size_t close = text.find('}', open);
    if (close == std::string::npos) {
      out.append(text, open, std::string::npos);
      break;
    }
    // For "{n} left", open is 0 and close is 2, so the field is the one character "n".
    const std::string_view field(text.data() + open + 1, close - open - 1);
    bool filled = false;
    for (const auto& [argName, value] : args)
      if (argName == field) {
        // The value goes straight to the output and is not scanned again, so braces inside an
        // argument stay as they are.
        out += value;
        filled = true;
        break;
      }
    // An unmatched field keeps its braces, so a missing argument shows up in the text.
    if (!filled) out.append(text, open, close - open + 1);
    i = close + 1;
  }
  return out;
}

// n only selects the form; to show the number, the caller must also pass it in args.
std::string Texts::count(std::string_view name, double n, Args args) const {
  const std::string one = std::string(name) + ".one";
  if (approxEqual(n, 1) && has(one)) return get(one, args);
  return get(name, args);
}

std::vector<std::pair<std::string, std::string>> Texts::section(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  // The slash keeps section "menu" from also matching "menus/title".
  const std::string prefix = std::string(section) + "/";
  // The map is sorted, so the names sharing a prefix sit together and the loop can stop at the
  // first mismatch.
  for (auto it = texts_.lower_bound(prefix); it != texts_.end() && it->first.starts_with(prefix); ++it)
    out.emplace_back(it->first.substr(prefix.size()), it->second);
  return out;
}

}  // namespace rt
