/*
 * Times the game in a real SDL window: its start-up, its frames against a bare SDL drawing of the
 * same items, its screen changes, and its memory across levels. The constructor builds everything
 * from the assets up to the running game and times each stage. After that the measures drive the
 * game through frame() and queued taps, as a player would. They share one world and one save
 * store, so each begins by storing a level and entering a screen rather than relying on where the
 * last one stopped.
 */
#include "bench/WindowBench.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>

#include "puzzle/PuzzleTypes.h"
#include "state/Game.h"

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The textures of one drawn frame, made up front from the same SVGs and fonts, drawn the way the
// game draws them: the least a frame of that screen can cost on this renderer.
class FloorScene {
 public:
  // An item whose picture, font or texture cannot be made is left out without a message, which
  // makes the floor cheaper than the real screen. SDL_ttf must already be initialised, or no font
  // opens.
  FloorScene(SDL_Renderer* renderer, const rt::AssetCatalog& assets, const std::vector<rt::DrawnItem>& drawn)
      : renderer_(renderer) {
    for (const rt::DrawnItem& d : drawn) {
      Item item;
      if (d.kind == rt::DrawnItem::Kind::Sprite) {
        const rt::SpriteInfo* info = assets.sprite(d.name);
        if (!info || info->frames.empty()) continue;
        const int n = info->frameCount();
        // % keeps the sign of a negative frame, so n is added and the remainder taken again: frame
        // -1 of 4 gives -1, then 3.
        const std::string file = info->frames[static_cast<size_t>(((d.frame % n) + n) % n)].string();
        SDL_Surface* s =
            IMG_LoadSizedSVG_RW(SDL_RWFromFile(file.c_str(), "rb"), static_cast<int>(std::lround(info->width)),
                                static_cast<int>(std::lround(info->height)));
        if (!s) continue;
        item.texture = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        // A negative scale makes w or h negative, so the corner is the smaller edge and the size
        // is made positive. With x 100, origin 10, width 40 and xscale -1, left is 110 and w is
        // -40: the box starts at 70 and is 40 wide.
        double left = d.x - info->originX * d.xscale, top = d.y - info->originY * d.yscale;
        double w = info->width * d.xscale, h = info->height * d.yscale;
        item.dst = {static_cast<float>(std::round(std::min(left, left + w))),
                    static_cast<float>(std::round(std::min(top, top + h))), static_cast<float>(std::fabs(w)),
                    static_cast<float>(std::fabs(h))};
        // SDL turns clockwise for a positive angle, hence the change of sign.
        item.angle = -d.rotation;
        item.colour = d.color;
        // Clamped first, because a value outside 0 to 255 would wrap in a Uint8. An alpha of 0.5
        // becomes 128.
        item.alpha = static_cast<Uint8>(std::lround(std::clamp(d.alpha, 0.0, 1.0) * 255));
      } else {
        const rt::FontInfo* info = assets.font(d.font);
        if (!info) continue;
        // A reference into the map, so that the font opened below is stored there, shared by later
        // texts and closed by the destructor.
        TTF_Font*& font = fonts_[d.font];
        if (!font) font = TTF_OpenFont(info->file.string().c_str(), static_cast<int>(std::lround(info->size)));
        if (!font) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, d.name.c_str(), {d.color.r, d.color.g, d.color.b, 255});
        if (!s) continue;
        item.texture = SDL_CreateTextureFromSurface(renderer, s);
        // Text is centred on x and hangs from y: one 100 pixels wide at x 240 starts at 190. The
        // size is read here because the surface is freed next.
        item.dst = {static_cast<float>(std::lround(d.x - s->w / 2.0)), static_cast<float>(std::round(d.y)),
                    static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_FreeSurface(s);
      }
      if (!item.texture) continue;
      SDL_SetTextureBlendMode(item.texture, SDL_BLENDMODE_BLEND);
      items_.push_back(item);
    }
  }
  // The textures belong to the renderer, so a scene has to end before the renderer is destroyed.
  ~FloorScene() {
    for (Item& i : items_) SDL_DestroyTexture(i.texture);
    for (auto& [name, font] : fonts_) TTF_CloseFont(font);
  }
  // A copy would destroy the same textures and close the same fonts twice.
  FloorScene(const FloorScene&) = delete;
  FloorScene& operator=(const FloorScene&) = delete;

  double frame() {
    const auto t0 = Clock::now();
    // Inside the timing, as in WindowBench::frame, so that both sides of the comparison carry the
    // cost of the event pump.
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Item& i : items_) {
      SDL_SetTextureColorMod(i.texture, i.colour.r, i.colour.g, i.colour.b);
      SDL_SetTextureAlphaMod(i.texture, i.alpha);
      SDL_RenderCopyExF(renderer_, i.texture, nullptr, &i.dst, i.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer_);
    return msSince(t0);
  }

 private:
  struct Item {
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{};
    double angle = 0;
    rt::Color colour;
    Uint8 alpha = 255;
  };
  SDL_Renderer* renderer_;
  std::vector<Item> items_;
  std::map<std::string, TTF_Font*> fonts_;
};

}  // namespace

// Finds the first status line that starts with field and returns its number, in the kB Linux
// prints: "VmRSS:  1234 kB" gives 1234. The field must include the colon, since stol throws on one
// left before the number. A pid of 0 means this process; -1 means no such file or line.
long residentKb(const char* field, int pid) {
  std::ifstream status(pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// Sorts its own copy, so the caller's order is kept. An even count averages the middle two: 4, 1,
// 3, 2 gives 2.5. An empty list gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

WindowBench::WindowBench(const fs::path& assets, const fs::path& saveDir, const fs::path& rasterCache)
    : saveDir_(saveDir) {
  auto t0 = Clock::now();
  assets_ = std::make_unique<rt::AssetCatalog>(rt::AssetCatalog::load(assets));
  ini_ = std::make_unique<rt::IniFileStore>(saveDir);
  start_.assets = msSince(t0);

  // The window and renderer the game's desktop backend makes.
  t0 = Clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
  window_ = SDL_CreateWindow("Teselas bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  // Covers a failed window too, as no renderer is made without one and SDL_GetError still holds
  // the reason.
  if (!renderer_) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
  start_.window = msSince(t0);

  t0 = Clock::now();
  rt::CanvasOptions options;
  options.rasterCache = rasterCache;
  const rt::GameProfile profile = teselas::GameWiring::profile();
  platform_ = std::make_unique<rt::HeadlessPlatform>(*assets_, *ini_, ads_, profile.view);
  auto canvas = rt::SdlCanvas::forWindow(*assets_, profile, renderer_, options);
  // Taken before the move below empties the unique_ptr. The pointer owns nothing and is good only
  // as long as the canvas lives.
  canvas_ = canvas.get();
  platform_->attachCanvas(std::move(canvas));
  start_.canvas = msSince(t0);

  t0 = Clock::now();
  world_ = std::make_unique<rt::World>(*platform_, *assets_, profile.view);
  game_ = std::make_unique<teselas::GameWiring>(*world_);
  game_->start();
  start_.game = msSince(t0);
  start_.firstFrame = frame(false);
}

// Takes things down in the reverse of the order they were built, since the game refers to the
// world and the world to the platform. The canvas draws with the renderer, so the platform has to
// go before it; left to the members' own destruction, it would go after.
WindowBench::~WindowBench() {
  game_.reset();
  world_.reset();
  platform_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Callers enter a screen right after this. The coins are set again each time, so that what an
// earlier round earned or spent does not carry over.
void WindowBench::storeLevel(int level) {
  // Through the game's own store, which keeps what it read.
  rt::IniFile& file = ini_->open("niveles.ini");
  file.writeNumber("niveles", "actual", level);
  file.writeNumber("niveles", "monedas", 1000);
}

// The redraw request comes before the clock starts, while clearing the records falls inside the
// measured time. Events are pumped before the input is polled.
double WindowBench::frame(bool force) {
  if (force) world_->redrawNext();
  const auto t0 = Clock::now();
  SDL_PumpEvents();
  rt::FrameInput input;
  platform_->pollInput(input);
  world_->frame(input);
  platform_->clearRecords();
  return msSince(t0);
}

// Taps the centre of the first widget of the type and runs the frame that takes the tap, so the
// time returned includes the work the tap sets off in that frame. A box at left 100 and 80 wide is
// tapped at x 140. Throws when the screen has no such widget.
double WindowBench::tapType(const std::string& type) {
  rt::Widget* w = world_->first(type);
  if (!w) throw std::runtime_error("no " + type + " on " + world_->screenName());
  const rt::Rect box = world_->imageBox(*w);
  platform_->queueTap({box.left + box.width / 2, box.top + box.height / 2});
  return frame(false);
}

// The floor is built from what the last frame drew, hence the frames run first. Game and floor
// frames alternate so that a change in the machine's load falls on both. The ratio is the median
// of the pairs' ratios, not the ratio of the medians: pairs 6/3 and 10/2 give 3.5, where the
// medians 8 and 2.5 would give 3.2.
FrameFigure WindowBench::pair(const std::string& screen, int pairs) {
  run(5);
  FloorScene floor(renderer_, *assets_, world_->lastDrawn());
  std::vector<double> game, bare, ratios;
  for (int i = 0; i < pairs; ++i) {
    const double g = frame(true), f = floor.frame();
    game.push_back(g);
    bare.push_back(f);
    ratios.push_back(g / f);
  }
  return {screen, median(game), median(bare), median(ratios)};
}

std::vector<FrameFigure> WindowBench::frames(int pairs) {
  std::vector<FrameFigure> out;
  // Goes with the "nine letters" label below; change the two together.
  storeLevel(13);
  world_->enterScreen("room2");
  out.push_back(pair("menu", pairs));
  world_->enterScreen("room1");
  out.push_back(pair("level (nine letters)", pairs));
  tapType("Biblia");
  run(40);  // the popup has opened
  out.push_back(pair("hint open", pairs));
  return out;
}

// Each round walks one circle: menu, level, answer screen, next level, and back to the menu. The
// indexes 0 to 3 used below follow the order of these labels.
std::vector<ChangeFigure> WindowBench::changes(int first, int rounds) {
  std::vector<ChangeFigure> out = {{"menu -> level (tap Jugar)", {}},
                                   {"level -> answer screen (solving tap)", {}},
                                   {"answer screen -> next level (tap Jugar)", {}},
                                   {"level -> menu (Back)", {}}};
  for (int level = first; level < first + rounds; ++level) {
    // Solving a level moves the game on, so the level is stored anew each round: first 5 with 3
    // rounds opens levels 5, 6 and 7 from the menu.
    storeLevel(level);
    world_->enterScreen("room2");
    run(10);
    out[0].ms.push_back(tapType("Jugar"));
    run(10);
    const teselas::GameState& s = game_->state();
    const std::string answer = s.Palabra.value_or("");
    // Tiles already tapped. A repeated letter needs a tile of its own: for "ANA" with an A on
    // tiles 2 and 7, the first A takes 2 and the last takes 7.
    std::set<int> used;
    for (size_t i = 0; i < answer.size(); ++i) {
      // Tiles are numbered from 1, so 0 can mean that none has been found; it also ends the search
      // at the first match.
      int pick = 0;
      for (int k = 1; k <= 12 && !pick; ++k)
        if (!used.count(k) && s.Letra[k] == std::string(1, answer[i])) pick = k;
      if (!pick) throw std::runtime_error("cannot solve level " + std::to_string(level));
      used.insert(pick);
      const double ms = tapType(teselas::tileType(pick));
      // Only the tap that completes the answer changes the screen, so the earlier letters are not
      // recorded.
      if (i + 1 == answer.size()) {
        out[1].ms.push_back(ms);
      }
      run(30);  // the tile's puff ends
    }
    run(10);
    out[2].ms.push_back(tapType("Jugar"));
    run(10);
    // Back is down for the timed frame alone and released before the frames that follow, so the
    // next round starts with it up.
    platform_->setBackDown(true);
    out[3].ms.push_back(frame(false));
    platform_->setBackDown(false);
    run(10);
  }
  return out;
}

// Enters each level's screen directly and reads the resident memory after three frames, giving one
// figure a level in order, so that growth from level to level shows.
std::vector<long> WindowBench::walkLevels(int levels) {
  std::vector<long> kb;
  for (int level = 1; level <= levels; ++level) {
    storeLevel(level);
    world_->enterScreen("room1");
    run(3);
    kb.push_back(residentKb());
  }
  return kb;
}

}  // namespace bench
