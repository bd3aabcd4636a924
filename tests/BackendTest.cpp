// The SDL backends: what the offscreen canvas draws (read back from its PNG), the headless backend
// rendering through it, and the desktop window's input when a display is there.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include "DummyWindow.h"
#include "NoIni.h"
#include "TempDir.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/GameWiring.h"
#include "runtime/DesktopAds.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"
#include "runtime/sdl/DesktopPlatform.h"
#include "runtime/sdl/SdlCanvas.h"

namespace fs = std::filesystem;

namespace {

// The backends as the game builds them.
const rt::GameProfile kProfile = teselas::GameWiring::profile();

const rt::Color kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// With no viewBox, one SVG unit is one pixel, and the rect covers the whole image, so a test can
// sample it anywhere and expect the fill.
std::string solidSvg(int w, int h, const std::string& fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" +
         fill + "\"/></svg>";
}

// Replaces a file that is already there. Tests rely on this to change an image or break a font
// after the fixture has written it.
void writeFile(const fs::path& file, const std::string& text) {
  // An ofstream does not make missing folders, so they have to exist before it opens the file.
  fs::create_directories(file.parent_path());
  // The temporary stream is closed at the end of this statement, so the whole text can be read
  // back once the function returns. Binary mode keeps the WAV bytes unchanged.
  std::ofstream(file, std::ios::binary) << text;
}

// A short 16-bit mono click.
void writeWav(const fs::path& file) {
  // 1100 samples at 22050 a second last about 50 ms.
  const int rate = 22050, samples = 1100;
  std::string data;
  for (int i = 0; i < samples; ++i) {
    // The sine peaks at about a quarter of the 16-bit range and repeats every 21 samples or so,
    // roughly 1050 Hz.
    auto v = static_cast<std::int16_t>(8000 * std::sin(i * 0.3));
    // WAV samples are stored low byte first. Masking after the shift gives the right high byte for
    // negative values too.
    data += static_cast<char>(v & 0xff);
    data += static_cast<char>((v >> 8) & 0xff);
  }
  // Shifting the bytes out one by one gives little-endian fields whatever the byte order of the
  // machine.
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data.
  // Here 1100 samples make 2200 data bytes, so the field holds 2236. The byte rate is rate * 2
  // because each mono sample takes two bytes.
  std::string wav = "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) +
                    u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
                    u32(static_cast<std::uint32_t>(data.size())) + data;
  writeFile(file, wav);
}

// A decoded PNG.
struct Picture {
  int width = 0, height = 0;
  std::vector<rt::Color> pixels;
  // Pixels are stored row by row from the top. The index is not checked, so x must be below width
  // and y below height.
  rt::Color at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  bool ink(int x, int y) const {
    rt::Color c = at(x, y);
    // Meant for drawings on black: a channel sum of 96 or less, such as the grey (32, 32, 32),
    // counts as background, so the faintest blur at a glyph's edge does not widen a line. Pure
    // red, with a sum of 255, is ink.
    return c.r + c.g + c.b > 96;
  }
};

Picture readPng(const fs::path& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    // Records the failure without ending the test; the caller gets a 0 x 0 picture with no pixels.
    ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
    return p;
  }
  // RGBA32 puts the bytes in the order R, G, B, A on any machine, which lets the loop below read
  // them at offsets 0, 1 and 2 whatever format the PNG was decoded to.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  p.width = rgba->w;
  p.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are found by pitch rather than 4 * width, since a surface may pad its rows.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) p.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
  }
  SDL_FreeSurface(rgba);
  return p;
}

::testing::AssertionResult near(rt::Color got, rt::Color want, int tolerance = 8) {
  // Each channel has to be within the tolerance by itself, so a large error in one cannot be
  // hidden by the other two. With the default of 8, (247, 0, 0) still passes for red and (246, 0,
  // 0) does not.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
                                       << ")";
}

// A small assets folder of known solid colours, a real font and a click.
struct BackendFixture : ::testing::Test {
  // GoogleTest makes a new fixture object for each test, so the assets are written afresh and a
  // test may change or remove them.
  BackendFixture() {
    // Unequal sides make a swapped width and height, or a wrong quarter turn, visible.
    writeFile(dir / "images/red.svg", solidSvg(20, 10, "#ff0000"));
    writeFile(dir / "images/white.svg", solidSvg(40, 40, "#ffffff"));
    // Three files, numbered from 0, make up the one sprite "frames", with a different colour for
    // each frame.
    writeFile(dir / "images/frames.0.svg", solidSvg(10, 10, "#ff0000"));
    writeFile(dir / "images/frames.1.svg", solidSvg(10, 10, "#00ff00"));
    writeFile(dir / "images/frames.2.svg", solidSvg(10, 10, "#0000ff"));
    // A black stripe half a view pixel wide, at x = 10 of a white square.
    writeFile(dir / "images/line.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
              "<rect width=\"20\" height=\"20\" fill=\"#ffffff\"/>"
              "<rect x=\"10\" y=\"0\" width=\"0.5\" height=\"20\" fill=\"#000000\"/></svg>");
    // Only red gets an origin of its own. The tests expect the other sprites centred on the point
    // they are drawn at: line, 20 wide and drawn at x = 100, starts at 90.
    writeFile(dir / "sprites.ini", "[red]\norigin = 5 2\n");
    // copy_file does not create the target folder.
    fs::create_directories(dir / "fonts");
    // Throws when the font is not installed at this path, so the tests of this fixture need it on
    // the machine.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "fonts/DejaVuSans.ttf");
    writeFile(dir / "fonts.ini", "[Sans]\nfile = fonts/DejaVuSans.ttf\nsize = 20\n");
    writeWav(dir / "sounds/click.wav");
  }

  // Reads the folder on the first call only, so a test can still add files before that. Setting
  // loaded to false makes the next call read again, into the same object, so references handed out
  // earlier then see the new contents.
  rt::AssetCatalog& catalog() {
    if (!loaded) {
      assets = rt::AssetCatalog::load(dir);
      loaded = true;
    }
    return assets;
  }
  // The scale is fixed when the canvas is made: the 480 x 800 view gives a 960 x 1600 picture at
  // 2.
  std::unique_ptr<rt::Canvas> canvas(double scale = 1) { return rt::makeOffscreenCanvas(catalog(), kProfile, scale); }

  // Draws one frame and reads it back.
  Picture render(rt::Canvas& c, const std::function<void(rt::Canvas&)>& draw) {
    c.beginFrame();
    draw(c);
    c.endFrame();
    // Each render overwrites the same file. The returned Picture holds its own pixels, so earlier
    // ones stay valid.
    const fs::path png = dir / "frame.png";
    EXPECT_TRUE(c.writePng(png.string()));
    return readPng(png);
  }
  Picture renderSprite(rt::Canvas& c, const rt::SpriteDraw& d) {
    return render(c, [&](rt::Canvas& cv) { cv.drawSprite(d); });
  }

  // Has to be declared before dir, which is initialised from it, and lives as long as the fixture
  // so that the files stay available to the test.
  teselas::testing::TempDir temp;
  const fs::path dir = temp.path();
  rt::AssetCatalog assets;
  bool loaded = false;
};

rt::SpriteDraw sprite(std::string_view name, double x, double y) {
  rt::SpriteDraw d;
  d.sprite = name;
  d.x = x;
  d.y = y;
  return d;
}

// The box follows from the origin: left is x - 5 * xscale, so 95 normally and 90 at xscale 2.
// Mirrored, the 5 pixels left of the origin lie to its right, giving 85 to 105. After the quarter
// turn the 15 pixels right of the origin point up and the 2 above it point left, so the box starts
// at (98, 185).
TEST_F(BackendFixture, SpriteCoversItsOriginRelativeBoxAtEveryScale) {
  // red is 20 x 10 with its origin at (5, 2); drawn at (100, 200).
  struct Case {
    double scale, xscale, yscale, rotation;
    rt::Rect box;  // expected, in view pixels
  } cases[] = {
      {1, 1, 1, 0, {95, 198, 20, 10}},
      {2, 1, 1, 0, {95, 198, 20, 10}},
      {1, 2, 1, 0, {90, 198, 40, 10}},
      {1, -1, 1, 0, {85, 198, 20, 10}},  // mirrored about the origin
      {2, 1, -1, 0, {95, 192, 20, 10}},
      {1, 1, 1, 90, {98, 185, 10, 20}},  // a quarter turn counter-clockwise about the
                                         // origin
      {2, 1, 1, 90, {98, 185, 10, 20}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " xscale " << k.xscale << " yscale " << k.yscale
                                    << " rotation " << k.rotation);
    auto c = canvas(k.scale);
    rt::SpriteDraw d = sprite("red", 100, 200);
    d.xscale = k.xscale;
    d.yscale = k.yscale;
    d.rotation = k.rotation;
    Picture p = renderSprite(*c, d);
    // Asserted before any pixel is looked up, because the coordinates below are only valid in a
    // picture of this size.
    ASSERT_EQ(p.width, 480 * k.scale);
    ASSERT_EQ(p.height, 800 * k.scale);
    // A turned image may blur its edge by a pixel.
    const int fuzz = k.rotation == 0 ? 0 : 1;
    // These are the first and last pixels inside the box. The right and bottom edges are
    // exclusive: the first case ends at 115, so 114 is the last red column and 115 must be black.
    const int l = static_cast<int>(k.box.left * k.scale) + fuzz, t = static_cast<int>(k.box.top * k.scale) + fuzz;
    const int r = static_cast<int>(k.box.right() * k.scale) - 1 - fuzz;
    const int b = static_cast<int>(k.box.bottom() * k.scale) - 1 - fuzz;
    EXPECT_TRUE(near(p.at(l, t), kRed));
    EXPECT_TRUE(near(p.at(r, b), kRed));
    // Without a turn this is the pixel right next to the box. With one, the sample inside has
    // moved in by 1 and this one lies 2 beyond the edge, so the two blurred pixels between them
    // are not judged.
    EXPECT_TRUE(near(p.at(l - 1 - 2 * fuzz, t), kBlack));
    EXPECT_TRUE(near(p.at(l, t - 1 - 2 * fuzz), kBlack));
    EXPECT_TRUE(near(p.at(r + 1 + 2 * fuzz, b), kBlack));
    EXPECT_TRUE(near(p.at(r, b + 1 + 2 * fuzz), kBlack));
  }
}

TEST_F(BackendFixture, ImagesAreRasterisedAtTheOutputScale) {
  // The half-pixel stripe is one crisp output pixel at 2x; at 1x it can only be a grey blur.
  auto sharp = canvas(2);
  // The stripe starts at view x 90 + 10 = 100 and is 0.5 wide, which at 2x is exactly output
  // column 200.
  Picture p = renderSprite(*sharp, sprite("line", 100, 100));  // left edge at view x 90
  EXPECT_TRUE(near(p.at(199, 200), kWhite));
  EXPECT_TRUE(near(p.at(200, 200), kBlack));
  EXPECT_TRUE(near(p.at(201, 200), kWhite));

  auto plain = canvas(1);
  Picture q = renderSprite(*plain, sprite("line", 100, 100));
  // At 1x the stripe covers half of column 100, so the pixel should be far from both black and
  // white.
  EXPECT_FALSE(near(q.at(100, 100), kBlack, 40));
  EXPECT_FALSE(near(q.at(100, 100), kWhite, 40));
}

TEST_F(BackendFixture, AlphaAndBlendColour) {
  struct Case {
    double alpha;
    rt::Color blend, expected;
  } cases[] = {
      {0, kWhite, kBlack},  // invisible
      {-1, kWhite, kBlack},
      {1.4, kWhite, kWhite},  // above 1 is opaque
      {0.5, kWhite, {128, 128, 128}},
      {1, {0, 255, 0}, kGreen},  // white tinted by the blend colour
      {1, {200, 100, 50}, {200, 100, 50}},
  };
  // One canvas serves all the cases, so each frame has to start from black: half-transparent white
  // over the white square of the case before would come out white instead of grey.
  auto c = canvas();
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << k.alpha);
    rt::SpriteDraw d = sprite("white", 240, 400);
    d.alpha = k.alpha;
    d.blend = k.blend;
    // (240, 400) is the middle of both the view and the 40 x 40 square. The blend colour
    // multiplies the image, so white takes on exactly that colour.
    EXPECT_TRUE(near(renderSprite(*c, d).at(240, 400), k.expected, 10));
  }
  // A scale of exactly zero draws nothing.
  rt::SpriteDraw flat = sprite("white", 240, 400);
  flat.xscale = 0;
  EXPECT_TRUE(near(renderSprite(*c, flat).at(240, 400), kBlack));
}

// The index wraps over the three frames in both directions: 7 gives frame 1 and -1 gives frame 2.
// A plain % would leave -1 negative in C++.
TEST_F(BackendFixture, FrameIndexSelectsAndWraps) {
  struct Case {
    int frame;
    rt::Color expected;
  } cases[] = {{0, kRed}, {1, kGreen}, {2, kBlue}, {3, kRed}, {7, kGreen}, {-1, kBlue}};
  auto c = canvas();
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << k.frame);
    rt::SpriteDraw d = sprite("frames", 50, 50);
    d.frame = k.frame;
    EXPECT_TRUE(near(renderSprite(*c, d).at(50, 50), k.expected));
  }
  // An unknown sprite draws nothing and does not fail.
  EXPECT_TRUE(near(renderSprite(*c, sprite("nothing", 50, 50)).at(50, 50), kBlack));
}

// Rows of ink grouped into lines: each with its top, bottom and horizontal extent in output pixels.
struct InkLine {
  // All four bounds are inclusive.
  int top, bottom, left, right;
};
// Scans from the top; a row with ink opens a line or extends the current one, and a row without
// ink closes it. An accent separated from its letter by an empty row would therefore count as a
// line of its own, so texts measured with this need plain capitals.
std::vector<InkLine> inkLines(const Picture& p) {
  std::vector<InkLine> lines;
  bool inLine = false;
  for (int y = 0; y < p.height; ++y) {
    // Starting values for an empty row: right stays at -1 when no ink is found, which is the test
    // used below.
    int left = p.width, right = -1;
    for (int x = 0; x < p.width; ++x)
      if (p.ink(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    if (right < 0) {
      inLine = false;
      continue;
    }
    if (!inLine) lines.push_back({y, y, left, right});
    InkLine& l = lines.back();
    l.bottom = y;
    l.left = std::min(l.left, left);
    l.right = std::max(l.right, right);
    inLine = true;
  }
  return lines;
}

TEST_F(BackendFixture, TextIsCentredAndWrappedAt460) {
  // Capitals without descenders, so lines are separated by empty rows.
  const std::string longWord(40, 'W');
  struct Case {
    std::string text;
    int lines;  // 0: several
    bool fits;  // every line within the wrap width
  } cases[] = {
      {"HOLA", 1, true},
      {"UNO DOS TRES CUATRO CINCO SEIS SIETE OCHO NUEVE DIEZ ONCE DOCE TRECE CATORCE", 0, true},
      {longWord, 1, false},  // one word wider than the wrap stays on its line
      {"AB " + longWord + " CD", 3, false},
  };
  for (double scale : {1.0, 2.0}) {
    auto c = canvas(scale);
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.text << " at scale " << scale);
      Picture p = render(*c, [&](rt::Canvas& cv) { cv.drawText({k.text, "Sans", kWhite, 240, 100}); });
      std::vector<InkLine> lines = inkLines(p);
      if (k.lines > 0)
        EXPECT_EQ(lines.size(), static_cast<size_t>(k.lines));
      else
        EXPECT_GE(lines.size(), 2u);
      ASSERT_FALSE(lines.empty());
      // The ink may start up to 10 view pixels below y, which leaves room for the space a font
      // keeps above its capitals.
      EXPECT_GE(lines.front().top, 100 * scale);  // the first line's top is at y
      EXPECT_LT(lines.front().top, (100 + 10) * scale);
      for (size_t i = 0; i < lines.size(); ++i) {
        const InkLine& l = lines[i];
        // The 3 pixels of slack allow for the ink not filling the measured width of the text
        // evenly on both sides.
        EXPECT_NEAR((l.left + l.right) / 2.0, 240 * scale, 3 * scale) << "line " << i;
        if (k.fits) {
          EXPECT_LE(l.right - l.left, 460 * scale) << "line " << i;
        }
        if (i > 0) {
          EXPECT_GT(l.top, lines[i - 1].bottom);
        }
      }
      if (!k.fits) {
        // The middle line is the long word in both cases: index 0 of one line, and index 1 of
        // three, between AB and CD.
        EXPECT_GT(lines[lines.size() / 2].right - lines[lines.size() / 2].left, 460 * scale);
      }
    }
  }
  // Text is drawn in the colour given; an unknown font draws nothing.
  auto c = canvas();
  Picture red = render(*c, [](rt::Canvas& cv) { cv.drawText({"IIII", "Sans", kRed, 240, 100}); });
  bool sawRed = false;
  // The exact place of the strokes depends on the font, so a stretch around the centre is
  // searched. The tight tolerance accepts only a pixel fully covered in red, not a blurred edge.
  for (int x = 220; x < 260; ++x) sawRed = sawRed || near(red.at(x, 110), kRed, 2);
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(inkLines(render(*c, [](rt::Canvas& cv) { cv.drawText({"HOLA", "Nope", kWhite, 240, 100}); })).empty());
}

TEST_F(BackendFixture, SmokePuffDrawsOverEverythingAndEndsByItself) {
  for (bool withImage : {true, false}) {
    SCOPED_TRACE(withImage ? "spr_Humo" : "soft circle");
    if (withImage) {
      writeFile(dir / "images/spr_Humo.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
                "<circle cx=\"16\" cy=\"16\" r=\"16\" fill=\"#ffffff\"/></svg>");
    } else {
      fs::remove(dir / "images/spr_Humo.svg");
    }
    // Makes canvas() read the folder again. Otherwise the second round would still use a catalog
    // that lists the image just removed.
    loaded = false;
    auto c = canvas();
    rt::SpriteDraw blue = sprite("white", 240, 400);
    blue.blend = kBlue;
    // Asked for before the frame begins, yet it must show on top of the square drawn during that
    // frame.
    c->smoke(240, 400, 50, kRed);
    Picture first = renderSprite(*c, blue);
    rt::Color mid = first.at(240, 400);
    // The square has no red of its own, so any found here comes from the puff.
    EXPECT_GT(mid.r, 60);  // red laid over the blue square
    // Nothing cancels the puff; drawing 60 more frames has to be enough to end it. The zero
    // tolerance below then allows no trace of red.
    for (int i = 0; i < 60; ++i) {
      c->beginFrame();
      c->drawSprite(blue);
      c->endFrame();
    }
    EXPECT_TRUE(near(renderSprite(*c, blue).at(240, 400), kBlue, 0));
  }
}

TEST_F(BackendFixture, TheCanvasTakesItsViewAndItsSmokeImageFromTheGame) {
  // A square puff reaches corners that the soft circle drawn without an image leaves alone.
  writeFile(dir / "images/puff.svg", solidSvg(32, 32, "#ffffff"));
  for (const char* smoke : {"puff", ""}) {
    SCOPED_TRACE(*smoke ? smoke : "no smoke image");
    const rt::GameProfile profile{"Prueba", "prueba", {200, 120}, "", smoke};
    auto c = rt::makeOffscreenCanvas(catalog(), profile, 2);
    rt::SpriteDraw blue = sprite("white", 100, 60);
    blue.blend = kBlue;
    c->smoke(100, 60, 50, kRed);
    Picture p = renderSprite(*c, blue);
    // The size comes from this profile's 200 x 120 view at scale 2, not from the 480 x 800 of the
    // game.
    ASSERT_EQ(p.width, 400);
    ASSERT_EQ(p.height, 240);
    EXPECT_GT(p.at(200, 120).r, 60);
    // View point (115, 75) is 15 right of and 15 below the puff's centre, about 21 away along the
    // diagonal. It still lies on the blue square, so red there shows that the puff reaches its
    // corner.
    EXPECT_EQ(p.at(2 * 115, 2 * 75).r > 60, *smoke != '\0');
  }
}

TEST_F(BackendFixture, ImagesAreCachedForOneScreenVisit) {
  auto c = canvas();
  EXPECT_TRUE(near(renderSprite(*c, sprite("white", 240, 400)).at(240, 400), kWhite));
  // A changed file is not read again within the visit, only on the next one.
  writeFile(dir / "images/white.svg", solidSvg(40, 40, "#00ff00"));
  EXPECT_TRUE(near(renderSprite(*c, sprite("white", 240, 400)).at(240, 400), kWhite));
  // The catalog is not loaded again; only the pixels are. The new file keeps the 40 x 40 size, so
  // what the catalog knows about the sprite still holds.
  c->newScreenVisit();
  EXPECT_TRUE(near(renderSprite(*c, sprite("white", 240, 400)).at(240, 400), kGreen));
}

TEST_F(BackendFixture, BrokenAssetsNameTheirFile) {
  // Loaded while every file is still there, so the errors below have to come from drawing and from
  // making a canvas, not from reading the folder.
  catalog();
  fs::remove(dir / "images/red.svg");
  auto c = canvas();
  c->beginFrame();
  try {
    // The throw leaves this frame open without an endFrame; the canvas is not used again
    // afterwards.
    c->drawSprite(sprite("red", 10, 10));
    ADD_FAILURE() << "a missing image was drawn";
  } catch (const rt::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("red.svg"), std::string::npos) << e.what();
  }

  // A font that is gone, or is no font, stops the canvas from being made.
  for (bool gone : {true, false}) {
    if (gone)
      fs::remove(dir / "fonts/DejaVuSans.ttf");
    else
      writeFile(dir / "fonts/DejaVuSans.ttf", "not a font");
    try {
      // The result is dropped, as only the making matters. The line after it is reached only when
      // nothing was thrown.
      canvas();
      ADD_FAILURE() << "a broken font was accepted";
    } catch (const rt::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("DejaVuSans.ttf"), std::string::npos) << e.what();
    }
  }
}

using teselas::testing::NoIni;
using teselas::testing::useDummyWindow;

TEST_F(BackendFixture, HeadlessPlatformRendersThroughTheOffscreenCanvas) {
  NoIni ini;
  rt::DesktopAds ads;
  rt::HeadlessPlatform platform(catalog(), ini, ads, kProfile.view);
  // Without a canvas attached there is no picture, and the call reports that by returning false.
  EXPECT_FALSE(platform.writeScreenshot((dir / "none.png").string()));  // nothing to write yet
  platform.attachCanvas(rt::makeOffscreenCanvas(catalog(), kProfile, 2));
  rt::World world(platform, catalog(), kProfile.view);
  rt::WidgetType tile{"tile", "red"};
  // The handler holds the platform by reference. The world is declared after the platform and so
  // is destroyed before it.
  tile.tap = [&](rt::Widget& w) { platform.smoke(w.x, w.y, 50, {0, 255, 255}); };
  world.defineType(tile);
  world.defineScreen({"a", {{"tile", 100, 200}}, nullptr});
  world.enterScreen("a");
  // Taps are given in view pixels. This one waits in the platform until pollInput moves it into
  // the frame's input; world.frame then gives it to the tile, whose box runs from (95, 198) to
  // (115, 208).
  platform.queueTap({100, 200});
  rt::FrameInput in;
  platform.pollInput(in);
  world.frame(in);
  ASSERT_TRUE(platform.writeScreenshot((dir / "shot.png").string()));
  Picture p = readPng(dir / "shot.png");
  ASSERT_EQ(p.width, 960);
  EXPECT_EQ(platform.smokes().size(), 1u);
  // The tile is pure red and the puff cyan, so green at view (100, 200) can only come from the
  // puff.
  EXPECT_GT(p.at(200, 400).g, 60);  // the puff over the red tile
  for (int i = 0; i < 60; ++i) world.frame({});
  ASSERT_TRUE(platform.writeScreenshot((dir / "shot.png").string()));
  p = readPng(dir / "shot.png");
  // At scale 2 the tile covers columns 190 to 229 and rows 396 to 415. The checks look near its
  // top left corner, at its very last pixel (229, 415), and just past its right edge at column
  // 230.
  EXPECT_TRUE(near(p.at(2 * 96, 2 * 199), kRed));
  EXPECT_TRUE(near(p.at(2 * 114 + 1, 2 * 207 + 1), kRed));
  EXPECT_TRUE(near(p.at(2 * 115, 2 * 207), kBlack));
}

// The desktop window on SDL's dummy video driver (see DummyWindow.h).
std::unique_ptr<rt::DesktopPlatform> openWindow(const rt::AssetCatalog& assets, rt::IniStore& ini, rt::AdService& ads) {
  std::string error;
  // Has to run before useDummyWindow, while no video driver has been chosen yet.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    // Without a display the window cannot open, and says so instead of failing later.
    EXPECT_FALSE(rt::DesktopPlatform::open(assets, kProfile, ini, ads, error));
    EXPECT_FALSE(error.empty());
  }
  useDummyWindow();
  auto platform = rt::DesktopPlatform::open(assets, kProfile, ini, ads, error);
  // Does not end the test, so the result may be null and callers assert it before use.
  EXPECT_TRUE(platform) << error;
  return platform;
}

TEST_F(BackendFixture, DesktopWindowTurnsEventsIntoInput) {
  NoIni ini;
  rt::DesktopAds ads;
  auto platform = openWindow(catalog(), ini, ads);
  ASSERT_TRUE(platform);
  rt::Size out = platform->displaySize();
  ASSERT_GT(out.w, 0);
  ASSERT_GT(out.h, 0);
  // The whole view has to fit, so the smaller ratio decides and the rest is split into equal bars.
  // An output of 1000 x 800 gives scale 1 and 260 pixels on either side.
  const double scale = std::min(out.w / 480, out.h / 800);

  rt::FrameInput in;
  platform->pollInput(in);  // the window's own start-up events
  // Without a high-density display, window units are output pixels.
  const int ww = static_cast<int>(out.w), wh = static_cast<int>(out.h);

  // SDL_Event is a union whose members all begin with the type, so changing e.type below keeps the
  // button fields set here.
  SDL_Event e{};
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = ww / 2;
  e.button.y = wh / 2;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {  // pressed and let go in one poll: one tap
    e.type = type;
    SDL_PushEvent(&e);
  }
  // The type is still SDL_MOUSEBUTTONUP, so this event and the right-button one after it are
  // releases that must add no tap.
  e.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy of a touch counts once, as the finger
  SDL_PushEvent(&e);
  e.button.which = 0;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  SDL_Event f{};
  f.type = SDL_FINGERUP;
  // SDL gives finger positions as fractions of the window, not in pixels.
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  SDL_PushEvent(&f);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&k);
  platform->pollInput(in);
  // Two taps in one poll are both there, in order.
  ASSERT_EQ(in.taps.size(), 2u);
  // One and a half output pixels in view units, to cover the halves lost when ww / 2 and wh / 2
  // are rounded down.
  const double slack = 1.5 / scale;
  EXPECT_NEAR(in.taps[0].x, 240, slack);
  EXPECT_NEAR(in.taps[0].y, 400, slack);
  EXPECT_NEAR(in.taps[1].x, 240, slack);
  // A quarter of the window's height, less the bar above the view, brought back to view pixels.
  // For an output of 480 x 1000 that is (250 - 100) / 1 = 150.
  EXPECT_NEAR(in.taps[1].y, (out.h / 4 - (out.h - 800 * scale) / 2) / scale, slack);
  EXPECT_TRUE(in.backDown);
  EXPECT_EQ(in.backPresses, 1);
  EXPECT_FALSE(in.quit);

  // Back stays down while any Back key is held; a tap from the previous poll is not delivered again.
  k.key.keysym.sym = SDLK_AC_BACK;
  k.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  // Escape is still held from the poll before. The second Back key goes down before Escape comes
  // up, so Back never lets go, and only the new key counts as a press.
  SDL_PushEvent(&k);
  k.type = SDL_KEYUP;
  k.key.keysym.sym = SDLK_ESCAPE;
  k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&k);
  platform->pollInput(in);
  EXPECT_TRUE(in.taps.empty());
  EXPECT_TRUE(in.backDown);
  EXPECT_EQ(in.backPresses, 1);
  k.key.keysym.sym = SDLK_AC_BACK;
  k.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&k);
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  // The same FrameInput is passed to each poll, so the counts and taps of the one before have to
  // be cleared by it.
  platform->pollInput(in);
  EXPECT_FALSE(in.backDown);
  EXPECT_EQ(in.backPresses, 0);
  EXPECT_TRUE(in.quit);

  // The window draws the same picture as the offscreen canvas, at its own scale.
  platform->beginFrame();
  platform->drawSprite(sprite("white", 240, 400));
  platform->endFrame();
  // Nothing is checked about the sounds; both calls, for a known and an unknown name, only have to
  // return.
  platform->playSound("click", 9, false);
  platform->playSound("unknown", 9, false);
  ASSERT_TRUE(platform->writeScreenshot((dir / "window.png").string()));
  Picture p = readPng(dir / "window.png");
  // The picture holds the view without the bars around it; the pixel of tolerance is for rounding.
  EXPECT_NEAR(p.width, 480 * scale, 1);
  EXPECT_TRUE(near(p.at(p.width / 2, p.height / 2), kWhite));
  EXPECT_TRUE(near(p.at(2, 2), kBlack));
  platform->waitForNextFrame();
  platform->waitForNextFrame();
}

TEST_F(BackendFixture, DesktopKeysArePressesReportedOnce) {
  NoIni ini;
  rt::DesktopAds ads;
  auto platform = openWindow(catalog(), ini, ads);
  ASSERT_TRUE(platform);
  rt::FrameInput in;
  platform->pollInput(in);  // the window's own start-up events

  // A key going down or up (a repeat when it is still held), or typed text.
  struct Event {
    Uint32 type;
    SDL_Keycode sym = SDLK_UNKNOWN;
    const char* text = "";
    bool repeat = false;
  };
  auto down = [](SDL_Keycode sym, bool repeat = false) { return Event{SDL_KEYDOWN, sym, "", repeat}; };
  auto up = [](SDL_Keycode sym) { return Event{SDL_KEYUP, sym}; };
  auto text = [](const char* t) { return Event{SDL_TEXTINPUT, SDLK_UNKNOWN, t}; };
  // The cases run in order on one window, and a held key carries over: "Escape still held" and
  // "Escape let go" depend on the case before them, so they cannot be reordered alone. Expected
  // backPresses counts fresh presses within the poll, while backDown is the state at its end.
  struct Case {
    const char* name;
    std::vector<Event> events;  // all pushed before one poll
    int backPresses;
    bool backDown;
    // In the order they arrive. A letter is reported through its text, not its key-down, and Space
    // by its name only, although it also types " ". Text arriving with a repeated key-down is
    // dropped, and "é?ü" is split by character, not by byte.
    std::vector<std::string> keys;
  } cases[] = {
      {"a quick Escape", {down(SDLK_ESCAPE), up(SDLK_ESCAPE)}, 1, false, {}},
      {"two quick Escapes", {down(SDLK_ESCAPE), up(SDLK_ESCAPE), down(SDLK_ESCAPE), up(SDLK_ESCAPE)}, 2, false, {}},
      {"Escape held, repeating", {down(SDLK_ESCAPE), down(SDLK_ESCAPE, true), down(SDLK_ESCAPE, true)}, 1, true, {}},
      {"Escape still held", {down(SDLK_ESCAPE, true)}, 0, true, {}},
      {"Escape let go", {up(SDLK_ESCAPE)}, 0, false, {}},
      {"the phone's Back", {down(SDLK_AC_BACK), up(SDLK_AC_BACK)}, 1, false, {}},
      {"Backspace is a key, not Back", {down(SDLK_BACKSPACE), up(SDLK_BACKSPACE)}, 0, false, {"Backspace"}},
      {"keys that type no text, by name",
       {down(SDLK_RETURN), down(SDLK_SPACE), text(" "), down(SDLK_F1), down(SDLK_KP_ENTER)},
       0,
       false,
       {"Return", "Space", "F1", "Keypad Enter"}},
      {"letters as the text they type",
       {down(SDLK_a), text("a"), up(SDLK_a), text("Ñ"), down(SDLK_z), text("Z")},
       0,
       false,
       {"a", "Ñ", "Z"}},
      {"a held letter does not repeat",
       {down(SDLK_d), text("d"), down(SDLK_d, true), text("d"), down(SDLK_d, true), text("d"), up(SDLK_d)},
       0,
       false,
       {"d"}},
      {"composed text, a key per character", {text("é?ü")}, 0, false, {"é", "?", "ü"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Event& ev : c.events) {
      SDL_Event e{};
      e.type = ev.type;
      // Text and key fields share the memory of the union, so only the ones that belong to the
      // type are filled.
      if (ev.type == SDL_TEXTINPUT) {
        // Cuts the text to SDL's fixed buffer and always ends it with a null.
        SDL_strlcpy(e.text.text, ev.text, sizeof e.text.text);
      } else {
        e.key.keysym.sym = ev.sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(ev.sym);
        e.key.repeat = ev.repeat;
        e.key.state = ev.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      }
      // SDL copies the event into its queue, so the local one may go out of scope.
      SDL_PushEvent(&e);
    }
    platform->pollInput(in);
    EXPECT_EQ(in.backPresses, c.backPresses);
    EXPECT_EQ(in.backDown, c.backDown);
    EXPECT_EQ(in.keys, c.keys);
  }
}

}  // namespace
