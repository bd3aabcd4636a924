// The desktop's backends (a window through SDL, or the offscreen one for --headless) and its files.
#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <vector>

#include "app/App.h"
#include "runtime/IniFileStore.h"
#include "runtime/FileCalls.h"
#include "runtime/Texts.h"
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

namespace {

std::shared_ptr<std::FILE> writeFile(const std::string& file) {
  const int fd = rt::openCloexec(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (fd >= 0 && !f) ::close(fd);
  return f ? std::shared_ptr<std::FILE>(f, std::fclose) : nullptr;
}

bool writeText(std::FILE* f, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
}

// One game at a time per save folder, so a second copy cannot save a lower level over the first's:
// an advisory lock on a file in the folder, held by this process and let go by the kernel however it
// ends, so a killed copy never leaves the folder locked. A folder that cannot hold the lock file
// (one that cannot be made, read-only) is played without it: saves there fail and say so anyway.
// busyText: what the window says when another copy holds the folder ({folder} is filled in).
std::shared_ptr<void> lockSaveFolder(const fs::path& folder, bool window, const std::string& busyText) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / "teselas.lock";
  const int fd = rt::openCloexec(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW);
  if (fd < 0) return nullptr;
  int locked;
  do locked = ::flock(fd, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    if (!busy) return nullptr;
    if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Teselas", busyText.c_str(), nullptr);
    throw RunError(kAlreadyRunningStatus, "another copy of the game is running on the save folder " + folder.string() +
                                              " (it holds " + file.string() + "); close it first");
  }
  return std::shared_ptr<void>(new int(fd), [](void* held) {
    ::close(*static_cast<int*>(held));
    delete static_cast<int*>(held);
  });
}

}  // namespace

RunIo desktopIo(const Options& options) {
  RunIo io;
  if (options.scriptFile == "-") {
    io.script = parseScript(std::cin);
  } else if (!options.scriptFile.empty()) {
    const int fd = rt::openCloexec(options.scriptFile.c_str(), O_RDONLY);
    if (fd < 0) throw RunError(65, "cannot read script " + options.scriptFile);
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in);
    std::istream in(&buffer);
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
    std::shared_ptr<std::FILE> file = writeFile(options.eventsFile);
    if (!file) throw RunError(2, "cannot write events file " + options.eventsFile);
    io.events = [file](const std::string& line) { writeText(file.get(), line + '\n'); };
  }
  // Without an events file a dump still has somewhere to go.
  if (options.eventsFile.empty()) io.dumps = lineTo(std::cout);
  if (!options.recordFile.empty()) {
    std::shared_ptr<std::FILE> file = writeFile(options.recordFile);
    if (!file) throw RunError(2, "cannot write record file " + options.recordFile);
    io.saveRecord = [file](const std::string& script) { return writeText(file.get(), script); };
  }
  return io;
}

Backend desktopBackend(const Options& options, const rt::GameProfile& profile, rt::AdService& ads,
                       const fs::path& executable) {
  Backend b;
  const fs::path assetsDir = options.assetsDir.empty() ? findAssets(executable) : fs::path(options.assetsDir);
  b.assets = std::make_unique<rt::AssetCatalog>(rt::AssetCatalog::load(assetsDir));
  const fs::path saveDir = options.saveDir.empty() ? rt::defaultSaveDir(profile.folder) : fs::path(options.saveDir);
  // The words of the message come with the assets, as every text the player reads.
  const std::string* words = b.assets->text("texts.ini");
  b.texts = std::make_unique<rt::Texts>(rt::Texts::parse(words ? *words : "", assetsDir / "texts.ini"));
  b.held =
      lockSaveFolder(saveDir, !options.headless, b.texts->get("notices/open elsewhere", {{"folder", saveDir.string()}}));
  b.ini = std::make_unique<rt::IniFileStore>(saveDir);
  if (options.headless) {
    auto headless = std::make_unique<rt::HeadlessPlatform>(*b.assets, *b.ini, ads, profile.view);
    rt::CanvasOptions canvas;
    canvas.rasterCache = rt::defaultCacheDir(profile.folder);
    // The browser build's ready-made first screen is drawn at a phone's density (tools/web/first-screen.mjs).
    const char* scale = std::getenv("TESELAS_HEADLESS_SCALE");
    headless->attachCanvas(rt::makeOffscreenCanvas(*b.assets, profile, scale ? std::atof(scale) : 1, canvas));
    b.platform = std::move(headless);
    return b;
  }
  std::string error;
  std::unique_ptr<rt::DesktopPlatform> desktop =
      rt::DesktopPlatform::open(*b.assets, profile, *b.ini, ads, error, rt::defaultCacheDir(profile.folder));
  if (!desktop) throw RunError(3, "cannot open a window (" + error + ")\nuse --headless to run without a display");
  rt::DesktopPlatform* window = desktop.get();
  b.waitForNextFrame = [window] { window->waitForNextFrame(); };
  b.waitWhileStill = [window] { return window->waitWhileStill(); };
  b.platform = std::move(desktop);
  return b;
}

App::App(const Options& options, const fs::path& executable)
    : App(options, desktopIo(options),
          [&executable](const Options& o, const rt::GameProfile& profile, rt::AdService& ads) {
            return desktopBackend(o, profile, ads, executable);
          }) {}

}  // namespace teselas
