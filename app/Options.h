#pragma once

#include <optional>
#include <string>

namespace teselas {

// The command line of the teselas program.
struct Options {
  std::string saveDir;    // empty: the per-user data folder
  std::string assetsDir;  // empty: found next to the program
  bool headless = false;
  std::string scriptFile;  // "-" = standard input
  std::string eventsFile;  // "-" = standard output
  std::optional<long> frames;
  std::string screenshotFile;
  std::string recordFile;
  bool version = false;
  bool help = false;
};

struct OptionsResult {
  Options options;
  std::string error;  // empty when the command line was good
};

OptionsResult parseOptions(int argc, const char* const* argv);

// The option summary printed on a usage error, and the full text of --help.
std::string usageText();
// The help names the save folder used when --save-dir is not given, and the image cache's folder.
std::string helpText(const std::string& defaultSaveDir, const std::string& defaultCacheDir);
std::string versionText();

}  // namespace teselas
