#pragma once
// Every file the game opens is opened close-on-exec, so that no program it starts (xdg-open and the
// browser behind it, for "Mas Juegos") inherits one.

#include <fcntl.h>

#include <cerrno>

namespace rt {

// open(2) with O_CLOEXEC added to flags, made again when a signal interrupts it; -1 with errno set
// when the file cannot be opened. mode is for a file that O_CREAT makes.
inline int openCloexec(const char* file, int flags, mode_t mode = 0644) {
  int fd;
  do fd = ::open(file, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace rt
