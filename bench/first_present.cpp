// Preloaded into a program under measure: the first frame it presents ends it at once, so the
// program's whole run, timed from outside, is the time from process start to its first frame.
#include <dlfcn.h>
#include <unistd.h>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  _exit(0);
}
