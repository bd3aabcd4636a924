#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/SaveFiles.h"

namespace rt {

// Save files in the browser's IndexedDB, one record per file under "<folder>/<name>", each save one
// transaction that the browser flushes to disk before it reports it done (storage.js beside this).
// The page reads every file into memory before the game starts, so reads answer at once; a save's
// outcome comes a few frames later, through poll. Progress an older build kept in local storage is
// moved over on the first start.
class WebSaveFiles : public SaveFiles {
 public:
  explicit WebSaveFiles(std::string folder) : folder_(std::move(folder)) {}

  ReadResult read(std::string_view name, std::size_t maxBytes) override;
  void startReplace(std::string_view name, std::string_view bytes, std::string_view keepAs, WriteDone done) override;
  std::string where(std::string_view name) const override;
  bool temporary() const override;

  // Hands out the outcomes of the saves that are over, in order; called before every frame.
  void poll();

 private:
  std::string key(std::string_view name) const { return folder_ + "/" + std::string(name); }
  std::string folder_;
  std::vector<WriteDone> waiting_;  // in the order the saves were started, which is the order they end
};

}  // namespace rt
