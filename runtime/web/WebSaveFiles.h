#pragma once

#include <string>
#include <utility>

#include "runtime/SaveFiles.h"

namespace rt {

// Save files in the browser's local storage, one entry per file under "<folder>/<name>", the bytes
// kept one character each so that any file, even a damaged one, reads back exactly. Each save
// replaces the entry whole, so of two tabs the last save wins whole. When the storage cannot be
// used (a private window, a full quota) the page says once, in the words of cannotSave, that progress
// will not be kept.
class WebSaveFiles : public SaveFiles {
 public:
  WebSaveFiles(std::string folder, std::string cannotSave)
      : folder_(std::move(folder)), cannotSave_(std::move(cannotSave)) {}

  ReadResult read(std::string_view name, std::size_t maxBytes) override;
  WriteResult replace(std::string_view name, std::string_view bytes) override;
  WriteResult copy(std::string_view name, std::string_view copyName) override;
  std::string where(std::string_view name) const override;

 private:
  std::string key(std::string_view name) const { return folder_ + "/" + std::string(name); }
  void noticeOnce();
  std::string folder_;
  std::string cannotSave_;
  bool noticed_ = false;
};

}  // namespace rt
