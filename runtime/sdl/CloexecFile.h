#pragma once
// SDL reads and writes of files, opened close-on-exec: SDL's own file opener leaves its descriptors
// to every program the game starts (xdg-open and the browser behind it).

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "runtime/FileCalls.h"

namespace rt {

// "rb" reads, "wb" replaces; null when the file cannot be opened (errno says why).
inline SDL_RWops* openRwCloexec(const std::string& file, bool write) {
  const int fd = openCloexec(file.c_str(), write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, write ? "wb" : "rb");
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
  if (!rw) std::fclose(f);
  return rw;
}

}  // namespace rt
