#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// The bytes of the game's save files, by file name, in one storage area of the device. The INI rules
// live above this; each backend gives one (files in a folder, the browser's storage).
class SaveFiles {
 public:
  struct ReadResult {
    // Failed: something is stored under the name but cannot be read now (an I/O error, no
    // permission, not a plain file). Missing: nothing is stored under it.
    enum class Status { Missing, Ok, TooLarge, Failed };
    Status status = Status::Missing;
    std::string bytes;  // Ok: the whole file; TooLarge: its first maxBytes bytes
    std::string error;  // Failed: why, for a message
  };
  struct WriteResult {
    bool ok = false;
    std::string error;  // when not ok: why, for a message
  };

  virtual ~SaveFiles() = default;

  virtual ReadResult read(std::string_view name, std::size_t maxBytes) = 0;
  // Replaces the file whole: a reader, or the next run after a kill or a power cut, finds the old
  // bytes or the new ones, never a mix. ok only once the new bytes are on lasting storage.
  virtual WriteResult replace(std::string_view name, std::string_view bytes) = 0;
  // Keeps the file's present bytes under another name as well (replacing that one); the file stays.
  virtual WriteResult copy(std::string_view name, std::string_view copyName) = 0;
  // Where the file is kept, for messages: a path, or a storage key.
  virtual std::string where(std::string_view name) const = 0;
};

}  // namespace rt
