// The assets index the browser build reads instead of folders, and the number text it parses with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/AssetIndex.h"
#include "runtime/Number.h"

namespace {

// The size counts the body's bytes but not the line break added after it, so a body may hold line
// breaks of its own. "[1]\nend = yes\n" is 14 bytes and gives the header "text levels.ini 14".
std::string text(const std::string& name, const std::string& body) {
  return "text " + name + " " + std::to_string(body.size()) + "\n" + body + "\n";
}

TEST(AssetIndex, CatalogFromTheIndexAsFromAFolder) {
  const std::string index =
      "image images/one.svg 10 20 0 120\n"
      "image images/multi.0.svg 30 40\n"
      "image images/multi.1.svg 30 40\n"
      "file fonts/f.woff2\n"
      "file sounds/sound0.wav\n" +
      text("sprites.ini", "[one]\norigin = 0 0\n") + text("fonts.ini", "[Carter]\nfile = fonts/f.woff2\nsize = 40\n") +
      text("levels.ini", "[1]\nend = yes\n");
  const rt::AssetCatalog cat = rt::AssetCatalog::load(rt::IndexedAssets("assets", index, "assets/index.txt"));
  ASSERT_TRUE(cat.sprite("multi"));
  // The numbered files multi.0 and multi.1 become two frames of one sprite, named without the
  // number.
  EXPECT_EQ(cat.sprite("multi")->frameCount(), 2);
  EXPECT_EQ(cat.sprite("multi")->frames[1].generic_string(), "assets/images/multi.1.svg");
  // No origin is set for multi, so it falls at the middle: half of width 30 is 15. The sprite
  // "one" has its origin set in sprites.ini, so its originY is 0 and not 10.
  EXPECT_EQ(cat.sprite("multi")->originX, 15);
  EXPECT_EQ(cat.sprite("one")->height, 20);
  EXPECT_EQ(cat.sprite("one")->originY, 0);
  EXPECT_EQ(cat.font("Carter")->file.generic_string(), "assets/fonts/f.woff2");
  EXPECT_EQ(cat.sound("sound0").generic_string(), "assets/sounds/sound0.wav");
  ASSERT_TRUE(cat.text("levels.ini"));
  EXPECT_EQ(*cat.text("levels.ini"), "[1]\nend = yes\n");
}

// The cases are a missing height, a negative size, paths that leave the assets folder, a text
// length beyond the data that follows, and an unknown kind of entry. Each must stop the load and
// name the line where the bad entry starts.
TEST(AssetIndex, DamageNamesTheIndexAndLine) {
  struct Case {
    const char* index;
    const char* line;
  } cases[] = {
      {"image images/a.svg 10\n", ":1:"},    {"file fonts/f.woff2\nimage images/a.svg 10 -2\n", ":2:"},
      {"file ../secret\n", ":1:"},           {"file /etc/passwd\n", ":1:"},
      {"text levels.ini 999\n[1]\n", ":1:"}, {"picture images/a.svg\n", ":1:"},
  };
  for (const Case& c : cases) {
    try {
      rt::IndexedAssets("assets", c.index, "assets/index.txt");
      ADD_FAILURE() << c.index;
    } catch (const rt::AssetError& e) {
      // The colons on both sides of the number keep ":1:" from matching a line such as 12.
      EXPECT_NE(std::string(e.what()).find(std::string("assets/index.txt") + c.line), std::string::npos) << e.what();
    }
  }
  // A font the index does not hold stops the catalog with its name.
  const std::string noFont =
      "image images/a.svg 1 1\n" + text("fonts.ini", "[Carter]\nfile = fonts/f.woff2\nsize = 4\n");
  // This index is well formed by itself; the error comes only when the catalog looks up the font
  // file that fonts.ini names.
  try {
    rt::AssetCatalog::load(rt::IndexedAssets("assets", noFont, "assets/index.txt"));
    ADD_FAILURE();
  } catch (const rt::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("f.woff2"), std::string::npos);
  }
}

// The C library's reading and writing, used where the standard library lacks from_chars for reals,
// agree with from_chars and read back exactly.
TEST(NumberText, CLibraryAgreesWithFromChars) {
  // The C library's strtod skips leading spaces and accepts a plus sign and hexadecimal, which
  // from_chars does not, so such strings are where the readers could part. Others probe overflow,
  // underflow and a decimal comma.
  for (const char* t :
       {"2",  "-3", "2.000000", "1e3", "0.1", "-0.5", ".5", "5.",  "1e-7",  "123456789012", "inf",    "nan",  "", " 2",
        "2 ", "+2", "0x10",     "1e",  "--1", "2a",   "-",  "1,5", "1e400", "1e-400",       "5e-324", "0x1p3"}) {
    const std::optional<double> want = rt::readDouble(t), got = rt::readDoubleByC(t);
    ASSERT_EQ(want.has_value(), got.has_value()) << '"' << t << '"';
    // NaN never equals itself, so for it only the agreement that both readers accept the text is
    // checked.
    if (want && !std::isnan(*want)) {
      EXPECT_EQ(*want, *got) << t;
    }
  }
  for (double v : {0.0, 1.0, -3.0, 100.0, 0.1, 1.0 / 3, -2.5e-9, 6.02e23, 123456789012.0,
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
    const std::string shortest = rt::writeDoubleByC(v);
    EXPECT_EQ(rt::readDouble(shortest), v) << shortest;
    // Identical text is asked only of whole numbers below 1e15; for other values, reading back the
    // exact double is the requirement.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
      EXPECT_EQ(rt::writeDoubleByC(v, true), rt::writeDouble(v, true));
    }
  }
}

}  // namespace
