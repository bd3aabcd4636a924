// Loaded with LD_PRELOAD into the game: makes one step of saving niveles.ini fail, or kills the game
// just before it. The steps of a save, counted in the order they happen:
//   1 open of the temporary file, 2 write to it, 3 its fsync, 4 rename over niveles.ini,
//   5 open of the folder, 6 the folder's fsync.
// TESELAS_FAULT_FOLDER  the save folder, as given to --save-dir
// TESELAS_FAULT_STEP    the step that fails (counted over the whole run)
// TESELAS_FAULT         eio, enospc, einval, eintr (fails once, as a signal would) or kill
// TESELAS_FAULT_READS   how many opens of niveles.ini for reading fail with EIO
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Config {
  std::string folder, file;
  int step = 0;
  int error = 0;  // 0: kill
  int reads = 0;
  int seen = 0;
  int tempFd = -1, folderFd = -1;
};

Config& config() {
  static Config c = [] {
    Config c;
    if (const char* f = std::getenv("TESELAS_FAULT_FOLDER")) c.folder = f;
    c.file = c.folder + "/niveles.ini";
    if (const char* s = std::getenv("TESELAS_FAULT_STEP")) c.step = std::atoi(s);
    if (const char* r = std::getenv("TESELAS_FAULT_READS")) c.reads = std::atoi(r);
    const char* kind = std::getenv("TESELAS_FAULT");
    const std::string k = kind ? kind : "";
    c.error = k == "eio" ? EIO : k == "enospc" ? ENOSPC : k == "einval" ? EINVAL : k == "eintr" ? EINTR : 0;
    return c;
  }();
  return c;
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// One step of a save: true when it is to fail (errno set); a kill does not return.
bool failsNow() {
  Config& c = config();
  if (c.folder.empty() || ++c.seen != c.step) return false;
  if (c.error == 0) ::kill(::getpid(), SIGKILL);
  errno = c.error;
  return true;
}

bool isTemp(const char* path) {
  const std::string p = path;
  const std::string& f = config().file;
  return !f.empty() && p.size() > f.size() + 4 && p.compare(0, f.size() + 1, f + ".") == 0 && p.ends_with(".tmp");
}

using OpenFn = int (*)(const char*, int, ...);

// args: what follows flags in the call; open takes a mode only with O_CREAT or O_TMPFILE.
int openWith(OpenFn next, const char* path, int flags, va_list args) {
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
  Config& c = config();
  if (!c.folder.empty()) {
    if ((flags & O_CREAT) && isTemp(path)) {
      if (failsNow()) return -1;
      int fd = next(path, flags, mode);
      c.tempFd = fd;
      return fd;
    }
    if ((flags & O_DIRECTORY) && c.folder == path) {
      if (failsNow()) return -1;
      int fd = next(path, flags, mode);
      c.folderFd = fd;
      return fd;
    }
    if (!(flags & O_CREAT) && c.file == path && c.reads > 0) {
      --c.reads;
      errno = EIO;
      return -1;
    }
  }
  return next(path, flags, mode);
}

}  // namespace

extern "C" {

// open and open64 are one call under two names (which one the game links depends on how it was
// built); each goes on to the real function of its own name.
int open(const char* path, int flags, ...) {
  static auto next = real<OpenFn>("open");
  va_list args;
  va_start(args, flags);
  const int fd = openWith(next, path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char* path, int flags, ...) {
  static auto next = real<OpenFn>("open64");
  va_list args;
  va_start(args, flags);
  const int fd = openWith(next, path, flags, args);
  va_end(args);
  return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
  static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd >= 0 && fd == config().tempFd && failsNow()) return -1;
  return next(fd, data, size);
}

int fsync(int fd) {
  static auto next = real<int (*)(int)>("fsync");
  Config& c = config();
  if (fd >= 0 && (fd == c.tempFd || fd == c.folderFd) && failsNow()) return -1;
  return next(fd);
}

int close(int fd) {
  static auto next = real<int (*)(int)>("close");
  Config& c = config();
  if (fd >= 0 && fd == c.tempFd) c.tempFd = -1;
  if (fd >= 0 && fd == c.folderFd) c.folderFd = -1;
  return next(fd);
}

int rename(const char* from, const char* to) {
  static auto next = real<int (*)(const char*, const char*)>("rename");
  if (isTemp(from) && failsNow()) return -1;
  return next(from, to);
}

}  // extern "C"
