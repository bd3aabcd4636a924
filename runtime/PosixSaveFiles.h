#pragma once

#include <filesystem>

#include "runtime/SaveFiles.h"

namespace rt {

// Save files in one folder of a POSIX file system. A replacement goes to a temporary file beside the
// old one, reaches the disk, takes the old one's name by rename, and the folder is flushed after it.
class PosixSaveFiles : public BlockingSaveFiles {
 public:
  explicit PosixSaveFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  ReadResult read(std::string_view name, std::size_t maxBytes) override;
  WriteResult replace(std::string_view name, std::string_view bytes) override;
  WriteResult copy(std::string_view name, std::string_view copyName) override;
  std::string where(std::string_view name) const override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace rt
