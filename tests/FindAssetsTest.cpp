// Where the program looks for its assets without --assets: the build's program reads the source tree,
// an installed copy only what lies under its own prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/App.h"

namespace teselas {
namespace {

namespace fs = std::filesystem;

TEST(FindAssets, TheBuildReadsTheSourceTreeAndAnInstalledCopyOnlyItsOwn) {
  const testing::TempDir tmp;
  struct Case {
    const char* what;
    fs::path program;               // under the case's own folder, unless absolute
    std::vector<fs::path> folders;  // made under the case's folder
    fs::path found;                 // empty: none, so the program stops
  };
  const Case cases[] = {
      {"the program in its build folder", fs::path(TESELAS_BUILD_DIR) / "teselas", {}, TESELAS_ASSETS_BUILD_DIR},
      {"installed: its share/ before a folder beside it",
       "usr/games/teselas",
       {"usr/share/teselas/assets", "usr/games/assets"},
       "usr/share/teselas/assets"},
      {"installed under another prefix",
       "opt/t/bin/teselas",
       {"opt/t/share/teselas/assets"},
       "opt/t/share/teselas/assets"},
      {"unpacked with its assets beside it", "t/teselas", {"t/assets"}, "t/assets"},
      {"installed without its assets", "usr/local/bin/teselas", {}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path root = tmp.path() / std::to_string(n++);
    for (const fs::path& f : c.folders) fs::create_directories(root / f);
    const fs::path program = c.program.is_absolute() ? c.program : root / c.program;
    fs::create_directories(program.parent_path());
    if (c.found.empty()) {
      try {
        findAssets(program);
        ADD_FAILURE() << "found an assets folder";
      } catch (const RunError& e) {
        EXPECT_EQ(e.status(), 2);
        EXPECT_EQ(std::string(e.what()).find(TESELAS_ASSETS_BUILD_DIR), std::string::npos) << e.what();
      }
      continue;
    }
    const fs::path expected = (c.found.is_absolute() ? c.found : root / c.found).lexically_normal();
    EXPECT_EQ(findAssets(program), expected);
  }
}

}  // namespace
}  // namespace teselas
