// The hint button and its popup: the opening and closing timelines, the close button, several popups at
// once, the hint picture of a level, and what the popup's end does to sleeping widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BareWorld.h"
#include "hint/HintTypes.h"
#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"
#include "state/Game.h"

namespace teselas::testing {
namespace {

constexpr rt::Point kBiblia = teselas::kBibliaPlacement;
constexpr rt::Point kPopup{240, 300};   // the view's centre, 100 pixels up
constexpr rt::Point kClose{290, 210};   // 50 right of and 90 above the popup
constexpr rt::Point kPlaced{100, 600};  // a tile already moved into a slot

struct Row {
  int step;
  double open, scale, alpha;
};

struct HintFixture : ::testing::Test, BareWorld {
  HintFixture() {
    sprite("spr_Biblia", 56, 56, 28, 28, 1);
    sprite("spr_Mascara", 480, 800, 0, 0, 1);
    sprite("spr_CerrarAyuda", 48, 48, 24, 24, 1);
    sprite("spr_N30", 300, 300, 150, 150, 5);
    sprite("spr_N25_5", 300, 300, 150, 150, 3);
    sprite("tile", 60, 60, 30, 30, 1);
    teselas::registerHintTypes(game);
    // Stand-ins for letter tiles: they log every tap they take.
    rt::WidgetType tile{"Tile", "tile"};
    tile.tap = [this](rt::Widget& w) { taps.push_back(w.y); };
    world.defineType(tile);
    world.defineScreen({"hint", {{"Biblia", kBiblia.x, kBiblia.y}, {"Tile", kPopup.x, kPopup.y}}, nullptr});
    world.enterScreen("hint");
    game.state.Nivel = 30;
  }

  rt::Widget* popup() { return world.first("Ayuda"); }
  const rt::DrawnItem* drawn(const std::string& sprite) const {
    for (const rt::DrawnItem& d : world.lastDrawn())
      if (d.name == sprite) return &d;
    return nullptr;
  }
  void expectRow(rt::Widget& w, const Row& row) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    EXPECT_NEAR(w.value("open"), row.open, 1e-9);
    EXPECT_NEAR(w.xscale, row.scale, 1e-9);
    EXPECT_NEAR(w.yscale, row.scale, 1e-9);
    EXPECT_NEAR(w.alpha, row.alpha, 1e-9);
  }
  // Taps the hint button and runs the popup to its step `steps` (its first step runs in the tap's frame).
  void openTo(int steps) {
    tap(kBiblia);
    for (int i = 1; i < steps; ++i) frame();
  }

  const teselas::LevelTable levels = teselas::LevelTable::load(TESELAS_SOURCE_DIR "/assets/levels.ini");
  rt::Texts texts;
  Game game{world, levels, texts, {}};
  std::vector<double> taps;
};

TEST_F(HintFixture, OpeningGrowsSettlesWaitsAndPutsUpTheCloseButtonOnStep29) {
  const std::vector<Row> rows = {{1, 0, 0.2, 0.2},  {2, 0, 0.4, 0.4},  {3, 0, 0.6, 0.6},  {4, 0, 0.8, 0.8},
                                 {5, 0, 1.0, 1.0},  {6, 0, 1.2, 1.2},  {7, 1, 1.1, 1.2},  {8, 1, 1.0, 1.2},
                                 {9, 2, 1.0, 1.2},  {18, 2, 1.0, 1.2}, {19, 3, 1.0, 1.2}, {28, 3, 1.0, 1.2},
                                 {29, 5, 1.0, 1.2}, {30, 5, 1.0, 1.2}, {200, 5, 1.0, 1.2}};
  tap(kBiblia);
  ASSERT_EQ(world.count("Mascara"), 1);
  EXPECT_EQ(world.first("Mascara")->x, 0);
  EXPECT_EQ(world.first("Mascara")->y, 0);
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->x, kPopup.x);
  EXPECT_EQ(popup()->y, kPopup.y);
  EXPECT_FALSE(world.first("Biblia")->active);
  ASSERT_EQ(platform.sounds().size(), 1u);
  EXPECT_EQ(platform.sounds()[0].name, "Burbuja");
  EXPECT_EQ(platform.sounds()[0].priority, 9);
  EXPECT_FALSE(platform.sounds()[0].loop);

  size_t next = 0;
  for (int step = 1; step <= 200; ++step) {
    if (step > 1) frame();
    ASSERT_NE(popup(), nullptr);
    if (next < rows.size() && rows[next].step == step) expectRow(*popup(), rows[next++]);
    ASSERT_EQ(world.count("CerrarAyuda"), step >= 29 ? 1 : 0) << "step " << step;
  }
  EXPECT_EQ(next, rows.size());
  EXPECT_EQ(world.first("CerrarAyuda")->x, kClose.x);
  EXPECT_EQ(world.first("CerrarAyuda")->y, kClose.y);

  // The mask, then the popup on it, then the close button on top; the hint button is not drawn.
  std::vector<std::string> order;
  for (const rt::DrawnItem& d : world.lastDrawn()) order.push_back(d.name);
  EXPECT_EQ(order, (std::vector<std::string>{"tile", "spr_Mascara", "spr_N30", "spr_CerrarAyuda"}));
}

TEST_F(HintFixture, ClosingSwellsFadesAndWakesSleepingWidgetsThatStayHidden) {
  // A placed tile: hidden and asleep, as a tap into a slot leaves it.
  rt::Widget& placed = world.create("Tile", kPlaced.x, kPlaced.y);
  placed.visible = false;
  world.deactivate(placed);

  openTo(30);
  // The tile under the open popup still takes taps; the popup and the mask hold none back.
  tap(kPopup);
  EXPECT_EQ(taps, (std::vector<double>{kPopup.y}));

  const std::vector<Row> rows = {{1, 6, 1.2, 1.4}, {2, 7, 1.0, 1.2}, {3, 7, 0.8, 1.0}, {4, 7, 0.6, 0.8},
                                 {5, 7, 0.4, 0.6}, {6, 7, 0.2, 0.4}, {7, 7, 0.0, 0.2}, {8, 7, -0.2, 0.0}};
  tap(kClose);  // the popup's next step is closing step 1
  // The hint button is back from the close tap on, drawn in the same frame.
  EXPECT_TRUE(world.first("Biblia")->active);
  EXPECT_NE(drawn("spr_Biblia"), nullptr);
  EXPECT_EQ(world.count("CerrarAyuda"), 0);
  EXPECT_EQ(world.count("Mascara"), 0);
  for (const Row& row : rows) {
    if (row.step > 1) frame();
    ASSERT_NE(popup(), nullptr);
    expectRow(*popup(), row);
    // A scale of 0 or below draws nothing.
    EXPECT_EQ(drawn("spr_N30") != nullptr, row.step <= 6) << "closing step " << row.step;
    EXPECT_FALSE(placed.active);
  }
  frame();  // closing step 9
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(drawn("spr_N30"), nullptr);
  EXPECT_TRUE(placed.active);
  EXPECT_FALSE(placed.visible);
  // Awake but hidden, the placed tile takes no tap, so its letter cannot be placed twice.
  taps.clear();
  tap(kPlaced);
  EXPECT_TRUE(taps.empty());
}

TEST_F(HintFixture, SecondPopupDuringClosingAndOneCloseTapEndsThemAll) {
  openTo(30);
  tap(kClose);   // first popup: closing step 1
  frame();       // closing step 2
  tap(kBiblia);  // closing step 3: a second popup with its own mask, whose step 1 runs in this frame
  ASSERT_EQ(world.count("Ayuda"), 2);
  EXPECT_EQ(world.count("Mascara"), 1);
  EXPECT_FALSE(world.first("Biblia")->active);

  for (int i = 0; i < 5; ++i) frame();  // first popup's closing step 8
  EXPECT_EQ(world.count("Ayuda"), 2);
  frame();  // closing step 9, six steps after the tap: the first popup ends and wakes the hint button
  ASSERT_EQ(world.count("Ayuda"), 1);
  EXPECT_TRUE(world.first("Biblia")->active);
  expectRow(*popup(), {7, 1, 1.1, 1.2});  // the second popup opens on regardless

  tap(kBiblia);  // its step 8: a third popup and mask
  EXPECT_EQ(world.count("Ayuda"), 2);
  EXPECT_EQ(world.count("Mascara"), 2);
  for (int step = 9; step <= 29; ++step) frame();  // the second popup puts up its close button
  ASSERT_EQ(world.count("CerrarAyuda"), 1);

  tap(kClose);
  EXPECT_EQ(world.count("CerrarAyuda"), 0);
  EXPECT_EQ(world.count("Mascara"), 0);
  world.forEach("Ayuda", [](rt::Widget& w) { EXPECT_NEAR(w.value("open"), 6, 1e-9); });
  // The third popup was still waiting (phase 3): it closes as an open one does and never puts up a button.
  for (int step = 2; step <= 8; ++step) frame();
  EXPECT_EQ(world.count("Ayuda"), 2);
  frame();
  EXPECT_EQ(world.count("Ayuda"), 0);
  EXPECT_EQ(world.count("CerrarAyuda"), 0);
}

TEST_F(HintFixture, PopupShowsTheLevelsHintPicture) {
  struct Case {
    double nivel;
    std::string sprite;  // empty: nothing is drawn
    bool held;           // the frame stays at 4
  };
  for (const Case& c : {Case{30, "spr_N30", true}, Case{25, "spr_N25_5", false}, Case{0, "", false}}) {
    SCOPED_TRACE(c.nivel);
    world.enterScreen("hint");
    game.state.Nivel = c.nivel;
    tap(kBiblia);
    std::vector<int> frames;
    for (int step = 1; step <= 30; ++step) {
      if (step > 1) frame();
      bool popupDrawn = false;
      for (const rt::DrawnItem& d : world.lastDrawn()) {
        if (d.name == "spr_Mascara" || d.name == "tile" || d.name == "spr_CerrarAyuda") continue;
        popupDrawn = true;
        EXPECT_EQ(d.name, c.sprite);
        EXPECT_EQ(d.x, kPopup.x);
        EXPECT_EQ(d.y, kPopup.y);
        frames.push_back(d.frame);
      }
      EXPECT_EQ(popupDrawn, !c.sprite.empty());
    }
    game.state.Nivel = 5;  // read once, at creation
    frame();
    EXPECT_EQ(popup()->sprite, c.sprite);
    if (c.held) {
      EXPECT_EQ(frames, std::vector<int>(frames.size(), 4));
    } else if (!c.sprite.empty()) {
      EXPECT_NE(frames.front(), frames.back()) << "the animation keeps running";
    }
    // With no picture the popup still runs its whole cycle.
    ASSERT_EQ(world.count("CerrarAyuda"), 1);
    tap(kClose);
    for (int step = 2; step <= 9; ++step) frame();
    EXPECT_EQ(popup(), nullptr);
  }
}

}  // namespace
}  // namespace teselas::testing
