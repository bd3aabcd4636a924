// The asset index: SVG sizes, frames and origins read the way the art is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "runtime/Assets.h"

namespace fs = std::filesystem;

namespace {

using teselas::testing::TempDir;

// These tests build small asset folders on disk, then read them back through svgSize and
// AssetCatalog::load. Missing parent folders are created here, so a path like images/one.svg needs
// no setup. Writing to an existing file replaces its text, and the temporary stream closes at the
// end of its statement, so the file is complete before the loader reads it.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(SvgSize, ReadsTheRootElementsNumbers) {
  TempDir dir;
  // The heads vary the quoting, a px suffix, spaces around the equals sign and line breaks. The
  // second puts stroke-width="3" before width, so a plain search for width= would give 3 instead
  // of 48.
  struct Case {
    const char* head;
    double w, h;
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="200">)", 320, 200},
      {R"(<?xml version="1.0"?><svg stroke-width="3" width='48px' height = "60.5">)", 48, 60.5},
      {"<svg\n  width=\"70\"\n  height=\"70\"\n  viewBox=\"0 0 70 70\">", 70, 70},
  };
  for (const Case& c : cases) {
    write(dir.path() / "a.svg", std::string(c.head) + "</svg>");
    rt::Size size = rt::svgSize(dir.path() / "a.svg");
    EXPECT_EQ(size.w, c.w) << c.head;
    EXPECT_EQ(size.h, c.h) << c.head;
  }
  // A percentage has no fixed pixel size, and a viewBox alone does not stand in for width and
  // height.
  for (const char* bad : {R"(<svg width="100%" height="10">)", R"(<svg viewBox="0 0 1 1">)", "not an image"}) {
    write(dir.path() / "b.svg", std::string(bad) + "</svg>");
    EXPECT_THROW(rt::svgSize(dir.path() / "b.svg"), rt::AssetError) << bad;
  }
  EXPECT_THROW(rt::svgSize(dir.path() / "missing.svg"), rt::AssetError);
}

TEST(AssetCatalog, FramesOriginsAndErrorsNameTheFile) {
  TempDir dir;
  const char* svg = R"(<svg width="10" height="20"></svg>)";
  write(dir.path() / "images/one.svg", svg);
  // A number after a dot makes a frame of one sprite, so multi.0 and multi.1 become multi with two
  // frames. The _1 in spr_N2_1 is part of its name.
  write(dir.path() / "images/multi.0.svg", svg);
  write(dir.path() / "images/multi.1.svg", svg);
  write(dir.path() / "images/spr_N2_1.svg", svg);
  write(dir.path() / "sprites.ini", "[one]\norigin = 0 0\n");
  write(dir.path() / "fonts/f.ttf", "x");
  write(dir.path() / "fonts.ini", "[Carter]\nfile = fonts/f.ttf\nsize = 40\n");
  write(dir.path() / "levels.ini", "[1]\nend = yes\n");
  rt::AssetCatalog cat = rt::AssetCatalog::load(dir.path());
  // The game's tables come with the catalog as text; its own index files do not.
  ASSERT_TRUE(cat.text("levels.ini"));
  EXPECT_EQ(*cat.text("levels.ini"), "[1]\nend = yes\n");
  EXPECT_FALSE(cat.text("fonts.ini"));
  ASSERT_TRUE(cat.sprite("multi"));
  EXPECT_EQ(cat.sprite("multi")->frameCount(), 2);
  EXPECT_EQ(cat.sprite("spr_N2_1")->frameCount(), 1);
  // An animation's frame number past either end starts the frames again.
  for (const auto& [frame, shown] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {5, 1}, {-1, 1}, {-4, 0}})
    EXPECT_EQ(cat.sprite("multi")->wrappedFrame(frame), shown) << frame;
  // Without an entry in sprites.ini the origin is the centre: width 10 gives 5. The entry for one
  // moves its origin to 0 0.
  EXPECT_EQ(cat.sprite("multi")->originX, 5);
  EXPECT_EQ(cat.sprite("one")->originY, 0);
  EXPECT_EQ(cat.font("Carter")->size, 40);

  // A gap in the frames, and a font file that is not there, stop the load with the name.
  write(dir.path() / "images/multi.3.svg", svg);
  try {
    rt::AssetCatalog::load(dir.path());
    ADD_FAILURE();
  } catch (const rt::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("multi"), std::string::npos);
  }
  // The gap has to go first, or the load could stop on it again instead of on the missing font.
  fs::remove(dir.path() / "images/multi.3.svg");
  fs::remove(dir.path() / "fonts/f.ttf");
  try {
    rt::AssetCatalog::load(dir.path());
    ADD_FAILURE();
  } catch (const rt::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("f.ttf"), std::string::npos);
  }
}

// A mistake in sprites.ini or fonts.ini names the file and the line it is on.
TEST(AssetCatalog, IniMistakesNameTheFileAndLine) {
  struct Case {
    const char* file;
    std::string text;
    // Counted from 1 with comments and blank lines included. A bad value points at its own line, a
    // missing key or unknown section at the section's heading.
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"sprites.ini", "# origins\n[one]\norigin = 0 0\n\n[none]\norigin = 1 1\n", 5, "[none] names no image"},
      {"sprites.ini", "[one]\n; the corner\norigin = left\n", 3, "[one] origin must be two numbers"},
      {"fonts.ini", "[Carter]\nfile = fonts/f.ttf\nsize = 40\n[Nevis]\nsize = 30\n", 4, "[Nevis] has no file"},
      {"fonts.ini", "[Carter]\nfile = fonts/f.ttf\n\nsize = 0\n", 4, "[Carter] needs a size above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh folder for each case keeps an earlier broken sprites.ini out of the fonts.ini cases.
    TempDir dir;
    write(dir.path() / "images/one.svg", R"(<svg width="10" height="20"></svg>)");
    write(dir.path() / "fonts/f.ttf", "x");
    write(dir.path() / "fonts.ini", "[Carter]\nfile = fonts/f.ttf\nsize = 40\n");
    // For a fonts.ini case this replaces the valid one just written; for sprites.ini the valid
    // fonts stay, leaving one mistake to report.
    write(dir.path() / c.file, c.text);
    try {
      rt::AssetCatalog::load(dir.path());
      ADD_FAILURE() << "loaded";
    } catch (const rt::AssetError& e) {
      const std::string where = (dir.path() / c.file).string() + ":" + std::to_string(c.line) + ": ";
      // rfind with position 0 matches only at the start, so the message must begin with the path
      // and line.
      EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
