// What a screen reader is given: the labelled widgets of each screen with the boxes the runtime taps,
// the pictures in words, and the short texts said as the game goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "puzzle/LevelTable.h"
#include "runtime/AccessibleJson.h"
#include "screens/Spoken.h"

namespace teselas::testing {
namespace {

using Role = rt::AccessibleItem::Role;

// Level 5 as the fixture states it (kNoe).
constexpr const char* kNoeDescription = "Un arca con animales, un arco iris y una paloma con una rama de olivo";

// A role other than Button or Image reads as "text", so a new role would pass here as text until
// it is given its own word.
std::string roleName(Role r) { return r == Role::Button ? "button" : r == Role::Image ? "image" : "text"; }

// "button: Jugar" per item, in reading order.
std::vector<std::string> readOut(const rt::AccessibleScreen& screen) {
  // The suffix comes from an optional flag: a button without one gets no suffix, while a toggle
  // such as Sonido gets " (on)" or " (off)". A plain button and a toggle that is off therefore
  // read differently.
  std::vector<std::string> out;
  for (const rt::AccessibleItem& item : screen.items)
    out.push_back(roleName(item.role) + ": " + item.label + (item.pressed ? *item.pressed ? " (on)" : " (off)" : ""));
  return out;
}

// Matches the whole label and returns the first hit in reading order, so with two tiles of one
// letter the earlier one is found. The pointer leads into the screen's own item list and must not
// be kept once a new description replaces it.
const rt::AccessibleItem* findButton(const rt::AccessibleScreen& screen, const std::string& label) {
  for (const rt::AccessibleItem& item : screen.items)
    if (item.role == Role::Button && item.label == label) return &item;
  return nullptr;
}

// Activates a button the way the browser layer does: a tap at its box's centre, found by label alone.
bool press(TestGame& g, const std::string& label) {
  // The label is looked up in the description as it stands now, and the box centre is worked out
  // before the tap can change the screen. True means only that the button was found; what the tap
  // did is for the caller to check.
  const rt::AccessibleItem* item = findButton(g.platform.screenDescribed(), label);
  if (!item) return false;
  g.tap({item->box.left + item->box.width / 2, item->box.top + item->box.height / 2});
  return true;
}

// Walks bytes, not characters, so the letters must be plain ASCII: an Ñ would come out as two
// broken entries. "AE" gives "button: Letra A" and "button: Letra E".
std::vector<std::string> tiles(const std::string& letters) {
  std::vector<std::string> out;
  for (char c : letters) out.push_back("button: Letra " + std::string(1, c));
  return out;
}

// Lays the lists end to end in the order given, so a case can mix fixed entries with what tiles()
// returns and still state one exact reading order.
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(ScreenDescription, EachScreenListsWhatTakesTapsInReadingOrder) {
  // The saves for level 5 hold no coins, so LoadCoins falls back to its start value and the screen
  // reads 100.
  const std::vector<std::string> levelFiveTop = {"text: Nivel 5", "text: 100 monedas",
                                                 std::string("image: ") + kNoeDescription, "button: Pista"};
  struct Case {
    const char* name;
    const char* save;
    // Labels are pressed in order, each looked up on the screen the previous press left, so a
    // label must exist at its turn and not before.
    std::vector<const char*> presses;  // buttons pressed by label after the menu
    // Only the hint case needs frames: the popup's close button comes on step 29, and 30 frames
    // run past it. With 0, the description must already be up to date when the last press returns.
    int frames;                        // run afterwards
    std::string title;
    std::vector<std::string> expected;
  } cases[] = {
      {"menu, new installation",
       "",
       {},
       0,
       "Teselas: menú",
       {"text: Nivel 1", "text: 100 monedas", "button: Jugar", "button: Sonido (on)"}},
      {"menu, one coin",
       "[niveles]\nmonedas = 1\n",
       {},
       0,
       "Teselas: menú",
       {"text: Nivel 1", "text: 1 moneda", "button: Jugar", "button: Sonido (on)"}},
      {"a fresh level",
       "[niveles]\nactual = 5\n",
       {"Jugar"},
       0,
       "Teselas: nivel 5",
       join({levelFiveTop,
             {"button: Casilla 1, vacía", "button: Casilla 2, vacía", "button: Casilla 3, vacía"},
             tiles("AEONPOTEBJGI")})},
      {"a placed tile leaves the pool and shows in its slot",
       "[niveles]\nactual = 5\n",
       {"Jugar", "Letra N"},
       0,
       "Teselas: nivel 5",
       join({levelFiveTop,
             {"button: Casilla 1, N", "button: Casilla 2, vacía", "button: Casilla 3, vacía"},
             tiles("AEOPOTEBJGI")})},
      {"the open hint comes first and the hint button is gone",
       "[niveles]\nactual = 5\n",
       {"Jugar", "Pista"},
       30,
       "Teselas: nivel 5",
       join({{"image: Pista: Génesis, capítulos 6 a 9", "button: Cerrar pista"},
             {"text: Nivel 5", "text: 100 monedas", std::string("image: ") + kNoeDescription},
             {"button: Casilla 1, vacía", "button: Casilla 2, vacía", "button: Casilla 3, vacía"},
             tiles("AEONPOTEBJGI")})},
      {"the answer screen",
       "[niveles]\nactual = 5\n",
       {"Jugar", "Letra N", "Letra O", "Letra E"},
       0,
       "Teselas: ¡correcto!",
       {"text: 200 monedas", "button: Casilla 1, N", "button: Casilla 2, O", "button: Casilla 3, E",
        "button: Siguiente nivel"}},
      {"the completion screen",
       "[niveles]\nactual = 21\n",
       {"Jugar"},
       0,
       "Teselas: niveles completados",
       {"button: Más juegos"}},
      {"four pictures, one description",
       "[niveles]\nactual = 47\n",
       {"Jugar"},
       0,
       "Teselas: nivel 47",
       join({{"text: Nivel 47", "text: 100 monedas",
              "image: Cuatro dibujos: una túnica de colores; gavillas de trigo; un pozo; y las pirámides",
              "button: Pista"},
             {"button: Casilla 1, vacía", "button: Casilla 2, vacía", "button: Casilla 3, vacía",
              "button: Casilla 4, vacía"},
             tiles("SREJXNGOJWON")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case with an empty save starts with no file at all, which is the new installation. Each
    // case builds its own game, so no progress leaks into the next.
    TestGame g(*c.save ? std::optional<std::string>(c.save) : std::nullopt, kKnownLevels);
    g.enter("room2");
    g.frames();
    // A missing button ends the whole test here, since later presses and the comparison would run
    // on the wrong screen.
    for (const char* label : c.presses) ASSERT_TRUE(press(g, label)) << label;
    g.frames(c.frames);
    EXPECT_EQ(g.platform.screenDescribed().title, c.title);
    EXPECT_EQ(readOut(g.platform.screenDescribed()), c.expected);
  }
}

TEST(ScreenDescription, BoxesAreTheTappableBoxesAndKeysStayPut) {
  TestGame g("[niveles]\nactual = 5\n", kKnownLevels);
  g.play();
  g.frames();
  const rt::AccessibleItem* tile = findButton(g.platform.screenDescribed(), "Letra N");
  ASSERT_NE(tile, nullptr);
  // N is the fourth letter of AEONPOTEBJGI, hence widget L4. The described box must equal the one
  // the world gives for its image, or a tap at the centre of the described box could miss the
  // tile.
  EXPECT_EQ(tile->box, g.world.imageBox(*g.world.first("L4")));
  // The key is copied, because the press below changes the description it is read from. The slot's
  // label changes from "vacía" to "N", so only the key can show that it is still the same widget.
  const std::string slotKey = findButton(g.platform.screenDescribed(), "Casilla 1, vacía")->key;

  ASSERT_TRUE(press(g, "Letra N"));
  const rt::AccessibleItem* slot = findButton(g.platform.screenDescribed(), "Casilla 1, N");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->key, slotKey);  // the same widget: a backend keeps its element and focus

  // Still frames send nothing new; a hidden tile woken by the hint popup gets no entry back.
  const long sent = g.platform.descriptionsSent();
  // The count is compared over frames in which nothing happens, which shows that a description
  // goes out on a change and not once per frame.
  g.frames(5);
  EXPECT_EQ(g.platform.descriptionsSent(), sent);
  ASSERT_TRUE(press(g, "Pista"));
  g.frames(30);
  ASSERT_TRUE(press(g, "Cerrar pista"));
  // Ten frames outlast the closing popup, which is gone eight frames after the tap on its close
  // button.
  g.frames(10);
  // The tile is active again but still hidden, as its letter sits in slot 1. The pool has a single
  // N, so finding no "Letra N" proves that being active is not enough for an entry; "Pista" coming
  // back shows the list was rebuilt.
  ASSERT_TRUE(g.world.first("L4")->active);
  EXPECT_EQ(findButton(g.platform.screenDescribed(), "Letra N"), nullptr);
  EXPECT_NE(findButton(g.platform.screenDescribed(), "Pista"), nullptr);
}

// A level of several pictures is one image to read, over all of them (moved apart here, so that each
// adds to the box).
TEST(ScreenDescription, APictureOfSeveralImagesCoversThemAll) {
  TestGame g("[niveles]\nactual = 47\n", kKnownLevels);
  g.play();
  std::vector<rt::Widget*> images;
  // Hidden or spriteless image widgets are left out, since counting them would widen the expected
  // box beyond what is seen.
  for (rt::Widget* w : g.world.widgets())
    if (w->typeName().starts_with("Imagen") && w->visible && !w->sprite.empty()) images.push_back(w);
  // With a single image the union would equal its own box and the test would prove nothing.
  ASSERT_GT(images.size(), 1u);
  for (size_t i = 0; i < images.size(); ++i) {
    // The first image stays, the second moves 20 right and 15 down, a third 60 left and 30 down.
    // Moving both ways makes different images set the left and right edges, so a box taken from
    // the first or last image alone fails.
    images[i]->x += i % 2 == 0 ? -30.0 * i : 20.0 * i;
    images[i]->y += 15.0 * i;
  }
  g.frames();
  std::vector<rt::Rect> boxes;
  for (const rt::Widget* w : images) boxes.push_back(g.world.imageBox(*w));
  // The union is worked out here independently, from boxes read after the frame that rebuilt the
  // description, so both sides see the moved positions.
  double left = boxes[0].left, top = boxes[0].top, right = boxes[0].right(), bottom = boxes[0].bottom();
  for (const rt::Rect& b : boxes) {
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right());
    bottom = std::max(bottom, b.bottom());
  }
  std::vector<const rt::AccessibleItem*> described;
  for (const rt::AccessibleItem& item : g.platform.screenDescribed().items)
    if (item.role == Role::Image) described.push_back(&item);
  ASSERT_EQ(described.size(), 1u);
  EXPECT_EQ(described[0]->box, (rt::Rect{left, top, right - left, bottom - top}));
}

// One game runs through the whole test, so every step depends on the slots the earlier ones left.
// Records are cleared before each press, which makes each expected list the complete speech for
// that press.
TEST(Announcements, AScreenReaderHearsALevelPlayedFromTheMenuToTheAnswer) {
  TestGame g("[niveles]\nactual = 5\nmonedas = 300\n", kKnownLevels);
  g.enter("room2");
  g.frames();
  // O, N, E fill slots 1 to 3 with a wrong word. Returning the first two leaves E in slot 3 and
  // puts the only N back in the pool for the solution below.
  const std::vector<std::pair<const char*, std::string>> steps = {
      {"Jugar", std::string("Nivel 5. Tres letras. ") + kNoeDescription + "."},
      {"Letra O", "Letra O en la casilla 1."},
      {"Letra N", "Letra N en la casilla 2."},
      {"Letra E", "Letra E en la casilla 3. Fila llena. No es la palabra correcta."},  // ONE is no answer
      {"Casilla 1, O", "Letra O devuelta."},
      {"Casilla 2, N", "Letra N devuelta."},
      {"Pista", "Pista: Génesis, capítulos 6 a 9."},
  };
  EXPECT_EQ(g.platform.announcements(), std::vector<std::string>{"Teselas. Nivel 5. 300 monedas."});
  for (const auto& [label, said] : steps) {
    SCOPED_TRACE(label);
    g.platform.clearRecords();
    ASSERT_TRUE(press(g, label));
    g.frames(3);  // what stays as it is is not said again
    EXPECT_EQ(g.platform.announcements(), std::vector<std::string>{said});
  }
  g.platform.clearRecords();
  g.frames(30);
  EXPECT_TRUE(g.platform.announcements().empty());  // the popup growing says nothing
  ASSERT_TRUE(press(g, "Cerrar pista"));
  EXPECT_EQ(g.platform.announcements(), std::vector<std::string>{"Pista cerrada."});

  // Slot 3 still holds E: N, O into slots 1 and 2 solve it.
  g.platform.clearRecords();
  // Letters go to the first free slot, so N takes 1 and O takes 2, giving NOE. The completing
  // letter is not announced by itself: the verdict is said in its place, unlike the wrong row
  // above, where both are said in one text.
  ASSERT_TRUE(press(g, "Letra N"));
  ASSERT_TRUE(press(g, "Letra O"));
  EXPECT_EQ(g.platform.announcements(),
            (std::vector<std::string>{"Letra N en la casilla 1.", "¡Correcto! NOE. Cien monedas más."}));
  g.platform.clearRecords();
  // The description is taken from the level table, so rewording level 6 does not break this check.
  ASSERT_TRUE(press(g, "Siguiente nivel"));
  EXPECT_EQ(g.platform.announcements(),
            std::vector<std::string>{"Nivel 6. Cinco letras. " + g.game().levels.find(6)->description + "."});
}

TEST(Announcements, EndScreensAndCountersSayWhatTheyShow) {
  TestGame g("[niveles]\nactual = 21\n", kKnownLevels);
  g.enter("room2");
  g.frames();
  g.platform.clearRecords();
  ASSERT_TRUE(press(g, "Jugar"));  // an end marker passes the game screen without a word
  EXPECT_EQ(g.platform.announcements(),
            std::vector<std::string>{"¡Muy bien! Has completado todos los niveles. Pronto más niveles."});

  // A counter that changes while its screen stays is said on its own.
  g.platform.clearRecords();
  g.enter("room2");
  g.frames();
  // Both counters change before the next frame, so they are expected in one announcement. The
  // records were cleared before the menu was entered, which is why its greeting with the old
  // values comes first.
  g.state().Monedas = 400;
  g.state().Nivel = 22;
  g.frames();
  EXPECT_EQ(g.platform.announcements(),
            (std::vector<std::string>{"Teselas. Nivel 21. 100 monedas.", "Nivel 22. 400 monedas."}));
}

// The popup as drawn in one frame: its scale and alpha, or nothing.
std::optional<std::pair<double, double>> popupDrawn(const TestGame& g) {
  // The const_cast only allows the lookup on a const game; nothing is changed through it. A popup
  // can exist without being drawn, so the sprite is then sought among the items of the last frame.
  const rt::Widget* popup = const_cast<rt::World&>(g.world).first("Ayuda");
  for (const rt::DrawnItem& d : g.world.lastDrawn())
    if (popup && d.kind == rt::DrawnItem::Kind::Sprite && d.name == popup->sprite) return std::pair{d.xscale, d.alpha};
  return std::nullopt;
}

TEST(ReducedMotion, ThePopupIsDrawnAtItsEndStateWhileItsStepsStayTheSame) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    TestGame g("[niveles]\nactual = 5\n", kKnownLevels);
    // Set before play begins, so the popup runs under the chosen mode from its first step.
    g.platform.setReducedMotion(reduced);
    g.play();
    ASSERT_TRUE(g.tap("Biblia"));
    // Popup step 1: the rules' values are the same either way; only what is drawn differs.
    EXPECT_NEAR(g.world.first("Ayuda")->xscale, 0.2, 1e-9);
    EXPECT_EQ(popupDrawn(g), reduced ? std::optional(std::pair{1.0, 1.0}) : std::optional(std::pair{0.2, 0.2}));
    // The tap already ran step 1, so 27 frames reach step 28 and one more reaches 29, in both
    // modes.
    g.frames(27);
    EXPECT_EQ(g.world.count("CerrarAyuda"), 0);  // the close button still comes on step 29
    g.frames(1);
    ASSERT_EQ(g.world.count("CerrarAyuda"), 1);
    ASSERT_TRUE(g.tap("CerrarAyuda"));
    EXPECT_NEAR(g.world.first("Ayuda")->alpha, 1.4, 1e-9);
    // With reduced motion the closing popup vanishes from the drawing at once, while its widget
    // lives on for the same eight frames as in full motion. Rules that wait for it to go therefore
    // keep their timing.
    EXPECT_EQ(popupDrawn(g).has_value(), !reduced);
    g.frames(7);
    EXPECT_EQ(g.world.count("Ayuda"), 1);
    g.frames(1);
    EXPECT_EQ(g.world.count("Ayuda"), 0);
  }
}

// The form a page reads: a JSON parser gets back every label, quotes, backslashes and all.
TEST(ScreenDescription, TheJsonAPageReadsHoldsEveryItem) {
  // The labels carry what JSON must escape (quotes, a backslash, a line break), a letter outside
  // ASCII, and a fractional box edge.
  const rt::AccessibleScreen screen{"Teselas: \"nivel\" 5",
                                    {{Role::Image, "Imagen1-3", "Un arca \\ y\nuna paloma", {80, 130, 320, 320}},
                                     {Role::Button, "L4-20", "Letra Ñ", {243.5, 587, 70, 70}},
                                     {Role::Text, "Monedas-6", "100 monedas", {0, 0, 1, 1}}}};
  const nlohmann::json json = nlohmann::json::parse(rt::accessibleScreenJson(screen));
  EXPECT_EQ(json["title"], screen.title);
  ASSERT_EQ(json["items"].size(), 3u);
  // Role names are spelled out instead of taken from roleName, so the words the page depends on
  // are pinned separately.
  const char* roles[] = {"image", "button", "text"};
  for (size_t i = 0; i < 3; ++i) {
    const rt::AccessibleItem& item = screen.items[i];
    EXPECT_EQ(json["items"][i]["role"], roles[i]);
    EXPECT_EQ(json["items"][i]["key"], item.key);
    EXPECT_EQ(json["items"][i]["label"], item.label);
    EXPECT_EQ(json["items"][i]["box"],
              (std::vector<double>{item.box.left, item.box.top, item.box.width, item.box.height}));
  }
}

TEST(Spoken, HintCardsAndCountsAsTheyAreSaid) {
  // Two neighbouring chapters are joined by "y" and a longer range by "a"; one chapter takes the
  // singular. A psalm keeps its bare number, and a card with no number is said as it is.
  const std::pair<const char*, const char*> hints[] = {
      {"Jonás 1–2", "Jonás, capítulos 1 y 2"},          {"Génesis 6–9", "Génesis, capítulos 6 a 9"},
      {"1 Samuel 17", "1 Samuel, capítulo 17"},         {"Salmo 23", "Salmo 23"},
      {"Eclesiástico 49", "Eclesiástico, capítulo 49"}, {"Mateo", "Mateo"},
  };
  TestGame g;
  for (const auto& [card, said] : hints) EXPECT_EQ(spokenHint(card, g.game()), said) << card;
  const rt::Texts& texts = g.game().texts;
  EXPECT_EQ(countInWordsCapitalised(3, texts), "Tres");
  EXPECT_EQ(countInWords(9, texts), "nueve");
  EXPECT_EQ(countInWords(100, texts), "cien");
  // A count without a word of its own stays in digits, as 250 does, while 100 has one.
  EXPECT_EQ(countInWords(250, texts), "250");
}

}  // namespace
}  // namespace teselas::testing
