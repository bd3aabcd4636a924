// The hint popup over a real level: tiles keep working under it, and placed tiles stay out of play.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace teselas::testing {
namespace {

int placedLetters(const GameState& s) {
  int n = 0;
  for (int i = 1; i <= kSlots; ++i) n += num(s.PonerLetraEnContenedor[i]) == 1;
  return n;
}

TEST(HintOverALevel, TilesMoveUnderThePopupAndPlacedTilesNeverPlaceTwice) {
  TestGame g("[niveles]\nactual = 13\nmonedas = 100\n");  // nine letters
  g.play();
  ASSERT_TRUE(g.tap("L1"));
  rt::Widget& placed = *g.world.first("L1");
  const rt::Rect placedBox = g.world.imageBox(placed);

  ASSERT_TRUE(g.tap("Biblia"));
  g.frames(30);
  ASSERT_EQ(g.world.count("CerrarAyuda"), 1);
  ASSERT_EQ(g.world.count("Mascara"), 1);
  // Under the open popup and its mask a tile still moves its letter into the row.
  ASSERT_TRUE(g.tap("L2"));
  EXPECT_EQ(num(g.state().ContenedorContieneLetra[2]), 2);

  ASSERT_TRUE(g.tap("CerrarAyuda"));
  g.frames(9);
  ASSERT_EQ(g.world.count("Ayuda"), 0);
  // The popup's last step woke the placed tiles; they stay hidden and take no tap.
  EXPECT_TRUE(placed.active);
  EXPECT_FALSE(placed.visible);
  for (const rt::DrawnItem& d : g.world.lastDrawn())
    EXPECT_FALSE(d.name == placed.sprite && d.x == placed.x && d.y == placed.y) << "the placed tile is drawn";
  g.tap({placedBox.left + placedBox.width / 2, placedBox.top + placedBox.height / 2});
  EXPECT_EQ(placedLetters(g.state()), 2);
  EXPECT_EQ(num(g.state().ContenedorContieneLetra[3]), 0);

  // Giving the letter back still shows the very tile.
  ASSERT_TRUE(g.tap("Contenedor1"));
  EXPECT_TRUE(placed.visible && placed.active);
}

TEST(HintOverALevel, BackWithThePopupOpenGoesToTheMenu) {
  TestGame g("[niveles]\nactual = 3\n");
  g.play();
  ASSERT_TRUE(g.tap("Biblia"));
  g.frames(10);
  g.holdBack(1);
  EXPECT_EQ(g.world.screenName(), "room2");
  EXPECT_FALSE(g.world.ended());
  EXPECT_EQ(g.world.count("Ayuda") + g.world.count("Mascara"), 0);
}

}  // namespace
}  // namespace teselas::testing
