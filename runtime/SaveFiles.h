#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Why a save did not reach storage, in the terms the player is told.
enum class SaveProblem { Other, NoSpace, NoPermission, Blocked };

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
    std::string error;                          // when not ok: why, for a message
    SaveProblem problem = SaveProblem::Other;  // when not ok: why, for the player
  };
  using WriteDone = std::function<void(const WriteResult&)>;

  virtual ~SaveFiles() = default;

  virtual ReadResult read(std::string_view name, std::size_t maxBytes) = 0;
  // Replaces the file whole: a reader, or the next run after a kill or a power cut, finds the old
  // bytes or the new ones, never a mix. With keepAs, the file's present bytes are first kept under
  // that name as well (replacing what it held); when they cannot be, the file is not replaced.
  // done gets the outcome, ok only once the new bytes are on lasting storage: before this returns
  // where storage answers at once (files in a folder), later where it answers later (a browser's),
  // always in the order the writes were started.
  virtual void startReplace(std::string_view name, std::string_view bytes, std::string_view keepAs,
                            WriteDone done) = 0;
  // Where the file is kept, for messages: a path, or a storage key.
  virtual std::string where(std::string_view name) const = 0;
  // What is stored goes when the browser window closes (a private window), as far as can be told;
  // a browser's says so only in the first page of a tab, which tells the player.
  virtual bool temporary() const { return false; }
};

// Storage whose writes are over when they return: files in a folder.
class BlockingSaveFiles : public SaveFiles {
 public:
  // replace and copy: ok only once the new bytes are on lasting storage.
  virtual WriteResult replace(std::string_view name, std::string_view bytes) = 0;
  // Keeps the file's present bytes under another name as well (replacing that one); the file stays.
  virtual WriteResult copy(std::string_view name, std::string_view copyName) = 0;

  void startReplace(std::string_view name, std::string_view bytes, std::string_view keepAs, WriteDone done) final;
};

// The kind of a failure from the system's own words for it (strerror's text, at the end of error).
SaveProblem problemOfSystemError(std::string_view error);

}  // namespace rt
