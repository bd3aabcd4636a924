// Play of one level on the real game: the setup of a puzzle, an end marker and a level without an
// entry; letter tiles, answer slots, the answer check and the answer screen; every puzzle solved by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/Setup.h"
#include "puzzle/Validar.h"

namespace {

using teselas::GameState;
using teselas::LevelEntry;
using teselas::slotType;
using teselas::tileType;
using teselas::testing::IniWrite;
using teselas::testing::kKnownLevels;
using teselas::testing::TestGame;

std::string saveAt(double level, double coins = 500) {
  std::ostringstream out;
  out << "[niveles]\nactual = " << level << "\nmonedas = " << coins << "\n";
  return out.str();
}

const LevelEntry& entry(TestGame& g, int level) { return *g.game().levels.find(level); }

std::vector<double> slotXs(TestGame& g) {
  std::vector<double> xs;
  for (int i = 1; i <= teselas::kSlots; ++i) g.world.forEach(slotType(i), [&](rt::Widget& w) { xs.push_back(w.x); });
  return xs;
}

// The letters the slots drew in the last frame, slot 1 first: text whose top is 30 pixels above a slot.
std::string drawnLetters(TestGame& g) {
  std::string word;
  for (int i = 1; i <= teselas::kSlots; ++i) {
    const rt::Widget* slot = g.world.first(slotType(i));
    if (!slot) continue;
    for (const rt::DrawnItem& d : g.world.lastDrawn()) {
      if (d.kind != rt::DrawnItem::Kind::Text || d.x != slot->x || d.y != slot->y - 30) continue;
      EXPECT_EQ(d.font, "Carter");
      EXPECT_EQ(d.color, (rt::Color{25, 55, 93}));
      word += d.name;
    }
  }
  return word;
}

int clicks(TestGame& g) {
  int n = 0;
  for (const auto& s : g.platform.sounds()) n += s.name == "sound0" && s.priority == 9 && !s.loop;
  return n;
}

std::string dump(const GameState& s) {
  std::ostringstream out;
  auto put = [&](const auto& v) {
    if (v)
      out << *v << ',';
    else
      out << "null,";
  };
  put(s.Nivel), put(s.Monedas), put(s.Palabra), put(s.NumeroDeLetras), put(s.Room);
  for (int k = 1; k <= 12; ++k) put(s.Letra[k]);
  for (int i = 1; i <= 9; ++i)
    put(s.Ocupado[i]), put(s.PonerLetraEnContenedor[i]), put(s.ContenedorContieneLetra[i]), put(s.LetraEnContenedor[i]);
  return out.str();
}

void expectEmptySlots(const GameState& s) {
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(s.LetraEnContenedor[i], "#") << i;
    EXPECT_EQ(s.ContenedorContieneLetra[i], 0) << i;
    EXPECT_EQ(s.PonerLetraEnContenedor[i], 0) << i;
  }
}

// Every puzzle of the table laid out: its row by its letter count, its letters, its pictures.
TEST(PuzzleSetup, EveryPuzzleEntryIsLaidOut) {
  // The row for each letter count: 52 pixels apart, centred on x = 240.
  const std::map<int, std::vector<double>> rows = {
      {2, {214, 266}},
      {3, {188, 240, 292}},
      {4, {162, 214, 266, 318}},
      {5, {136, 188, 240, 292, 344}},
      {6, {110, 162, 214, 266, 318, 370}},
      {7, {84, 136, 188, 240, 292, 344, 396}},
      {8, {58, 110, 162, 214, 266, 318, 370, 422}},
      {9, {32, 84, 136, 188, 240, 292, 344, 396, 448}},
  };
  struct Case {
    int level;
    std::vector<double> xs;
  };
  std::vector<Case> cases;
  {
    TestGame table;
    const teselas::LevelTable& levels = table.game().levels;
    for (int level = 1; level <= levels.size(); ++level)
      if (const LevelEntry* e = levels.find(level); !e->endMarker) cases.push_back({level, rows.at(e->count)});
  }
  ASSERT_FALSE(cases.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    TestGame g(saveAt(c.level));
    g.play();
    const GameState& s = g.state();
    const LevelEntry& e = entry(g, c.level);
    const int n = static_cast<int>(c.xs.size());
    EXPECT_EQ(g.world.screenName(), "room1");
    EXPECT_EQ(s.Room, 2);
    EXPECT_EQ(s.Nivel, c.level);
    EXPECT_EQ(s.NumeroDeLetras, n);
    EXPECT_EQ(s.Palabra, e.answer);
    EXPECT_EQ(slotXs(g), c.xs);
    for (int i = 1; i <= 9; ++i) {
      EXPECT_EQ(s.Ocupado[i], i <= n ? 0 : 1) << i;
      if (rt::Widget* w = g.world.first(slotType(i))) {
        EXPECT_EQ(w->y, 540);
      }
    }
    expectEmptySlots(s);
    for (int k = 1; k <= 12; ++k) {
      EXPECT_EQ(s.Letra[k], e.letters[k - 1]);
      EXPECT_EQ(g.world.first(tileType(k))->sprite, teselas::GlyphTable(e.letters[k - 1])) << k;
    }
    std::vector<teselas::PictureSetting> pictures = g.game().levels.pictures().LevelPictures(c.level);
    for (int p = 1; p <= 4; ++p) {
      const rt::Widget& w = *g.world.first("Imagen" + std::to_string(p));
      if (p > static_cast<int>(pictures.size())) {
        EXPECT_EQ(w.sprite, "") << "Imagen" << p;
        continue;
      }
      EXPECT_EQ(w.sprite, pictures[p - 1].sprite);
      EXPECT_EQ(w.frame, pictures[p - 1].frame.value_or(0));
      EXPECT_EQ(w.animSpeed, pictures[p - 1].stopAnimation ? 0 : 1);
    }
    EXPECT_TRUE(g.writes().empty()) << "the setup never writes";
  }
}

// The picture above the row, two rows of six tiles at least 56 pixels wide below it, nothing on top of
// anything else, and the bottom 60 pixels free for the banner.
TEST(PuzzleSetup, TheGameScreenLeavesTheBottomForTheBanner) {
  // The puzzle with the widest row.
  int widest = 0, most = 0;
  {
    TestGame table;
    const teselas::LevelTable& levels = table.game().levels;
    for (int level = 1; level <= levels.size(); ++level)
      if (const LevelEntry* e = levels.find(level); !e->endMarker && e->count > most) {
        most = e->count;
        widest = level;
      }
  }
  TestGame g(saveAt(widest));
  g.play();
  const rt::Rect picture = g.world.imageBox(*g.world.first("Imagen1"));
  ASSERT_GT(picture.width, 0);
  std::vector<rt::Rect> boxes;
  double rowBottom = 0;
  for (int i = 1; i <= most; ++i) {
    const rt::Rect slot = g.world.imageBox(*g.world.first(slotType(i)));
    EXPECT_GE(slot.top, picture.bottom()) << i;
    rowBottom = std::max(rowBottom, slot.bottom());
    boxes.push_back(slot);
  }
  for (int k = 1; k <= 12; ++k) {
    const rt::Rect tile = g.world.imageBox(*g.world.first(tileType(k)));
    EXPECT_GE(tile.width, 56) << k;
    EXPECT_GE(tile.top, rowBottom) << k;
    EXPECT_LE(tile.bottom(), 800 - 60) << k;
    boxes.push_back(tile);
  }
  for (const rt::Rect& b : boxes) EXPECT_TRUE(b.left >= 0 && b.right() <= 480);
  for (size_t a = 0; a < boxes.size(); ++a)
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      const rt::Rect &p = boxes[a], &q = boxes[b];
      EXPECT_FALSE(p.left < q.right() && q.left < p.right() && p.top < q.bottom() && q.top < p.bottom())
          << a << " " << b;
    }
}

// The row on its own: only a whole count from 2 to 9 creates slots and marks the ones above it.
TEST(PuzzleSetup, AnswerRowLaysOutTwoToNineSlotsOnly) {
  struct Case {
    double n;
    std::vector<double> xs;  // of the slots created, slot 1 first
  };
  const Case cases[] = {
      {0, {}},
      {1, {}},
      {10, {}},
      {2.5, {}},
      {-2, {}},
      {2, {214, 266}},
      {9, {32, 84, 136, 188, 240, 292, 344, 396, 448}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    TestGame g;
    g.enter("room2");
    for (int i = 1; i <= teselas::kSlots; ++i) g.state().Ocupado[i] = 0;
    teselas::AnswerRow(g.game(), c.n, 123);
    EXPECT_EQ(slotXs(g), c.xs);
    const int n = static_cast<int>(c.xs.size());
    for (int i = 1; i <= teselas::kSlots; ++i) {
      EXPECT_EQ(g.state().Ocupado[i], n > 0 && i > n ? 1 : 0) << i;
      g.world.forEach(slotType(i), [](rt::Widget& w) { EXPECT_EQ(w.y, 123); });
    }
  }
}

TEST(PuzzleSetup, EndMarkersBlankTheirTilesAndLeaveForTheCompletionScreen) {
  struct Case {
    int level;
    int firstBlank;  // tiles from this one on become ""; 13 for none
  };
  std::vector<Case> cases;
  {
    TestGame table;
    const teselas::LevelTable& levels = table.game().levels;
    for (int level = 1; level <= levels.size(); ++level)
      if (const LevelEntry* e = levels.find(level); e->endMarker)
        cases.push_back({level, e->blanked.empty() ? 13 : e->blanked.front()});
  }
  ASSERT_FALSE(cases.empty());
  for (const Case c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    TestGame g(saveAt(c.level));
    const std::string before = *g.storedText();
    g.play();
    const GameState& s = g.state();
    EXPECT_EQ(g.world.screenName(), "room4");
    EXPECT_EQ(s.Room, 4);
    EXPECT_EQ(s.Nivel, c.level);
    EXPECT_EQ(s.NumeroDeLetras, 0);
    EXPECT_EQ(s.Palabra, "");
    for (int k = 1; k <= 12; ++k)
      EXPECT_EQ(s.Letra[k], k >= c.firstBlank ? "" : std::string(teselas::kDefaultLetters[k - 1])) << k;
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.Ocupado[i], 0);
    expectEmptySlots(s);
    // Every later start of the game screen comes back here; nothing is saved.
    g.enter("room1");
    EXPECT_EQ(g.world.screenName(), "room4");
    EXPECT_TRUE(g.writes().empty());
    EXPECT_EQ(g.storedText(), before);
  }
}

TEST(PuzzleSetup, ALevelWithoutAnEntryGivesTilesButNoRow) {
  const double pastTheLast = TestGame().game().levels.size() + 1.0;
  for (double level : {pastTheLast, 0.0, -3.0}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TestGame g(saveAt(level));
    g.play();
    const GameState& s = g.state();
    EXPECT_EQ(g.world.screenName(), "room1");
    EXPECT_EQ(s.NumeroDeLetras, 0);
    EXPECT_EQ(s.Palabra, "");
    EXPECT_TRUE(slotXs(g).empty());
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.Ocupado[i], 0);
    expectEmptySlots(s);
    EXPECT_EQ(g.world.first("Imagen1")->sprite, "");
    for (int k = 1; k <= 12; ++k)
      EXPECT_EQ(g.world.first(tileType(k))->sprite, teselas::GlyphTable(teselas::kDefaultLetters[k - 1]));

    // Nine taps fill slots nothing draws; the tenth finds the row full. Nothing ever solves it.
    for (int k = 1; k <= 10; ++k) ASSERT_TRUE(g.tap(tileType(k)));
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.ContenedorContieneLetra[i], i);
    EXPECT_TRUE(g.world.first("L10")->visible);
    EXPECT_EQ(g.world.screenName(), "room1");
    EXPECT_EQ(s.Nivel, level);
    EXPECT_TRUE(g.writes().empty());
  }
}

TEST(PuzzleSetup, WithoutAStoredLevelItPlaysLevelOneAndWritesNothing) {
  TestGame g("[niveles]\nmonedas = 300\n");
  // Straight to the game screen: the menu's level counter would write the level back.
  g.enter("room1");
  EXPECT_EQ(g.state().Nivel, 1);
  EXPECT_EQ(g.state().Palabra, entry(g, 1).answer);
  EXPECT_TRUE(g.writes().empty());
  EXPECT_EQ(g.storedText(), "[niveles]\nmonedas = 300\n");
}

TEST(PuzzleSetup, EveryStartClearsLeftoverSlotsAndSetsUpTheSamePuzzle) {
  TestGame g(saveAt(5), kKnownLevels);
  g.play();
  const std::string first = dump(g.state());
  // Leftovers: a placed tile, and values no tap could leave in an unused slot.
  ASSERT_TRUE(g.tap("L4"));
  g.state().Ocupado[7] = 0;
  g.state().PonerLetraEnContenedor[8] = 1;
  g.state().ContenedorContieneLetra[8] = 3;
  g.state().LetraEnContenedor[8] = "Z";
  g.enter("room1");
  EXPECT_EQ(dump(g.state()), first);
}

TEST(LetterTiles, LettersFillTheRowFromTheLeftInTapOrder) {
  TestGame g(saveAt(1), kKnownLevels);  // DAVID: K X D P Q V T A D I D Z
  g.play();
  const GameState& s = g.state();
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("tile " + std::to_string(k));
    g.platform.clearRecords();
    ASSERT_TRUE(g.tap(tileType(k)));
    EXPECT_EQ(s.ContenedorContieneLetra[k], k);
    EXPECT_EQ(s.LetraEnContenedor[k], s.Letra[k]);
    EXPECT_EQ(s.PonerLetraEnContenedor[k], 1);
    EXPECT_EQ(s.Ocupado[k], 1);
    const rt::Widget& tile = *g.world.first(tileType(k));
    EXPECT_FALSE(tile.visible);
    EXPECT_FALSE(tile.active);
    ASSERT_EQ(g.platform.smokes().size(), 1u);
    EXPECT_EQ(g.platform.smokes()[0].x, tile.x);
    EXPECT_EQ(g.platform.smokes()[0].y, tile.y);
    EXPECT_EQ(g.platform.smokes()[0].size, 50);
    EXPECT_EQ(g.platform.smokes()[0].color, (rt::Color{0, 255, 255}));
  }
  // The slots draw their letters; the empty ones draw no "#".
  EXPECT_EQ(drawnLetters(g), "KXDPQ");
  for (const rt::DrawnItem& d : g.world.lastDrawn()) EXPECT_NE(d.name, "#");

  // A full row with the wrong word: the sixth tile places nothing and stays in the pool.
  g.platform.clearRecords();
  ASSERT_TRUE(g.tap("L6"));
  EXPECT_TRUE(g.world.first("L6")->visible);
  EXPECT_EQ(clicks(g), 1);
  EXPECT_TRUE(g.platform.smokes().empty());
  for (int i = 6; i <= 9; ++i) EXPECT_EQ(s.PonerLetraEnContenedor[i], 0);
  EXPECT_EQ(g.world.screenName(), "room1");
  EXPECT_EQ(s.Nivel, 1);
}

TEST(LetterTiles, TileOneClicksOnceMore) {
  struct Case {
    int tile;
    bool rowFull;
    int clicks;
    bool visibleAfter;
  };
  // Level 5 is NOE; tiles 5, 7 and 9 (P, T, B) fill its row with a wrong word.
  for (const Case c :
       {Case{1, false, 2, false}, Case{1, true, 1, true}, Case{2, false, 1, false}, Case{2, true, 1, true}}) {
    SCOPED_TRACE("tile " + std::to_string(c.tile) + (c.rowFull ? ", row full" : ", free slot"));
    TestGame g(saveAt(5), kKnownLevels);
    g.play();
    if (c.rowFull) {
      for (const char* t : {"L5", "L7", "L9"}) ASSERT_TRUE(g.tap(t));
    }
    const std::string before = dump(g.state());
    g.platform.clearRecords();
    ASSERT_TRUE(g.tap(tileType(c.tile)));
    EXPECT_EQ(clicks(g), c.clicks);
    EXPECT_EQ(g.world.first(tileType(c.tile))->visible, c.visibleAfter);
    if (c.rowFull) {
      EXPECT_EQ(dump(g.state()), before);
    }
  }
}

TEST(AnswerSlots, AGiveBackReturnsTheVeryTileAndIsRefilledFirst) {
  TestGame g(saveAt(1), kKnownLevels);  // DAVID: D on tiles 3, 9 and 11
  g.play();
  const GameState& s = g.state();
  for (const char* t : {"L9", "L3", "L11", "L1"}) ASSERT_TRUE(g.tap(t));

  g.platform.clearRecords();
  ASSERT_TRUE(g.tap("Contenedor2"));
  EXPECT_EQ(clicks(g), 1);
  EXPECT_TRUE(g.world.first("L3")->visible);
  EXPECT_TRUE(g.world.first("L3")->active);
  EXPECT_FALSE(g.world.first("L9")->visible);
  EXPECT_FALSE(g.world.first("L11")->visible);
  EXPECT_EQ(s.Ocupado[2], 0);
  EXPECT_EQ(s.PonerLetraEnContenedor[2], 0);
  EXPECT_EQ(s.ContenedorContieneLetra[2], 0);
  EXPECT_EQ(s.LetraEnContenedor[2], "#");
  EXPECT_EQ(drawnLetters(g), "DDK");

  // The freed slot 2 is filled before slot 5.
  ASSERT_TRUE(g.tap("L2"));
  EXPECT_EQ(s.ContenedorContieneLetra[2], 2);
  EXPECT_EQ(s.PonerLetraEnContenedor[5], 0);

  // An empty slot gives nothing back and plays nothing.
  const std::string before = dump(s);
  g.platform.clearRecords();
  ASSERT_TRUE(g.tap("Contenedor5"));
  EXPECT_EQ(clicks(g), 0);
  EXPECT_EQ(dump(s), before);
}

// The first and the last tile number both come back from a slot.
TEST(AnswerSlots, GiveBackReachesEveryTileNumber) {
  for (int k : {1, 12}) {
    SCOPED_TRACE("tile " + std::to_string(k));
    TestGame g(saveAt(1), kKnownLevels);
    g.play();
    ASSERT_TRUE(g.tap(tileType(k)));
    ASSERT_EQ(g.state().ContenedorContieneLetra[1], k);
    g.platform.clearRecords();
    ASSERT_TRUE(g.tap("Contenedor1"));
    const rt::Widget& tile = *g.world.first(tileType(k));
    EXPECT_TRUE(tile.visible);
    EXPECT_TRUE(tile.active);
    EXPECT_EQ(clicks(g), 1);
    EXPECT_EQ(g.state().Ocupado[1], 0);
    EXPECT_EQ(g.state().ContenedorContieneLetra[1], 0);
  }
}

TEST(AnswerCheck, OnlyAFullRowWithTheAnswerSolvesTheLevel) {
  struct Case {
    const char* name;
    std::vector<const char*> taps;  // tiles and slots, in order
    bool solved;
  };
  // Level 5 is NOE: N on tile 4, O on tiles 3 and 6, E on tiles 2 and 8; P on tile 5.
  const std::vector<Case> cases = {
      {"the right word", {"L4", "L3", "L2"}, true},
      {"the same letters from other tiles", {"L4", "L6", "L8"}, true},
      {"the right letters in the wrong order", {"L2", "L3", "L4"}, false},
      {"a gap is not filled by the check", {"L4", "L5", "L2", "Contenedor2", "Contenedor1", "L4"}, false},
      {"the gap filled", {"L4", "L5", "L2", "Contenedor2", "Contenedor1", "L4", "L3"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g(saveAt(5, 700), kKnownLevels);
    g.play();
    g.store().LoadCoins(g.state());
    for (const char* t : c.taps) ASSERT_TRUE(g.tap(t)) << t;
    EXPECT_EQ(g.world.screenName(), c.solved ? "room3" : "room1");
    EXPECT_EQ(g.state().Nivel, c.solved ? 6 : 5);
    EXPECT_EQ(g.state().Monedas, c.solved ? 800 : 700);
    EXPECT_EQ(g.stored("actual"), c.solved ? 6 : 5);
    EXPECT_EQ(g.stored("monedas"), c.solved ? 800 : 700);
  }
}

// The check on the state alone: only slots 1 to n count, and only a whole n from 2 to 9.
TEST(AnswerCheck, ComparesSlotsOneToNOnly) {
  struct Case {
    const char* name;
    double count;
    std::string palabra;
    std::string slots;  // letters of slots 1 to 9, '.' for an empty slot
    bool solved;
  };
  const std::vector<Case> cases = {
      {"nine letters", 9, "MATUSALEN", "MATUSALEN", true},
      {"nine letters, the last wrong", 9, "MATUSALEN", "MATUSALEM", false},
      {"two letters, slot 3 not looked at", 2, "NO", "NOE......", true},
      {"a gap", 3, "NOE", "N.E......", false},
      {"case counts", 3, "Noe", "NOE......", false},
      {"count 0", 0, "", ".........", false},
      {"count 10", 10, "NOE", "NOE......", false},
      {"count 2.5", 2.5, "NO", "NOE......", false},
      {"count 2.6 is not rounded to 3", 2.6, "NOE", "NOE......", false},
      {"count 1", 1, "N", "NOE......", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g;
    g.enter("room1");
    GameState& s = g.state();
    s.Nivel = 13;
    s.Monedas = 100;
    s.NumeroDeLetras = c.count;
    s.Palabra = c.palabra;
    for (int i = 1; i <= 9; ++i) {
      const bool filled = c.slots[i - 1] != '.';
      s.PonerLetraEnContenedor[i] = filled ? 1 : 0;
      s.LetraEnContenedor[i] = filled ? std::string(1, c.slots[i - 1]) : "#";
    }
    const size_t writesBefore = g.writes().size();
    teselas::Validar(g.game());
    EXPECT_EQ(g.world.screenName(), c.solved ? "room3" : "room1");
    EXPECT_EQ(s.Nivel, c.solved ? 14 : 13);
    EXPECT_EQ(s.Monedas, c.solved ? 200 : 100);
    EXPECT_EQ(g.writes().size() - writesBefore, c.solved ? 2u : 0u);
  }
}

TEST(AnswerScreen, ShowsTheSolvedWordAndASlotTapTakesOneLetterAway) {
  TestGame g(saveAt(4, 100), kKnownLevels);  // MOISES: M Q Z S I S N E Q D U O
  g.play();
  g.store().LoadCoins(g.state());
  for (const char* t : {"L1", "L12", "L5", "L4", "L8", "L6"}) ASSERT_TRUE(g.tap(t));
  ASSERT_EQ(g.world.screenName(), "room3");
  EXPECT_EQ(g.state().Room, 3);
  g.frames();
  EXPECT_EQ(slotXs(g), (std::vector<double>{110, 162, 214, 266, 318, 370}));
  g.world.forEach("Contenedor1", [](rt::Widget& w) { EXPECT_EQ(w.y, 300); });
  EXPECT_EQ(drawnLetters(g), "MOISES");

  const size_t writes = g.writes().size();
  g.platform.clearRecords();
  ASSERT_TRUE(g.tap("Contenedor3"));
  g.frames();
  EXPECT_EQ(clicks(g), 1);
  EXPECT_EQ(drawnLetters(g), "MOSES");
  EXPECT_EQ(g.state().Nivel, 5);
  EXPECT_EQ(g.state().Monedas, 200);
  EXPECT_EQ(g.writes().size(), writes);
}

// Every puzzle solved by tapping pool tiles that spell its answer.
TEST(AnswerCheck, EveryPuzzleIsSolvedByTaps) {
  TestGame table;
  for (int level = 1; level <= table.game().levels.size(); ++level) {
    const LevelEntry& e = entry(table, level);
    if (e.endMarker) continue;
    SCOPED_TRACE("level " + std::to_string(level) + " " + e.answer);
    TestGame g(saveAt(level, 1000));
    g.play();
    g.store().LoadCoins(g.state());
    std::set<int> used;
    int last = 0;
    for (char letter : e.answer) {
      int pick = 0;
      for (int k = 1; k <= 12 && !pick; ++k)
        if (!used.count(k) && g.state().Letra[k] == std::string(1, letter)) pick = k;
      ASSERT_NE(pick, 0) << "no tile left for " << letter;
      used.insert(pick);
      last = pick;
      ASSERT_EQ(g.world.screenName(), "room1");
      g.events.clear();
      ASSERT_TRUE(g.tap(tileType(pick)));
    }
    // The solving tap: the puff and the click come before the save; tile 1 clicks again after it.
    std::vector<std::string> order = {"effect", "sound", "ini_write", "ini_write"};
    if (last == 1) order.push_back("sound");
    const std::vector<std::string> names = g.eventNames();
    ASSERT_GE(names.size(), order.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + order.size()), order);
    EXPECT_EQ(g.world.screenName(), "room3");
    EXPECT_EQ(g.state().Nivel, level + 1);
    EXPECT_EQ(g.state().Monedas, 1100);
    EXPECT_EQ(g.writes(), (std::vector<IniWrite>{{"niveles.ini", "niveles", "actual", double(level + 1)},
                                                 {"niveles.ini", "niveles", "monedas", 1100}}));
    EXPECT_EQ(g.stored("actual"), level + 1);
    EXPECT_EQ(g.stored("monedas"), 1100);
    g.frames();
    EXPECT_EQ(drawnLetters(g), e.answer);
  }
}

// Solving level 20 leads to the end marker 21, which keeps the last puzzle's letters.
TEST(AnswerCheck, TheEndMarkerAfterASolveKeepsTheLastLetters) {
  TestGame g(saveAt(20), kKnownLevels);  // DANIEL: B A X U L I R N G D E T
  g.play();
  g.store().LoadCoins(g.state());
  for (const char* t : {"L10", "L2", "L8", "L6", "L11", "L5"}) ASSERT_TRUE(g.tap(t));
  ASSERT_EQ(g.world.screenName(), "room3");
  g.enter("room1");
  EXPECT_EQ(g.world.screenName(), "room4");
  EXPECT_EQ(g.state().Nivel, 21);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(g.state().Letra[k], entry(g, 20).letters[k - 1]);
  EXPECT_EQ(g.stored("actual"), 21);
}

}  // namespace
