#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Platform.h"
#include "runtime/SaveFiles.h"

namespace rt {

// INI files over a backend's save files, read with SimpleIni behind a guard of our own: the file is
// read only up to a size limit, and every value is checked before it counts as a number. Each write
// replaces the file whole, so a kill at any moment leaves either the old content or the new one.
class IniFileStore : public IniStore {
 public:
  // Only this much of a file is read; a larger one is kept aside whole before it is first replaced.
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

  explicit IniFileStore(SaveFiles& files);
  // Files in a folder of the file system.
  explicit IniFileStore(std::filesystem::path saveDir);
  ~IniFileStore() override;
  IniFileStore(const IniFileStore&) = delete;
  IniFileStore& operator=(const IniFileStore&) = delete;

  // The file is read the first time it is opened; later opens return the same values, so a
  // write that could not reach storage still holds for the rest of the run. A failed save says so
  // on standard error, naming the file and the reason.
  IniFile& open(std::string_view fileName) override;

 private:
  class File;

  std::unique_ptr<SaveFiles> owned_;
  SaveFiles& saveFiles_;
  std::map<std::string, std::unique_ptr<File>, std::less<>> files_;
};

// The value text as a number: surrounding spaces and one pair of double quotes are allowed, the
// rest must be a finite number ("2", "-3", "2.000000", "1e3"); anything else is nothing.
std::optional<double> parseIniNumber(std::string_view text);

// The per-user data folder of the game: $XDG_DATA_HOME/teselas, else ~/.local/share/teselas.
std::filesystem::path defaultSaveDir();

}  // namespace rt
