#include "runtime/sdl/DesktopPlatform.h"

#include "runtime/IniLines.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/sdl/RasterWorker.h"
#include "runtime/sdl/SdlCanvas.h"
#include "runtime/sdl/SdlSound.h"

extern char** environ;

namespace rt {

namespace {

constexpr int kIconSize = 64;

// xdg-open, and the browser it starts, get standard input, output and error and nothing else the
// game holds open (the save folder's lock, an events file, the display's connection).
void openUrlAlone(const std::string& url) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string name = "xdg-open", address = url;
  char* argv[] = {name.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "teselas: cannot open %s: xdg-open: %s\n", url.c_str(), std::strerror(error));
    return;
  }
  // Reaped when it ends, so it leaves no zombie; the game does not wait for it.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
#else
  SDL_OpenURL(url.c_str());
#endif
}

class SdlDesktop final : public DesktopPlatform {
 public:
  SdlDesktop(const AssetCatalog& assets, const GameProfile& profile, IniStore& ini, AdService& ads)
      : assets_(assets), profile_(profile), ini_(ini), ads_(ads), sound_(assets) {}
  ~SdlDesktop() override;

  // Window, renderer and canvas; false with error set when there is no display to show them on.
  bool openWindow(std::string& error, const std::filesystem::path& rasterCache);

  Size displaySize() const override { return canvas_->outputSize(); }
  void beginFrame() override {
    lost_ = false;
    canvas_->beginFrame();
  }
  void drawBackdrop(std::string_view sprite) override { canvas_->drawBackdrop(sprite); }
  void drawSprite(const SpriteDraw& draw) override { canvas_->drawSprite(draw); }
  void drawText(const TextDraw& draw) override { canvas_->drawText(draw); }
  void endFrame() override {
    canvas_->endFrame();
    // The sound device starts opening once the first frame is shown, so it never delays it.
    sound_.open();
  }
  void newScreenVisit() override { canvas_->newScreenVisit(); }
  void prepareImage(std::string_view sprite, int frame) override { canvas_->prepareImage(sprite, frame); }
  bool writeScreenshot(const std::string& file) override { return canvas_->writePng(file); }
  bool mustRedraw() override { return lost_ || canvas_->effectsRunning(); }
  void pollInput(FrameInput& input) override;
  void playSound(std::string_view name, int priority, bool loop) override { sound_.play(name, priority, loop); }
  void setSoundOn(bool on) override { sound_.setOn(on); }
  void smoke(double x, double y, double size, Color color) override { canvas_->smoke(x, y, size, color); }
  void openUrl(const std::string& url) override { openUrlAlone(url); }
  IniStore& ini() override { return ini_; }
  AdService& ads() override { return ads_; }
  void waitForNextFrame() override;
  long waitWhileStill() override;

 private:
  void setIcon(const RasterCache& cache);
  void tapAt(double outputX, double outputY, FrameInput& input);
  // Sees every event as it is queued: a window shown again, resized or reset needs its picture again.
  static int watchEvent(void* self, SDL_Event* event);

  const AssetCatalog& assets_;
  const GameProfile profile_;
  IniStore& ini_;
  AdService& ads_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;

  SdlSound sound_;
  bool watching_ = false;
  std::atomic<bool> lost_{true};  // what the window shows is not the last frame

  // Which of the Back keys are held: Escape, the phone's Back.
  std::array<bool, 2> backHeld_{};
  bool repeating_ = false;  // the last key down was a repeat: the text it types is dropped too
  bool quit_ = false;

  Uint64 nextFrame_ = 0;
  double frameRemainder_ = 0;  // sub-count part of the frame period, so 60 Hz does not drift
};

// Which Back key a key event is, or -1.
int backKeyIndex(const SDL_Keysym& key) {
  if (key.sym == SDLK_ESCAPE) return 0;
  if (key.sym == SDLK_AC_BACK || key.scancode == SDL_SCANCODE_AC_BACK) return 1;
  return -1;
}

// Keys that type no text (Backspace, Return, F1 ...) are reported by name; characters come as text
// input, which follows the keyboard layout and its dead keys (´ then a is "á"). Space types " ",
// which is reported as the key instead.
bool typesNoText(SDL_Keycode sym) {
  if (sym == SDLK_UNKNOWN) return false;
  return sym == SDLK_SPACE || sym < SDLK_SPACE || sym == SDLK_DELETE || (sym & SDLK_SCANCODE_MASK) != 0;
}

// Each character of a piece of typed UTF-8 text on its own.
void addCharacters(std::string_view text, std::vector<std::string>& keys) {
  size_t i = 0;
  while (i < text.size()) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    if (text.substr(i, n) != " ") keys.emplace_back(text.substr(i, n));
    i += n;
  }
}

SdlDesktop::~SdlDesktop() {
  if (watching_) SDL_DelEventWatch(&SdlDesktop::watchEvent, this);
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlDesktop::watchEvent(void* self, SDL_Event* e) {
  auto& desktop = *static_cast<SdlDesktop*>(self);
  if (e->type == SDL_WINDOWEVENT &&
      (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
       e->window.event == SDL_WINDOWEVENT_SHOWN || e->window.event == SDL_WINDOWEVENT_RESTORED))
    desktop.lost_ = true;
  if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) desktop.lost_ = true;
  return 1;
}

bool SdlDesktop::openWindow(std::string& error, const std::filesystem::path& rasterCache) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display for a window: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  // SDL falls back to an invisible offscreen "display" when it finds none; that is no window for a player.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasestr(asked, driver))) {
    error = "no display for a window";
    return false;
  }

  // The view's size, or the largest window of its shape that fits the desktop's usable area.
  const Size view = profile_.view;
  int w = static_cast<int>(view.w), h = static_cast<int>(view.h);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    double fit = std::min({1.0, usable.w / view.w, usable.h / view.h});
    w = std::max(1, static_cast<int>(view.w * fit));
    h = std::max(1, static_cast<int>(view.h * fit));
  }
  window_ = SDL_CreateWindow(profile_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // The view is drawn straight into the window; render targets are only for screenshots.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_AddEventWatch(&SdlDesktop::watchEvent, this);
  watching_ = true;
  setIcon(RasterCache(rasterCache));
  // Typed characters arrive as text input; on a phone asking for it would raise the on-screen keyboard.
  if (!SDL_HasScreenKeyboardSupport()) SDL_StartTextInput();
  CanvasOptions options;
  options.rasterCache = rasterCache;
  canvas_ = SdlCanvas::forWindow(assets_, profile_, renderer_, options);
  return true;
}

void SdlDesktop::setIcon(const RasterCache& cache) {
  const SpriteInfo* icon = assets_.sprite(profile_.iconSprite);
  if (!icon || icon->frames.empty()) return;
  const std::string file = icon->frames.front().string();
  const std::string svg = readFileBytes(file).value_or("");
  if (svg.empty()) throw AssetError("cannot read image " + file);
  // Kept in the raster cache like every image, so a start rasterises nothing it did before.
  const RasterKey key = rasterKey(svg, kIconSize, kIconSize);
  RasterImage image = cache.load(key);
  if (image.empty()) {
    image = rasteriseSvg(file, svg, kIconSize, kIconSize);
    RasterCache(cache).store(key, image);
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                            image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void SdlDesktop::tapAt(double outputX, double outputY, FrameInput& input) {
  Point p = canvas_->toView({outputX, outputY});
  // A tap on the bars beside the view reaches nothing.
  if (Rect{0, 0, profile_.view.w, profile_.view.h}.contains(p)) input.taps.push_back(p);
}

void SdlDesktop::pollInput(FrameInput& input) {
  input.taps.clear();
  input.keys.clear();
  input.backPresses = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) canvas_->updateOutput();
        // A key let go while another window had the focus would stay held.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) backHeld_.fill(false);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        canvas_->dropTextures();
        break;
      case SDL_MOUSEBUTTONUP: {
        // Touches also arrive as mouse events; they are taken as fingers below.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        Size out = canvas_->outputSize();
        // Mouse positions are in window units, which a high-density display packs with more pixels.
        double sx = ww > 0 ? out.w / ww : 1, sy = wh > 0 ? out.h / wh : 1;
        tapAt(e.button.x * sx, e.button.y * sy, input);
        break;
      }
      case SDL_FINGERUP: {
        Size out = canvas_->outputSize();
        tapAt(e.tfinger.x * out.w, e.tfinger.y * out.h, input);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // A key held down does not repeat.
        repeating_ = down && e.key.repeat != 0;
        if (down && e.key.repeat) break;
        int k = backKeyIndex(e.key.keysym);
        if (k >= 0) {
          // Counted as it goes down, so a press released before this poll ends still acts.
          if (down) ++input.backPresses;
          backHeld_[static_cast<size_t>(k)] = down;
        } else if (down && typesNoText(e.key.keysym.sym)) {
          input.keys.emplace_back(SDL_GetKeyName(e.key.keysym.sym));
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (!repeating_) addCharacters(e.text.text, input.keys);
        break;
      default:
        break;
    }
  }
  input.backDown = std::find(backHeld_.begin(), backHeld_.end(), true) != backHeld_.end();
  input.quit = quit_;
}

void SdlDesktop::waitForNextFrame() {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const double period = static_cast<double>(frequency) / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  // The first frame, or one so late (a dragged window, a debugger) that catching up would race: restart.
  if (nextFrame_ == 0 || now > nextFrame_ + static_cast<Uint64>(4 * period)) {
    nextFrame_ = now;
    frameRemainder_ = 0;
  }
  frameRemainder_ += period;
  const auto whole = static_cast<Uint64>(frameRemainder_);
  frameRemainder_ -= static_cast<double>(whole);
  nextFrame_ += whole;
  if (now >= nextFrame_) return;
  // One sleep to the boundary, rounded up: a frame a fraction of a millisecond late costs nothing,
  // while spinning for it would keep a core awake on a still screen.
  const Uint64 left = nextFrame_ - now;
  SDL_Delay(static_cast<Uint32>((left * 1000 + frequency - 1) / frequency));
}

long SdlDesktop::waitWhileStill() {
  // Until an event is queued (input, the window shown, resized or closed), or a second at most.
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = nextFrame_ != 0 ? nextFrame_ : SDL_GetPerformanceCounter();
  SDL_WaitEventTimeout(nullptr, 1000);
  const Uint64 now = SDL_GetPerformanceCounter();
  // The boundaries that passed since the last frame's: the last of them is the frame run now, at
  // once, and pacing starts again from here.
  const long passed = now > start ? static_cast<long>((now - start) * 60 / frequency) : 0;
  nextFrame_ = 0;
  return passed > 0 ? passed - 1 : 0;
}

}  // namespace

std::unique_ptr<DesktopPlatform> DesktopPlatform::open(const AssetCatalog& assets, const GameProfile& profile,
                                                       IniStore& ini, AdService& ads, std::string& error,
                                                       const std::filesystem::path& rasterCache) {
  auto platform = std::make_unique<SdlDesktop>(assets, profile, ini, ads);
  if (!platform->openWindow(error, rasterCache)) return nullptr;
  return platform;
}

}  // namespace rt
