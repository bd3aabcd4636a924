#include "runtime/PosixSaveFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <system_error>

#include "runtime/FileCalls.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

// A call interrupted by a signal did nothing and is made again.
template <typename Call>
auto retried(Call call) {
  for (;;) {
    auto r = call();
    if (r >= 0 || errno != EINTR) return r;
  }
}

std::string reason() { return std::strerror(errno); }

// Writes to lasting storage and closes; on failure errno says why and the file is closed all the same.
bool flushAndClose(int fd) {
  bool ok = retried([&] { return ::fsync(fd); }) == 0;
  int saved = errno;
  // After an interrupted close the descriptor is gone on Linux; only a real error counts.
  if (::close(fd) != 0 && errno != EINTR && ok) return false;
  errno = saved;
  return ok;
}

// A file system that cannot flush a folder (EINVAL) keeps its entries by other means.
bool flushFolder(const fs::path& folder) {
  int dir = openCloexec(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0) return false;
  bool ok = retried([&] { return ::fsync(dir); }) == 0 || errno == EINVAL;
  int saved = errno;
  ::close(dir);
  errno = saved;
  return ok;
}

// A save killed between writing its temporary file and the rename leaves "<file>.<pid>-<random>.tmp"
// behind (or "<file>.too-large.<pid>-<random>.tmp" from a copy; older copies wrote no "-<random>").
// Those of processes that no longer run are removed; a live game's save in progress is left alone.
void removeStaleTemps(const fs::path& file) {
  std::error_code ec;
  const std::string prefix = file.filename().string() + ".";
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    const std::string stem = name.substr(0, name.size() - 4);
    std::string digits = stem.substr(stem.find_last_of('.') + 1);
    digits = digits.substr(0, digits.find('-'));
    long pid = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(entry.path(), ec);
  }
}

// A name beside the file that no one can guess ahead, so another user of a shared folder cannot
// plant a link under it; the pid stays in it for the stale-temp cleanup.
fs::path tempBeside(const fs::path& file) {
  unsigned char noise[8] = {};
  if (::getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) {
    // Only before the kernel's pool is ready; O_EXCL still refuses whatever is there.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::memcpy(noise, &now, sizeof noise);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string tag;
  for (unsigned char b : noise) {
    tag += kHex[b >> 4];
    tag += kHex[b & 15];
  }
  fs::path temp = file;
  temp += "." + std::to_string(::getpid()) + "-" + tag + ".tmp";
  return temp;
}

// Creates a new temporary file beside the file: never one that is there already, never through a link.
int createTemp(const fs::path& file, fs::path& temp) {
  for (int tries = 0; tries < 100; ++tries) {
    temp = tempBeside(file);
    int fd = openCloexec(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Copies the bytes of an open file to another, for a file system without hard links.
bool copyBytes(int from, int to) {
  char chunk[64 * 1024];
  for (;;) {
    ssize_t n = retried([&] { return ::read(from, chunk, sizeof chunk); });
    if (n < 0) return false;
    if (n == 0) return true;
    if (!writeAll(to, chunk, static_cast<std::size_t>(n))) return false;
  }
}

// The temporary file, written whole when ok, takes the file's name; rename is atomic, so the file is
// never empty or half-written, whenever the game is killed. Then the folder, whose entry the rename
// changed, reaches the disk as well.
SaveFiles::WriteResult settle(bool ok, const fs::path& temp, const fs::path& file) {
  if (ok) ok = retried([&] { return ::rename(temp.c_str(), file.c_str()); }) == 0;
  if (!ok) {
    const std::string why = reason();
    ::unlink(temp.c_str());
    return {false, why};
  }
  if (!flushFolder(file.parent_path())) return {false, "flushing the folder: " + reason()};
  return {true, ""};
}

}  // namespace

SaveFiles::ReadResult PosixSaveFiles::read(std::string_view name, std::size_t maxBytes) {
  const fs::path file = folder_ / name;
  removeStaleTemps(file);
  // Non-blocking, so that a FIFO under the file's name cannot hang the game.
  int fd = openCloexec(file.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {ReadResult::Status::Failed, "", reason()};
  }
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0)
    why = reason();
  else if (!S_ISREG(st.st_mode))
    why = "it is not a regular file";
  if (!why.empty()) {
    ::close(fd);
    return {ReadResult::Status::Failed, "", why};
  }
  ReadResult out{ReadResult::Status::Ok, "", ""};
  char chunk[64 * 1024];
  while (out.bytes.size() <= maxBytes) {
    ssize_t n = retried([&] { return ::read(fd, chunk, sizeof chunk); });
    if (n < 0) {
      out = {ReadResult::Status::Failed, "", reason()};
      break;
    }
    if (n == 0) break;
    out.bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (out.status == ReadResult::Status::Ok && out.bytes.size() > maxBytes) {
    out.status = ReadResult::Status::TooLarge;
    out.bytes.resize(maxBytes);
  }
  return out;
}

SaveFiles::WriteResult PosixSaveFiles::replace(std::string_view name, std::string_view bytes) {
  const fs::path file = folder_ / name;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return {false, "making the folder " + folder_.string() + ": " + ec.message()};
  fs::path temp;
  int fd = createTemp(file, temp);
  if (fd < 0) return {false, reason()};
  bool ok = writeAll(fd, bytes.data(), bytes.size());
  if (!ok) {
    int saved = errno;
    ::close(fd);
    errno = saved;
  } else {
    ok = flushAndClose(fd);
  }
  return settle(ok, temp, file);
}

SaveFiles::WriteResult PosixSaveFiles::copy(std::string_view name, std::string_view copyName) {
  const fs::path from = folder_ / name;
  const fs::path to = folder_ / copyName;
  fs::path temp;
  // A second name for the same bytes costs no space; link() never follows or replaces what is there.
  for (int tries = 0; tries < 100; ++tries) {
    temp = tempBeside(to);
    if (::link(from.c_str(), temp.c_str()) == 0) return settle(true, temp, to);
    if (errno != EEXIST) break;
  }
  // A plain copy where the file system has no links.
  int in = openCloexec(from.c_str(), O_RDONLY | O_NONBLOCK);
  if (in < 0) return {false, reason()};
  int out = createTemp(to, temp);
  bool ok = out >= 0 && copyBytes(in, out);
  int saved = errno;
  ::close(in);
  if (out < 0) {
    errno = saved;
    return {false, reason()};
  }
  if (ok) {
    ok = flushAndClose(out);
  } else {
    ::close(out);
    errno = saved;
  }
  return settle(ok, temp, to);
}

std::string PosixSaveFiles::where(std::string_view name) const { return (folder_ / name).string(); }

}  // namespace rt
