#pragma once
// The file calls the game makes, each made one way everywhere: every file is opened close-on-exec,
// so that no program the game starts (xdg-open and the browser behind it, for "Mas Juegos")
// inherits one, and a call that a signal interrupts is made again.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace rt {

// open(2) with O_CLOEXEC added to flags; -1 with errno set when the file cannot be opened. mode is
// for a file that O_CREAT makes.
inline int openCloexec(const char* file, int flags, mode_t mode = 0644) {
  int fd;
  do fd = ::open(file, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes all n bytes; false with errno set when it cannot (EIO for a write that wrote nothing).
inline bool writeAll(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = EIO;
      return false;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace rt
