#include "runtime/web/WebSaveFiles.h"

#include <cstdlib>

extern "C" {
// 0 nothing stored, 1 stored (*bytes malloc'd, *length set).
int tw_storage_read(const char* key, char** bytes, int* length);
// Starts a save; outcomes are handed out by tw_storage_finished in the order the saves were started.
void tw_storage_write(const char* key, const char* bytes, int length, const char* keepAs);
// 1 when one more save is over, 0 when none; *problem -1 when it reached storage, else a
// SaveProblem, with *reason malloc'd.
int tw_storage_finished(int* problem, char** reason);
int tw_storage_temporary();
}

namespace rt {

SaveFiles::ReadResult WebSaveFiles::read(std::string_view name, std::size_t maxBytes) {
  char* bytes = nullptr;
  int length = 0;
  ReadResult r;
  if (tw_storage_read(key(name).c_str(), &bytes, &length) == 0) return r;
  r.bytes.assign(bytes, static_cast<std::size_t>(length));
  std::free(bytes);
  r.status = ReadResult::Status::Ok;
  if (r.bytes.size() > maxBytes) {
    r.bytes.resize(maxBytes);
    r.status = ReadResult::Status::TooLarge;
  }
  return r;
}

void WebSaveFiles::startReplace(std::string_view name, std::string_view bytes, std::string_view keepAs,
                                WriteDone done) {
  waiting_.push_back(std::move(done));
  tw_storage_write(key(name).c_str(), bytes.data(), static_cast<int>(bytes.size()),
                   keepAs.empty() ? "" : key(keepAs).c_str());
}

void WebSaveFiles::poll() {
  int problem = -1;
  char* reason = nullptr;
  while (tw_storage_finished(&problem, &reason)) {
    WriteResult r;
    r.ok = problem < 0;
    if (!r.ok) r.problem = static_cast<SaveProblem>(problem);
    if (reason) r.error = reason;
    std::free(reason);
    reason = nullptr;
    if (waiting_.empty()) continue;
    WriteDone done = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    done(r);
  }
}

std::string WebSaveFiles::where(std::string_view name) const { return "the browser's storage, " + key(name); }

bool WebSaveFiles::temporary() const { return tw_storage_temporary() != 0; }

}  // namespace rt
