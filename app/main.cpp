// teselas: the game in a window, or headless under a script for tests, demos and bug reports.
#include <filesystem>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/App.h"
#include "game/GameWiring.h"
#include "runtime/IniFileStore.h"
#include "runtime/sdl/RasterCache.h"

namespace {

std::filesystem::path executablePath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::absolute(argv0, ec) : self;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace teselas;
#ifdef __GLIBC__
  // Rasterised images come and go with the screens: mapped apart, a freed one leaves nothing resident
  // (glibc would otherwise raise this bound as they are freed and keep them in a fragmenting heap).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  const OptionsResult parsed = parseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::cerr << "teselas: " << parsed.error << "\n" << usageText();
    return 64;
  }
  const Options& options = parsed.options;
  if (options.help) {
    const std::string folder(GameWiring::profile().folder);  // the profile is a temporary
    std::cout << helpText(rt::defaultSaveDir(folder).string(), rt::defaultCacheDir(folder).string());
    return 0;
  }
  if (options.version) {
    std::cout << versionText();
    return 0;
  }
  try {
    App app(options, executablePath(argv[0]));
    while (app.frame()) app.waitForNextFrame();
    return app.finish();
  } catch (const ScriptError& e) {
    std::cerr << e.what() << "\n";
    return 65;
  } catch (const RunError& e) {
    std::cerr << "teselas: " << e.what() << "\n";
    return e.status();
  } catch (const rt::AssetError& e) {
    std::cerr << "teselas: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "teselas: " << e.what() << "\n";
    return 1;
  }
}
