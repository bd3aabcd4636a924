// The save folder's files on disk when another user can write into the folder: links planted under
// the names a save might use never redirect a save or its kept copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "runtime/PosixSaveFiles.h"

namespace {

namespace fs = std::filesystem;
using teselas::testing::TempDir;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SaveFiles, LinksPlantedUnderTemporaryNamesNeitherRedirectNorBreakASave) {
  TempDir dir;
  const fs::path victim = dir.path() / "victim";
  const fs::path folder = dir.path() / "shared";
  fs::create_directories(folder);
  const std::string pid = std::to_string(::getpid());
  // Every name this process's save could have had under a guessable scheme.
  const std::vector<std::string> planted = {"niveles.ini." + pid + ".tmp", "niveles.ini.too-large." + pid + ".tmp",
                                            "niveles.ini.tmp", "niveles.ini.too-large.tmp"};
  for (const std::string& name : planted) fs::create_symlink(victim, folder / name);
  std::ofstream(victim) << "precious\n";

  rt::PosixSaveFiles files(folder);
  const auto saved = files.replace("niveles.ini", "[niveles]\nactual = 3\n");
  ASSERT_TRUE(saved.ok) << saved.error;
  const auto copied = files.copy("niveles.ini", "niveles.ini.too-large");
  ASSERT_TRUE(copied.ok) << copied.error;

  EXPECT_EQ(readText(victim), "precious\n");
  EXPECT_FALSE(fs::is_symlink(folder / "niveles.ini"));
  EXPECT_FALSE(fs::is_symlink(folder / "niveles.ini.too-large"));
  EXPECT_EQ(readText(folder / "niveles.ini"), "[niveles]\nactual = 3\n");
  EXPECT_EQ(readText(folder / "niveles.ini.too-large"), "[niveles]\nactual = 3\n");
}

// Temporary files of saves that were killed: those of processes gone are removed (in the old
// name form and the new), a live process's are kept, and foreign names are never touched.
TEST(SaveFiles, StaleTemporaryFilesOfGoneProcessesAreRemovedOnRead) {
  TempDir dir;
  const std::string live = std::to_string(::getpid());
  // A pid past the kernel's largest, so no process has it.
  const std::string gone = "4194305";
  const std::vector<std::pair<std::string, bool>> cases = {
      {"niveles.ini." + gone + ".tmp", false},
      {"niveles.ini." + gone + "-0123456789abcdef.tmp", false},
      {"niveles.ini.too-large." + gone + "-00ff00ff00ff00ff.tmp", false},
      {"niveles.ini." + live + "-0123456789abcdef.tmp", true},
      {"niveles.ini.notes.tmp", true},
      {"otro.ini." + gone + ".tmp", true},
  };
  for (const auto& [name, kept] : cases) std::ofstream(dir.path() / name) << "x";
  rt::PosixSaveFiles files(dir.path());
  files.read("niveles.ini", 1024);
  for (const auto& [name, kept] : cases) EXPECT_EQ(fs::exists(dir.path() / name), kept) << name;
}

}  // namespace
