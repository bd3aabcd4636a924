/*
 * Builds the catalog of sprites, fonts, sounds and INI texts from an asset source, and implements
 * the source that reads a folder on disk. AssetCatalog::load goes through images first, because
 * sprites.ini may only change origins of sprites already found, then through fonts, sounds and the
 * remaining INI files. Images and fonts.ini are required; sprites.ini and sounds are optional. A
 * broken asset throws AssetError before the catalog is returned, so callers never receive a
 * half-filled one.
 */
#include "runtime/Assets.h"

#include <SimpleIni.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

#include "runtime/AssetIni.h"
#include "runtime/IniLines.h"
#include "runtime/Number.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string readHead(const fs::path& file, size_t limit) {
  std::optional<std::string> text = readFileBytes(file, limit);
  if (!text) throw AssetError("cannot read " + file.string());
  return std::move(*text);
}

// The number of a plain attribute such as width="320" or width='320px' in the <svg> start tag.
double attributeNumber(const std::string& tag, const char* name, const fs::path& file) {
  const std::string key = name;
  // Tries each place where the name occurs until one reads as a quoted attribute; the others are
  // passed over.
  for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
    // The name must stand alone (not "stroke-width"), followed by = and a quoted value.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t p = at + key.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    // The value ends at the same kind of quote that opened it.
    const char quote = tag[p++];
    const size_t close = tag.find(quote, p);
    if (close == std::string::npos) break;
    std::string value = tag.substr(p, close - p);
    // "320px" becomes "320", while a bare "px" is left as it is and has no number to give.
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
    const std::optional<double> number = readDouble(value);
    if (number && *number > 0 && std::isfinite(*number)) return *number;
    // The first quoted value decides: if it is not a finite number above 0, no later match is
    // tried and the error below follows.
    break;
  }
  throw AssetError(file.string() + ": the <svg> element has no numeric " + key);
}

// Loads the file's text into ini and returns where its sections and keys stand, for error messages.
IniLines loadIni(CSimpleIniA& ini, const std::string& text, const fs::path& file) {
  // Throws when the text cannot be loaded, so the line index is built only for text that was
  // accepted.
  loadAssetIni(ini, text, file);
  return IniLines(file, text);
}

// Splits "spr_N26.3" into ("spr_N26", 3); a name without a numeric suffix is a single frame.
bool splitFrame(const std::string& stem, std::string& name, int& frame) {
  // The last dot counts, so a name may contain dots of its own: "a.b.2" is frame 2 of "a.b".
  auto dot = stem.rfind('.');
  if (dot == std::string::npos || dot + 1 == stem.size()) return false;
  const char* first = stem.data() + dot + 1;
  const char* last = stem.data() + stem.size();
  auto [ptr, ec] = std::from_chars(first, last, frame);
  // The digits must reach the end of the stem: for "a.3x" parsing stops at the x, and the whole
  // stem is taken as the name of a single frame.
  if (ec != std::errc() || ptr != last) return false;
  name = stem.substr(0, dot);
  return true;
}

}  // namespace

Size svgSize(const fs::path& file) {
  // The <svg> start tag has to end within these 8192 bytes, or the image is refused.
  std::string head = readHead(file, 8192);
  auto start = head.find("<svg");
  if (start == std::string::npos) throw AssetError(file.string() + ": not an SVG image");
  auto end = head.find('>', start);
  if (end == std::string::npos) throw AssetError(file.string() + ": the <svg> element is not closed");
  // Cut off at the tag's end, so the width of an element inside the drawing cannot be taken for
  // the image's own.
  std::string tag = head.substr(start, end - start);
  return {attributeNumber(tag, "width", file), attributeNumber(tag, "height", file)};
}

std::optional<std::vector<std::string>> FolderAssets::list(std::string_view subfolder) const {
  const fs::path dir = subfolder.empty() ? folder_ : folder_ / subfolder;
  // With an error code, a failed lookup counts as no such folder instead of throwing a filesystem
  // error.
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  return names;
}

std::optional<std::string> FolderAssets::read(std::string_view file) const {
  const fs::path path = folder_ / file;
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  return readTextFile(path);
}

// The path already starts with the folder, so it is not joined to it again. A directory does not
// count as a file.
bool FolderAssets::exists(const fs::path& file) const {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

Size FolderAssets::imageSize(const fs::path& file) const { return svgSize(file); }

// The temporary source lives until the inner load returns, and the catalog keeps its own copy of
// the folder path.
AssetCatalog AssetCatalog::load(const fs::path& folder) { return load(FolderAssets(folder)); }

AssetCatalog AssetCatalog::load(const AssetSource& source) {
  AssetCatalog cat;
  const fs::path& folder = source.folder();
  cat.folder_ = folder;
  const fs::path images = folder / "images";
  const std::optional<std::vector<std::string>> imageFiles = source.list("images");
  if (!imageFiles) throw AssetError("missing folder " + images.string());

  // Sprite name to frame number to file. The inner map sorts by number, so the order in which the
  // source lists the files does not matter.
  std::map<std::string, std::map<int, fs::path>> frames;
  for (const std::string& file : *imageFiles) {
    const fs::path path = images / file;
    if (path.extension() != ".svg") continue;
    std::string stem = path.stem().string();
    std::string name;
    int frame = 0;
    if (splitFrame(stem, name, frame))
      frames[name][frame] = path;
    else
      frames[stem][0] = path;
  }
  for (auto& [name, byFrame] : frames) {
    SpriteInfo info;
    info.name = name;
    int expected = 0;
    for (auto& [k, path] : byFrame) {
      // Frames must run from 0 without gaps: with 0, 1 and 3, the third round expects 2, meets 3
      // and reports frame 2 as missing.
      if (k != expected) throw AssetError(name + ": frame " + std::to_string(expected) + " is missing");
      info.frames.push_back(path);
      ++expected;
    }
    // A sprite has one width and height for all its frames, so frame 0 sets them and the others
    // must match exactly.
    Size size = source.imageSize(info.frames.front());
    for (size_t k = 1; k < info.frames.size(); ++k) {
      Size other = source.imageSize(info.frames[k]);
      if (other.w != size.w || other.h != size.h)
        throw AssetError(info.frames[k].string() + ": frame size differs from frame 0");
    }
    info.width = size.w;
    info.height = size.h;
    // The origin is the centre unless sprites.ini says otherwise: a 320 by 320 image gets 160,
    // 160.
    info.originX = size.w / 2;
    info.originY = size.h / 2;
    cat.sprites_.emplace(name, std::move(info));
  }

  const fs::path spritesIni = folder / "sprites.ini";
  if (std::optional<std::string> text = source.read("sprites.ini")) {
    CSimpleIniA ini;
    const IniLines lines = loadIni(ini, *text, spritesIni);
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& s : sections) {
      auto it = cat.sprites_.find(s.pItem);
      // A section that matches no sprite is an error, so a misspelt name does not go unnoticed.
      if (it == cat.sprites_.end())
        throw AssetError(lines.at(s.pItem) + ": [" + s.pItem + "] names no image in " + images.string());
      // A section without an origin key leaves the centre in place.
      if (const char* origin = ini.GetValue(s.pItem, "origin")) {
        const std::vector<std::string_view> xy = splitWords(origin);
        // Any count of words other than two leaves x and y empty, which the check below turns into
        // the error.
        const std::optional<double> x = xy.size() == 2 ? readDouble(xy[0]) : std::nullopt;
        const std::optional<double> y = xy.size() == 2 ? readDouble(xy[1]) : std::nullopt;
        if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
          throw AssetError(lines.at(s.pItem, "origin") + ": [" + s.pItem + "] origin must be two numbers");
        it->second.originX = *x;
        it->second.originY = *y;
      }
    }
  }

  const fs::path fontsIni = folder / "fonts.ini";
  std::optional<std::string> fontsText = source.read("fonts.ini");
  if (!fontsText) throw AssetError("missing " + fontsIni.string());
  CSimpleIniA fonts;
  const IniLines fontLines = loadIni(fonts, *fontsText, fontsIni);
  CSimpleIniA::TNamesDepend sections;
  fonts.GetAllSections(sections);
  for (const auto& s : sections) {
    FontInfo info;
    info.name = s.pItem;
    const char* file = fonts.GetValue(s.pItem, "file");
    if (!file) throw AssetError(fontLines.at(s.pItem) + ": [" + info.name + "] has no file");
    info.file = folder / file;
    const char* size = fonts.GetValue(s.pItem, "size");
    // A missing or unreadable size becomes 0, so the next check reports it together with sizes
    // that are too small.
    info.size = size ? readDouble(size).value_or(0) : 0;
    if (info.size <= 0) throw AssetError(fontLines.at(s.pItem, "size") + ": [" + info.name + "] needs a size above 0");
    // Checked at load time, so a missing font file is reported here and not when text is first
    // drawn.
    if (!source.exists(info.file)) throw AssetError("missing " + info.file.string());
    cat.fonts_.emplace(info.name, std::move(info));
  }

  // No sounds folder simply means no sounds. Files with other extensions are skipped.
  if (std::optional<std::vector<std::string>> soundFiles = source.list("sounds")) {
    for (const std::string& file : *soundFiles) {
      const fs::path path = folder / "sounds" / file;
      auto ext = path.extension();
      if (ext == ".wav" || ext == ".ogg") cat.sounds_[path.stem().string()] = path;
    }
  }

  // The game's own tables (levels.ini) travel with the catalog, so it needs no path to read them.
  if (std::optional<std::vector<std::string>> top = source.list("")) {
    for (const std::string& file : *top) {
      // These two were read above and are not kept as text, so text() returns null for them after
      // loading.
      if (fs::path(file).extension() != ".ini" || file == "sprites.ini" || file == "fonts.ini") continue;
      if (std::optional<std::string> text = source.read(file)) cat.texts_.emplace(file, std::move(*text));
    }
  }
  return cat;
}

const std::string* AssetCatalog::text(std::string_view fileName) const {
  auto it = texts_.find(fileName);
  return it == texts_.end() ? nullptr : &it->second;
}

const SpriteInfo* AssetCatalog::sprite(std::string_view name) const {
  // The pointer leads into the catalog's own map: adding other sprites leaves it valid, but it
  // must not outlive the catalog.
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

const FontInfo* AssetCatalog::font(std::string_view name) const {
  auto it = fonts_.find(name);
  return it == fonts_.end() ? nullptr : &it->second;
}

fs::path AssetCatalog::sound(std::string_view name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? fs::path() : it->second;
}

}  // namespace rt
