// The four screens, Play and Back, the store link, and the captions and counters they show.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"
#include "runtime/sdl/SdlCanvas.h"
#include "screens/Navigation.h"

namespace teselas::testing {
namespace {

// Plays the game through taps and Back presses on top of chosen save texts, then checks the screen
// reached, the links opened, the stored numbers and the items drawn. A typical test builds a
// TestGame, enters the menu "room2" and taps "Jugar", which opens a level on "room1" or, with 21
// or 32 stored, the completion screen "room4". Solving a level leads on to the answer screen
// "room3". Drawn items come from the last picture, so a test runs a frame before it reads them.
// The wrapping test draws straight on an offscreen canvas and measures pixels.
const char* kStoreUrl = "https://" TESELAS_STORE_HOST "/store/search?q=zorvanta";

// Spells the current level's answer with pool tiles, by real taps.
void solve(TestGame& t) {
  // Letters are compared byte by byte, so the level solved needs an answer of single-byte letters.
  // Both callers play level 5.
  const std::string answer = str(t.state().Palabra);
  // Tiles are numbered from 1, so entry 0 stays unused and the size must be above kTiles. The
  // marks make a letter that occurs twice in the answer take two different tiles.
  std::vector<bool> used(13, false);
  for (char c : answer) {
    for (int k = 1; k <= kTiles; ++k) {
      if (!used[k] && str(t.state().Letra[k]) == std::string(1, c)) {
        used[k] = true;
        // A failed ASSERT returns from this helper alone, not from the calling test, so callers
        // check for "room3" afterwards.
        ASSERT_TRUE(t.tap("L" + std::to_string(k)));
        break;
      }
    }
  }
}

// Joins each text to its font, as in "1/Nevis2", so equal digits in different displays can be told
// apart. Drawing order is kept and images are left out.
std::vector<std::string> drawnTexts(const rt::World& world) {
  std::vector<std::string> texts;
  for (const rt::DrawnItem& d : world.lastDrawn())
    if (d.kind == rt::DrawnItem::Kind::Text) texts.push_back(d.name + "/" + d.font);
  return texts;
}

TEST(ScreenGraph, EveryTransition) {
  enum class From { Menu, Game, Answer, Completion };
  enum class Trigger { Play, Back };
  struct Case {
    From from;
    Trigger trigger;
    const char* screen;  // where the game is afterwards
    bool ended;
    int urls;
  } cases[] = {
      {From::Menu, Trigger::Play, "room1", false, 0},       {From::Menu, Trigger::Back, "room2", true, 0},
      {From::Game, Trigger::Play, "room1", false, 0},       {From::Game, Trigger::Back, "room2", false, 0},
      {From::Answer, Trigger::Play, "room1", false, 0},     {From::Answer, Trigger::Back, "room2", false, 0},
      {From::Completion, Trigger::Play, "room4", false, 1}, {From::Completion, Trigger::Back, "room4", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << int(c.from) << " trigger " << int(c.trigger));
    // The stored level decides where Play leads from the menu: 5 opens a level, 21 opens the
    // completion screen.
    TestGame t(c.from == From::Completion ? "[niveles]\nactual = 21\n" : "[niveles]\nactual = 5\n");
    t.game().world.enterScreen("room2");
    if (c.from != From::Menu) {
      ASSERT_TRUE(t.tap("Jugar"));
    }
    if (c.from == From::Game) {
      // The tap below needs a "Jugar" widget to hit, so one is put on the level screen by hand.
      t.world.create("Jugar", 240, 100);  // Play has no action here
    }
    if (c.from == From::Answer) {
      solve(t);
      ASSERT_EQ(t.world.screenName(), "room3");
    }
    const std::string before = t.world.screenName();
    // The screen is "room1" before and after Play in a level, so its name can't show whether the
    // screen was entered again. The id of the first widget can, as long as new widgets get new
    // ids.
    const long widgetsBefore = t.world.widgets().front()->id;
    if (c.trigger == Trigger::Play) {
      ASSERT_TRUE(t.tap("Jugar"));
    } else {
      t.holdBack(1);
    }
    EXPECT_EQ(t.world.screenName(), c.screen);
    EXPECT_EQ(t.world.ended(), c.ended);
    EXPECT_EQ(t.platform.urls().size(), size_t(c.urls));
    if (c.from == From::Game && c.trigger == Trigger::Play) {
      // Nothing happened: the same widgets, Room still 2.
      EXPECT_EQ(t.world.widgets().front()->id, widgetsBefore);
      EXPECT_EQ(num(t.state().Room), 2);
    }
  }
}

TEST(ScreenGraph, CompletionPlayOpensTheStoreOnEveryTap) {
  TestGame t("[niveles]\nactual = 32\nmonedas = 700\n");
  t.game().world.enterScreen("room2");
  ASSERT_TRUE(t.tap("Jugar"));
  ASSERT_EQ(t.world.screenName(), "room4");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.tap("Jugar"));
  // Comparing with three copies of the link checks both the number of openings and each address.
  EXPECT_EQ(t.platform.urls(), std::vector<std::string>(3, kStoreUrl));
  EXPECT_EQ(num(t.state().Room), 4);
  // The host comes from the argument, while the scheme, path and query are added by storeLink.
  EXPECT_EQ(storeLink({"shop.example", "", ""}), "https://shop.example/store/search?q=zorvanta");
  EXPECT_EQ(t.stored("actual"), 32);  // the end marker keeps the stored level
}

TEST(BackKey, OnePressReturnsToTheMenuAndANewPressEndsTheGame) {
  TestGame t;
  t.game().world.enterScreen("room2");
  ASSERT_TRUE(t.tap("Jugar"));
  // Eight frames of holding must count as one press. If each frame counted, the second would
  // already end the game from the menu.
  t.holdBack(8);  // a real press lasts several frames
  EXPECT_EQ(t.world.screenName(), "room2");
  EXPECT_FALSE(t.world.ended());
  // A frame with the key up separates the two holds, so that the next one counts as a new press.
  t.frames();  // released
  t.holdBack(1);
  EXPECT_TRUE(t.world.ended());
}

TEST(BackKey, TwoQuickPressesInOneFrameAreTwoPresses) {
  // Both pressed and let go before the next frame: the menu on that frame, the end on the next.
  TestGame t;
  t.game().world.enterScreen("room2");
  ASSERT_TRUE(t.tap("Jugar"));
  t.platform.pressBack();
  t.platform.pressBack();
  t.frames();
  EXPECT_EQ(t.world.screenName(), "room2");
  EXPECT_FALSE(t.world.ended());
  t.frames();
  EXPECT_TRUE(t.world.ended());
}

TEST(BackKey, LeavingALevelKeepsItAndPlayStartsItAfresh) {
  TestGame t("[niveles]\nactual = 7\nmonedas = 300\n");
  t.game().world.enterScreen("room2");
  ASSERT_TRUE(t.tap("Jugar"));
  ASSERT_TRUE(t.tap("L1"));
  ASSERT_TRUE(t.tap("L2"));
  // Makes sure two slots really were filled before leaving. Otherwise the checks for empty slots
  // further down would pass without proving anything.
  ASSERT_EQ(num(t.state().Ocupado[2]), 1);
  t.holdBack(1);
  ASSERT_EQ(t.world.screenName(), "room2");
  EXPECT_EQ(t.stored("actual"), 7);

  ASSERT_TRUE(t.tap("Jugar"));
  EXPECT_EQ(num(t.state().Nivel), 7);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(num(t.state().Ocupado[i]), 0) << i;
    // "#" is the mark of a slot that holds no letter.
    EXPECT_EQ(str(t.state().LetraEnContenedor[i]), "#") << i;
  }
  for (int k = 1; k <= kTiles; ++k) {
    rt::Widget* tile = t.world.first("L" + std::to_string(k));
    ASSERT_TRUE(tile);
    // L1 and L2 were in slots when the level was left, so they in particular must be back on show
    // and open to taps.
    EXPECT_TRUE(tile->visible && tile->active) << k;
  }
}

TEST(MenuScreen, EveryEntryDealsTheDefaultLetters) {
  TestGame t("[niveles]\nactual = 2\n");
  // The second round matters: by then a level has put its own letters into Letra, and entering the
  // menu must replace them.
  for (int round = 0; round < 2; ++round) {
    t.game().world.enterScreen("room2");
    // Letra counts from 1 and kDefaultLetters from 0, hence k - 1.
    for (int k = 1; k <= kTiles; ++k) EXPECT_EQ(str(t.state().Letra[k]), kDefaultLetters[k - 1]);
    ASSERT_TRUE(t.tap("Jugar"));
    EXPECT_NE(str(t.state().Letra[1]) + str(t.state().Letra[2]), "TE");  // level 2's own letters
    t.holdBack(1);
  }
}

TEST(Counters, NewInstallationWritesAndShowsOneAndAHundred) {
  TestGame t;
  t.game().world.enterScreen("room2");
  t.frames();
  EXPECT_EQ(t.stored("actual"), 1);
  EXPECT_EQ(t.stored("monedas"), 100);
  std::vector<std::string> texts = drawnTexts(t.world);
  // Whole strings are compared, so the level's "1" can't be found by accident inside the coins'
  // "100".
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1/Nevis2"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "100/NevisChica"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "NIVEL/Carter"), texts.end());
}

TEST(Counters, ShowTheRoundedStoredValuesAsPlainDigits) {
  // Values round to the nearest whole number: 2.6 shows as 3 and 150.7 as 151, where cutting off
  // the fraction would give 2 and 150. The second case checks that whole numbers appear unchanged,
  // with no separators.
  struct Case {
    const char* save;
    const char* level;
    const char* coins;
  } cases[] = {
      {"[niveles]\nactual = 2.6\nmonedas = 150.7\n", "3", "151"},
      {"[niveles]\nactual = 61\nmonedas = 123456\n", "61", "123456"},
  };
  for (const Case& c : cases) {
    TestGame t(c.save);
    t.game().world.enterScreen("room2");
    t.frames();
    std::vector<std::string> texts = drawnTexts(t.world);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(c.level) + "/Nevis2"), texts.end()) << c.save;
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(c.coins) + "/NevisChica"), texts.end()) << c.save;
  }
}

TEST(Counters, TheAnswerScreenShowsTheNewTotal) {
  // Solving the level adds 100 coins, so 400 stored here must show as 500 on the answer screen.
  TestGame t("[niveles]\nactual = 5\nmonedas = 400\n");
  t.game().world.enterScreen("room2");
  ASSERT_TRUE(t.tap("Jugar"));
  solve(t);
  ASSERT_EQ(t.world.screenName(), "room3");
  t.frames();
  std::vector<std::string> texts = drawnTexts(t.world);
  for (const char* want : {"500/NevisChica", "PERFECTO!!!/Nevis3", "Respuesta Correcta/Nevis"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
}

TEST(Captions, DrawTheirTextOnlyWhileCountersDrawTheirImageFirst) {
  TestGame t("[niveles]\nactual = 21\n");
  t.game().world.enterScreen("room2");
  ASSERT_TRUE(t.tap("Jugar"));
  ASSERT_EQ(t.world.screenName(), "room4");
  // Even a caption given an image draws none.
  for (const char* type :
       {"TituloCompleto", "Subtitulo1Completo", "Subtitulo2Completo", "Subtitulo3Completo", "Subtitulo4Completo"})
    t.world.setSprite(type, "spr_Q");
  t.frames();
  std::vector<std::string> texts;
  for (const rt::DrawnItem& d : t.world.lastDrawn()) {
    // An image's name is its sprite and a text's name is the text itself, so this one check covers
    // both kinds of item.
    EXPECT_NE(d.name, "spr_Q");
    if (d.kind == rt::DrawnItem::Kind::Text) texts.push_back(d.name);
  }
  // This is the order of drawing, not of the type names: the text of Subtitulo4Completo comes
  // before that of Subtitulo3Completo.
  EXPECT_EQ(texts, (std::vector<std::string>{"Muy Bien", "Haz Completado", "Todos los Niveles", "Pronto Mas Niveles",
                                             "Mas Juegos"}));

  t.holdBack(1);  // ends the game; go on with a fresh one for the counter
  TestGame menu;
  menu.game().world.enterScreen("room2");
  menu.frames();
  const auto& drawn = menu.world.lastDrawn();
  auto plinth = std::find_if(drawn.begin(), drawn.end(), [](const rt::DrawnItem& d) { return d.name == "spr_Nivel"; });
  ASSERT_NE(plinth, drawn.end());
  // The number must directly follow its image in the list. This also guards the reads of plinth +
  // 1 below.
  ASSERT_NE(plinth + 1, drawn.end());
  EXPECT_EQ((plinth + 1)->name, "1");
  EXPECT_EQ((plinth + 1)->x, plinth->x - 5);
  EXPECT_EQ((plinth + 1)->y, plinth->y - 80);
}

// Every caption and number display: its text, font, colour and where the text stands from the widget.
TEST(Captions, EveryCaptionAndCounterDrawsItsTextInItsFontColourAndPlace) {
  const rt::Color white{255, 255, 255}, yellow{255, 255, 0};
  struct Case {
    const char* type;
    const char* text;
    const char* font;
    rt::Color color;
    double dx, dy;  // the text's position from the widget's
  };
  const Case cases[] = {
      {"Titulo", "NIVEL", "Carter", white, 0, 0},
      {"Titulo_Desbloqueado", "PERFECTO!!!", "Nevis3", white, 0, 0},
      {"Subtitulo_Desbloqueado", "Respuesta Correcta", "Nevis", white, 0, 0},
      {"TituloCompleto", "Muy Bien", "Nevis2", yellow, 0, 0},
      {"Subtitulo1Completo", "Haz Completado", "Nevis", white, 0, 0},
      {"Subtitulo2Completo", "Todos los Niveles", "Nevis", white, 0, 0},
      {"Subtitulo3Completo", "Mas Juegos", "Nevis", yellow, 0, 0},
      {"Subtitulo4Completo", "Pronto Mas Niveles", "Nevis", white, 0, 0},
      {"Nivel", "7", "Nevis2", {189, 183, 73}, -5, -80},
      {"Nivel_Room", "7", "NevisChica", {25, 55, 93}, 5, -10},
      {"Monedas", "350", "NevisChica", white, 50, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TestGame t("[niveles]\nactual = 7\nmonedas = 350\n");
    // A screen without widgets of its own, so the one text expected below can come from nothing
    // but the widget created here.
    t.world.defineScreen({"bare", {}, nullptr});
    t.enter("bare");
    t.state().Nivel = 7;  // the level display loads nothing itself
    t.world.create(c.type, 200, 300);
    t.frames();
    std::vector<rt::DrawnItem> texts;
    for (const rt::DrawnItem& d : t.world.lastDrawn())
      if (d.kind == rt::DrawnItem::Kind::Text) texts.push_back(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].name, c.text);
    EXPECT_EQ(texts[0].font, c.font);
    EXPECT_EQ(texts[0].color, c.color);
    // For "Nivel", with offsets -5 and -80, the widget at 200, 300 must draw its text at 195, 220.
    EXPECT_EQ(texts[0].x, 200 + c.dx);
    EXPECT_EQ(texts[0].y, 300 + c.dy);
  }
}

// The lines of ink in an image (bands of rows holding bright pixels) and the ink's left and right edges.
struct Ink {
  int lines = 0;
  // Start values that the first bright pixel replaces through min and max. An image without ink
  // keeps left greater than right.
  int left = 1 << 30, right = -1;
};
// Scans row by row and counts a line whenever a bright row follows a dark one: bright rows 10 to
// 20 and 30 to 40 make two lines. The caller keeps ownership of the surface passed in; the
// converted copy is freed here.
Ink measureInk(SDL_Surface* s) {
  // Fixes the layout at four bytes a pixel with red first, whatever format the image was loaded
  // in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  Ink ink;
  bool inLine = false;
  for (int y = 0; y < rgba->h; ++y) {
    bool any = false;
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
    auto* row = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      // Reading red alone is enough for white text on a dark ground. The threshold leaves out
      // faint smoothed edges.
      if (row[x * 4] <= 128) continue;
      any = true;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
    if (any && !inLine) ++ink.lines;
    inLine = any;
  }
  SDL_FreeSurface(rgba);
  return ink;
}

TEST(Captions, AWideCaptionWrapsAtItsSpacesWithinTheWrapWidth) {
  TestGame t;
  auto canvas = rt::makeOffscreenCanvas(realAssets());
  ASSERT_TRUE(canvas);
  // No game is played in this test; t lends its folder for the picture.
  const fs::path png = t.saveDir.path() / "caption.png";
  struct Case {
    const char* text;
    bool wraps;
  } cases[] = {{"Muy Bien", false}, {"Haz Completado Todos los Niveles Pronto Mas Niveles", true}};
  for (const Case& c : cases) {
    canvas->beginFrame();
    canvas->drawText({c.text, "Nevis2", {255, 255, 255}, 240, 100});
    canvas->endFrame();
    ASSERT_TRUE(canvas->writePng(png.string()));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_TRUE(s);
    Ink ink = measureInk(s);
    SDL_FreeSurface(s);
    if (c.wraps) {
      EXPECT_GT(ink.lines, 1) << c.text;
    } else {
      EXPECT_EQ(ink.lines, 1) << c.text;
    }
    // The text is centred on x = 240, so ink between 10 and 470 keeps within a width of 460.
    EXPECT_GE(ink.left, 240 - 230) << c.text;
    EXPECT_LE(ink.right, 240 + 230) << c.text;
    // The ink's middle may be off by up to 12 pixels, since the blank space around glyphs needn't
    // be equal on both sides.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 240, 12) << c.text;
  }
}

}  // namespace
}  // namespace teselas::testing
