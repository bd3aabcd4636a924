// Frames that would draw what the last one drew are not drawn; the rules still run every frame, and
// screenshots and the drawn list stay those of the picture on the output.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DummyWindow.h"
#include "NoIni.h"
#include "TempDir.h"
#include "game/GameWiring.h"
#include "runtime/DesktopAds.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/sdl/DesktopPlatform.h"
#include "runtime/sdl/SdlCanvas.h"

namespace fs = std::filesystem;

namespace {

using teselas::testing::NoIni;

// Checks that the world runs its rules every frame but presents a picture only when something may
// look different. The fixture builds a tiny asset folder and a one-square screen, whose step
// handler counts rule frames while CountingPlatform counts pictures. Comparing the two counts
// shows which frames were skipped, and pixels read from screenshots show that the output still
// holds the right picture. One test does this offscreen, the other through a desktop window.
const rt::GameProfile kProfile = teselas::GameWiring::profile();

// Counts what reaches the backend.
class CountingPlatform : public rt::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  // Counts a picture and then passes the call on, so the backend still finishes the frame as
  // usual.
  void endFrame() override {
    ++presented;
    HeadlessPlatform::endFrame();
  }
  // Lets a test pretend the picture was lost, without hiding a redraw the base class asks for
  // itself.
  bool mustRedraw() override { return lost || HeadlessPlatform::mustRedraw(); }
  int presented = 0;
  bool lost = false;
};

// Writes its assets before loading the catalog: a 40 by 40 red square and an empty font list,
// which will do because the screen draws no text. Each test makes its own platform and world from
// these members, and the world is a local, so it is gone before the step handler's captured
// fixture is.
struct StillFixture : ::testing::Test {
  StillFixture() {
    fs::create_directories(dir / "images");
    std::ofstream(dir / "images/red.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><rect width=\"40\" height=\"40\" "
           "fill=\"#ff0000\"/></svg>";
    std::ofstream(dir / "fonts.ini") << "";
    assets = rt::AssetCatalog::load(dir);
  }

  // A screen of one red square whose step handler counts the frames the rules saw.
  void defineScreen(rt::World& world) {
    rt::WidgetType square{"square", "red"};
    square.step = [this](rt::Widget&) { ++steps; };
    world.defineType(square);
    world.defineScreen({"a", {{"square", 100, 100}}, nullptr});
    world.enterScreen("a");
  }
  // Reads one pixel of a picture file and leaves the picture's width in the width member for the
  // caller. The point must lie inside the picture. A file that fails to load records a test
  // failure and gives a default colour.
  rt::Color pixel(const fs::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) {
      ADD_FAILURE() << IMG_GetError();
      return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + 4 * x;
    rt::Color c{p[0], p[1], p[2]};
    width = rgba->w;
    SDL_FreeSurface(rgba);
    return c;
  }

  // Must stay above dir, which is initialised from it; members are set up in the order they are
  // declared.
  teselas::testing::TempDir temp;
  fs::path dir = temp.path();
  rt::AssetCatalog assets;
  NoIni ini;
  rt::DesktopAds ads;
  int steps = 0, width = 0;
};

TEST_F(StillFixture, UnchangedFramesRunButAreNotDrawnUntilSomethingChanges) {
  CountingPlatform platform(assets, ini, ads, kProfile.view);
  platform.attachCanvas(rt::makeOffscreenCanvas(assets, kProfile));
  rt::World world(platform, assets, kProfile.view);
  defineScreen(world);
  for (int i = 0; i < 10; ++i) world.frame({});
  EXPECT_EQ(world.framesRun(), 10);
  EXPECT_EQ(steps, 10);
  // Ten frames ran, but only the first had anything new to show.
  EXPECT_EQ(platform.presented, 1);
  ASSERT_EQ(world.lastDrawn().size(), 1u);  // the dump still lists what is on the output
  EXPECT_EQ(world.lastDrawn()[0].name, "red");

  // A screenshot after skipped frames is the picture on the output.
  ASSERT_TRUE(platform.writeScreenshot((dir / "still.png").string()));
  EXPECT_EQ(pixel(dir / "still.png", 100, 100), (rt::Color{255, 0, 0}));

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a widget moved", [&] { world.first("square")->x = 300; }},
      {"asked for (a sound started)", [&] { world.redrawNext(); }},
      {"the output lost its picture", [&] { platform.lost = true; }},
      {"an effect runs",
       [&] {
         // Smoke keeps changing the picture for a while, so this case needs the settling frames in
         // the loop below.
         platform.smoke(50, 50, 20, {0, 0, 255});
       }},
      {"the screen was entered again", [&] { world.gotoScreen("a"); }},
  };
  // The cases share one world and their order counts: the first moves the square to x = 300 and
  // the last enters the screen again, which the pixel checks after the loop rely on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = platform.presented;
    c.change();
    world.frame({});
    EXPECT_EQ(platform.presented, before + 1);
    // The flag stays set until cleared here; left on, it would ask for a redraw in each later
    // frame and the count would never settle.
    platform.lost = false;
    for (int i = 0; i < 40; ++i) world.frame({});  // any puff ends
    const int settled = platform.presented;
    world.frame({});
    EXPECT_EQ(platform.presented, settled);
  }
  // Entered again, the square is back where it started and no longer where it was moved.
  ASSERT_TRUE(platform.writeScreenshot((dir / "again.png").string()));
  EXPECT_EQ(pixel(dir / "again.png", 100, 100), (rt::Color{255, 0, 0}));
  EXPECT_EQ(pixel(dir / "again.png", 300, 100), (rt::Color{0, 0, 0}));
}

TEST_F(StillFixture, AWindowScreenshotAfterSkippedFramesIsTheViewAlone) {
  teselas::testing::useDummyWindow();
  std::string error;
  auto platform = rt::DesktopPlatform::open(assets, kProfile, ini, ads, error);
  if (!platform) GTEST_SKIP() << "no display: " << error;
  rt::World world(*platform, assets, kProfile.view);
  defineScreen(world);
  for (int i = 0; i < 5; ++i) {
    rt::FrameInput in;
    platform->pollInput(in);
    world.frame(in);
  }
  EXPECT_LT(world.framesDrawn(), world.framesRun());
  ASSERT_TRUE(platform->writeScreenshot((dir / "window.png").string()));
  // The 480 by 800 view is fitted whole into the display. On 1280 by 800 the scale is min(2.67, 1)
  // = 1, so the screenshot must be 480 wide, without the space beside the view.
  const double scale = std::min(platform->displaySize().w / 480, platform->displaySize().h / 800);
  const rt::Color c = pixel(dir / "window.png", static_cast<int>(100 * scale), static_cast<int>(100 * scale));
  EXPECT_EQ(width, static_cast<int>(std::lround(480 * scale)));
  // Near-red is accepted, because scaling may shift the colour slightly.
  EXPECT_GT(c.r, 240);
  EXPECT_LT(c.g + c.b, 16);
}

}  // namespace
