#include "runtime/web/WebSaveFiles.h"

#include <cstdlib>

extern "C" {
// 0 nothing stored, 1 stored (*bytes malloc'd, *length set), 2 the storage failed (*bytes: the reason).
int tw_storage_read(const char* key, char** bytes, int* length);
// null when stored, else the reason, malloc'd.
char* tw_storage_write(const char* key, const char* bytes, int length);
void tw_notice(const char* text);
}

namespace rt {

namespace {

std::string taken(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

}  // namespace

void WebSaveFiles::noticeOnce() {
  if (noticed_) return;
  noticed_ = true;
  tw_notice(cannotSave_.c_str());
}

SaveFiles::ReadResult WebSaveFiles::read(std::string_view name, std::size_t maxBytes) {
  char* bytes = nullptr;
  int length = 0;
  const int status = tw_storage_read(key(name).c_str(), &bytes, &length);
  ReadResult r;
  if (status == 0) return r;
  if (status == 2) {
    r.status = ReadResult::Status::Failed;
    r.error = taken(bytes);
    noticeOnce();
    return r;
  }
  r.bytes.assign(bytes, static_cast<std::size_t>(length));
  std::free(bytes);
  r.status = ReadResult::Status::Ok;
  if (r.bytes.size() > maxBytes) {
    r.bytes.resize(maxBytes);
    r.status = ReadResult::Status::TooLarge;
  }
  return r;
}

SaveFiles::WriteResult WebSaveFiles::replace(std::string_view name, std::string_view bytes) {
  char* error = tw_storage_write(key(name).c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (!error) return {true, ""};
  noticeOnce();
  return {false, taken(error)};
}

SaveFiles::WriteResult WebSaveFiles::copy(std::string_view name, std::string_view copyName) {
  ReadResult present = read(name, static_cast<std::size_t>(-1));
  if (present.status == ReadResult::Status::Failed) return {false, present.error};
  if (present.status == ReadResult::Status::Missing) return {false, "nothing is stored under " + key(name)};
  return replace(copyName, present.bytes);
}

std::string WebSaveFiles::where(std::string_view name) const { return "the browser's storage, " + key(name); }

}  // namespace rt
