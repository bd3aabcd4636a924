// The desktop's backends (a window through SDL, or the offscreen one for --headless) and its files.
#include <fstream>
#include <iostream>
#include <vector>

#include "app/App.h"
#include "runtime/IniFileStore.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/sdl/DesktopPlatform.h"
#include "runtime/sdl/RasterCache.h"
#include "runtime/sdl/SdlCanvas.h"

namespace teselas {

namespace fs = std::filesystem;

fs::path findAssets(const fs::path& executable) {
  const fs::path dir = executable.parent_path();
  std::vector<fs::path> candidates = {dir / "../share/teselas/assets", dir / "assets"};
  // The source tree's assets are an absolute path of the build machine: only the program built there
  // reads them, never an installed copy (whoever can write that path later would feed it the files).
  std::error_code ec;
  if (fs::equivalent(dir, TESELAS_BUILD_DIR, ec)) candidates.insert(candidates.begin(), TESELAS_ASSETS_BUILD_DIR);
  std::string looked;
  for (const fs::path& c : candidates) {
    if (fs::is_directory(c, ec)) return c.lexically_normal();
    looked += "\n  " + c.lexically_normal().string();
  }
  throw RunError(2, "no assets folder found; looked in:" + looked + "\ngive one with --assets DIR");
}

RunIo desktopIo(const Options& options) {
  RunIo io;
  if (options.scriptFile == "-") {
    io.script = parseScript(std::cin);
  } else if (!options.scriptFile.empty()) {
    std::ifstream in(options.scriptFile);
    if (!in) throw RunError(65, "cannot read script " + options.scriptFile);
    io.script = parseScript(in);
  }
  auto lineTo = [](std::ostream& out) {
    return [&out](const std::string& line) {
      out << line << '\n';
      out.flush();
    };
  };
  if (options.eventsFile == "-") {
    io.events = lineTo(std::cout);
  } else if (!options.eventsFile.empty()) {
    auto file = std::make_shared<std::ofstream>(options.eventsFile, std::ios::trunc);
    if (!*file) throw RunError(2, "cannot write events file " + options.eventsFile);
    io.events = [file](const std::string& line) {
      *file << line << '\n';
      file->flush();
    };
  }
  // Without an events file a dump still has somewhere to go.
  if (options.eventsFile.empty()) io.dumps = lineTo(std::cout);
  if (!options.recordFile.empty()) {
    auto file = std::make_shared<std::ofstream>(options.recordFile, std::ios::trunc);
    if (!*file) throw RunError(2, "cannot write record file " + options.recordFile);
    io.saveRecord = [file](const std::string& script) {
      *file << script;
      file->flush();
      return static_cast<bool>(*file);
    };
  }
  return io;
}

Backend desktopBackend(const Options& options, const rt::GameProfile& profile, rt::AdService& ads,
                       const fs::path& executable) {
  Backend b;
  const fs::path assetsDir = options.assetsDir.empty() ? findAssets(executable) : fs::path(options.assetsDir);
  b.assets = std::make_unique<rt::AssetCatalog>(rt::AssetCatalog::load(assetsDir));
  b.ini = std::make_unique<rt::IniFileStore>(options.saveDir.empty() ? rt::defaultSaveDir(profile.folder)
                                                                     : fs::path(options.saveDir));
  if (options.headless) {
    auto headless = std::make_unique<rt::HeadlessPlatform>(*b.assets, *b.ini, ads, profile.view);
    rt::CanvasOptions canvas;
    canvas.rasterCache = rt::defaultCacheDir(profile.folder);
    headless->attachCanvas(rt::makeOffscreenCanvas(*b.assets, profile, 1, canvas));
    b.platform = std::move(headless);
    return b;
  }
  std::string error;
  std::unique_ptr<rt::DesktopPlatform> desktop =
      rt::DesktopPlatform::open(*b.assets, profile, *b.ini, ads, error, rt::defaultCacheDir(profile.folder));
  if (!desktop) throw RunError(3, "cannot open a window (" + error + ")\nuse --headless to run without a display");
  rt::DesktopPlatform* window = desktop.get();
  b.waitForNextFrame = [window] { window->waitForNextFrame(); };
  b.platform = std::move(desktop);
  return b;
}

App::App(const Options& options, const fs::path& executable)
    : App(options, desktopIo(options),
          [&executable](const Options& o, const rt::GameProfile& profile, rt::AdService& ads) {
            return desktopBackend(o, profile, ads, executable);
          }) {}

}  // namespace teselas
