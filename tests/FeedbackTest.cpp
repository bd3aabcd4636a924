// The game's answers to the player beside the rules, on the real game: a letter flying to its slot
// and back, a wrong full row shaking, a right answer celebrated, the sound switch and its file, and
// the backdrop around the view. What the rules draw, play and store stays as it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/Feedback.h"
#include "game/GameWiring.h"
#include "game/SoundSwitch.h"
#include "puzzle/PuzzleTypes.h"
#include "runtime/sdl/SdlCanvas.h"

namespace {

using teselas::Feedback;
using teselas::slotType;
using teselas::SoundSwitch;
using teselas::tileType;
using teselas::testing::kKnownLevels;
using teselas::testing::realAssets;
using teselas::testing::TestGame;
using Kind = rt::DrawnItem::Kind;

// The tests' own level 1 is DAVID over K X D P Q V T A D I D Z: tiles 3 8 6 10 9 spell it, 1 2 4 5 7
// do not.
constexpr int kDavid[] = {3, 8, 6, 10, 9};
constexpr int kWrong[] = {1, 2, 4, 5, 7};

bool ownedBy(const rt::DrawnItem& d, const std::string& type) { return d.owner && d.owner->name == type; }

// What the game showed beyond what the widgets drew: items of no widget.
std::vector<rt::DrawnItem> added(TestGame& g) {
  std::vector<rt::DrawnItem> out;
  for (const rt::DrawnItem& d : g.world.lastShown())
    if (!d.owner) out.push_back(d);
  return out;
}

const rt::DrawnItem* slotLetter(const std::vector<rt::DrawnItem>& items, int i) {
  for (const rt::DrawnItem& d : items)
    if (d.kind == Kind::Text && ownedBy(d, slotType(i))) return &d;
  return nullptr;
}

int soundEvents(TestGame& g, const std::string& name) {
  int n = 0;
  for (const rt::PlatformEvent& e : g.events)
    if (e.event == "sound" && std::get<std::string>(e.fields[0].second) == name) ++n;
  return n;
}

const rt::PlatformEvent& firstSound(TestGame& g) {
  return *std::find_if(g.events.begin(), g.events.end(), [](const rt::PlatformEvent& e) { return e.event == "sound"; });
}

bool silent(const rt::PlatformEvent& e) {
  return std::any_of(e.fields.begin(), e.fields.end(), [](const auto& f) { return f.first == "silent"; });
}

// The check on level 1's game screen twice, a new game each time: with motion, then with less motion
// as the player's setting (reduced).
template <class Check>
void withAndWithoutMotion(Check check) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "less motion" : "motion");
    TestGame g(std::nullopt, kKnownLevels);
    g.platform.setReducedMotion(reduced);
    g.play();
    check(g, reduced);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(Feedback, APlacedLetterFliesFromTheNextFrameAndLandsWhereTheRulesPutIt) {
  withAndWithoutMotion([](TestGame& g, bool reduced) {
    g.frames();
    const rt::Widget tile = *g.world.first(tileType(3));
    const rt::Widget slot = *g.world.first(slotType(1));
    g.tap(tileType(3));
    // The rules placed it at once: the slot draws its letter and the puff is at the tile.
    ASSERT_NE(slotLetter(g.world.lastDrawn(), 1), nullptr);
    EXPECT_EQ(g.platform.smokes().back().x, tile.x);
    if (reduced) {
      EXPECT_EQ(g.world.lastShown(), g.world.lastDrawn());
      return;
    }
    // The frame of the tap already shows it on its way, the slot still without it.
    std::vector<rt::DrawnItem> flying = added(g);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0].name, tile.sprite);
    EXPECT_LT(flying[0].x, tile.x);  // slot 1 of five lies left of tile 3, and above it
    EXPECT_GT(flying[0].x, slot.x);
    EXPECT_LT(flying[0].y, tile.y);
    EXPECT_GT(flying[0].y, slot.y);
    EXPECT_EQ(slotLetter(g.world.lastShown(), 1), nullptr);
    g.frames(Feedback::kFlightFrames - 1);
    flying = added(g);
    ASSERT_EQ(flying.size(), 1u);  // the last frame of the flight: at the slot
    EXPECT_NEAR(flying[0].x, slot.x, 0.01);
    g.frames();
    EXPECT_EQ(g.world.lastShown(), g.world.lastDrawn());

    // Given back, it flies to its tile, which shows again once it has landed.
    g.tap(slotType(1));
    flying = added(g);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_GT(flying[0].x, slot.x);  // on its way from the slot
    EXPECT_LT(flying[0].x, tile.x);
    EXPECT_TRUE(std::none_of(g.world.lastShown().begin(), g.world.lastShown().end(),
                             [&](const rt::DrawnItem& d) { return ownedBy(d, tileType(3)); }));
    EXPECT_TRUE(std::any_of(g.world.lastDrawn().begin(), g.world.lastDrawn().end(),
                            [&](const rt::DrawnItem& d) { return ownedBy(d, tileType(3)); }));
    g.frames(Feedback::kFlightFrames - 1);
    flying = added(g);
    ASSERT_EQ(flying.size(), 1u);  // the last frame of the flight: on the tile
    EXPECT_NEAR(flying[0].x, tile.x, 0.01);
    EXPECT_NEAR(flying[0].y, tile.y, 0.01);
    g.frames();
    EXPECT_EQ(g.world.lastShown(), g.world.lastDrawn());
  });
}

TEST(Feedback, AWrongFullRowShakesSoundsAndBuzzesOnceAndKeepsItsLetters) {
  withAndWithoutMotion([](TestGame& g, bool reduced) {
    for (int k : kWrong) {
      EXPECT_EQ(soundEvents(g, "Fallo"), 0) << "the row is not full yet";
      g.tap(tileType(k));
    }
    EXPECT_EQ(soundEvents(g, "Fallo"), 1);
    EXPECT_EQ(g.platform.vibrations(), std::vector<int>{Feedback::kBuzzMilliseconds});
    EXPECT_EQ(teselas::str(g.state().LetraEnContenedor[5]), "T");
    // The rules still draw the row where it stands; only what is shown swings.
    const rt::Widget* slot = g.world.first(slotType(3));
    double furthest = 0;
    for (int f = 0; f < Feedback::kShakeFrames; ++f) {
      for (const rt::DrawnItem& d : g.world.lastShown())
        if (ownedBy(d, slotType(3)) && d.kind == Kind::Sprite) furthest = std::max(furthest, std::fabs(d.x - slot->x));
      g.frames();
    }
    if (reduced)
      EXPECT_EQ(furthest, 0);
    else
      EXPECT_GT(furthest, Feedback::kShakeReach / 2);
    EXPECT_EQ(g.world.lastShown(), g.world.lastDrawn());
    // A tap on a tile of a full row places nothing and does not answer again.
    g.tap(tileType(11));
    EXPECT_EQ(soundEvents(g, "Fallo"), 1);
  });
}

TEST(Feedback, ARightAnswerChimesAndThrowsConfettiWhileWhatItPaidFliesToTheCounter) {
  TestGame g(std::nullopt, kKnownLevels);
  g.play();
  for (int k : kDavid) g.tap(tileType(k));
  ASSERT_EQ(g.world.screenName(), "room3");
  // The chime is the feedback's own: heard, and no event of the rules.
  EXPECT_EQ(g.platform.cues(), std::vector<std::string>{"Acierto"});
  EXPECT_EQ(soundEvents(g, "Acierto"), 0);
  g.frames();
  const rt::Widget* coins = g.world.first("Monedas");
  ASSERT_NE(coins, nullptr);
  auto paid = [&]() -> const rt::DrawnItem* {
    for (const rt::DrawnItem& d : g.world.lastShown())
      if (!d.owner && d.kind == Kind::Text) return &d;
    return nullptr;
  };
  auto confetti = [&] {
    return std::count_if(g.world.lastShown().begin(), g.world.lastShown().end(),
                         [](const rt::DrawnItem& d) { return d.name == "spr_Confeti"; });
  };
  ASSERT_NE(paid(), nullptr);
  EXPECT_EQ(paid()->name, "+100");
  EXPECT_GT(confetti(), 20);
  const double start = std::fabs(paid()->y - (coins->y - 10));
  g.frames(Feedback::kPaidFlightFrames - 2);
  ASSERT_NE(paid(), nullptr);
  EXPECT_LT(std::fabs(paid()->y - (coins->y - 10)), start / 10);  // nearly at the counter
  g.frames(Feedback::kCelebrationFrames);
  EXPECT_EQ(g.world.lastShown(), g.world.lastDrawn());
  // The counter shows what the rules give.
  EXPECT_EQ(teselas::num(g.state().Monedas), 200);

  TestGame still(std::nullopt, kKnownLevels);
  still.platform.setReducedMotion(true);
  still.play();
  for (int k : kDavid) still.tap(tileType(k));
  still.frames();
  EXPECT_EQ(still.platform.cues(), std::vector<std::string>{"Acierto"});
  EXPECT_EQ(still.world.lastShown(), still.world.lastDrawn());
}

TEST(SoundSwitch, TheMenuSwitchSilencesEverySoundRemembersItAndKeepsTheEvents) {
  TestGame g(std::nullopt, kKnownLevels);
  g.enter("room2");
  g.frames();
  auto switchImage = [&]() -> std::string {
    for (const rt::DrawnItem& d : added(g))
      if (d.name == "spr_Sonido" || d.name == "spr_SinSonido") return d.name;
    return "";
  };
  auto described = [&]() -> const rt::AccessibleItem* {
    for (const rt::AccessibleItem& item : g.platform.screenDescribed().items)
      if (item.key == "sonido") return &item;
    return nullptr;
  };
  EXPECT_EQ(switchImage(), "spr_Sonido");
  ASSERT_NE(described(), nullptr);
  EXPECT_EQ(described()->label, "Sonido");
  EXPECT_EQ(described()->pressed, true);

  const rt::Rect box = SoundSwitch::kBox;
  const std::optional<std::string> progress = g.storedText();
  g.tap({box.left + box.width / 2, box.top + box.height / 2});
  EXPECT_FALSE(g.platform.soundOn());
  EXPECT_EQ(switchImage(), "spr_SinSonido");
  EXPECT_EQ(described()->pressed, false);
  EXPECT_EQ(g.platform.announcements().back(), "Sonido desactivado.");
  EXPECT_EQ(g.world.screenName(), "room2");  // the tap reached no widget
  EXPECT_EQ(g.storedText(), progress) << "niveles.ini is not the switch's file";

  // Off: a tile's click is reported, marked silent, and not played; nor is the chime or the wrong row.
  g.enter("room1");
  g.platform.clearRecords();
  g.events.clear();
  for (int k : kWrong) g.tap(tileType(k));
  EXPECT_TRUE(silent(firstSound(g)));
  EXPECT_EQ(soundEvents(g, "Fallo"), 1);
  EXPECT_TRUE(std::all_of(g.events.begin(), g.events.end(),
                          [](const rt::PlatformEvent& e) { return e.event != "sound" || silent(e); }));
  EXPECT_TRUE(g.platform.sounds().empty());
  // On the game screen the corner is no switch: the tap goes on to the widgets.
  g.tap({box.left + box.width / 2, box.top + box.height / 2});
  EXPECT_FALSE(g.platform.soundOn());

  // The next run reads it back from its own file, beside niveles.ini.
  std::ifstream in(g.saveDir.path() / SoundSwitch::kFile);
  const std::string stored{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(stored.find("[sonido]"), std::string::npos);
  TestGame next(std::nullopt, {}, stored);
  EXPECT_FALSE(next.platform.soundOn());
  next.play();
  next.tap(tileType(3));
  EXPECT_TRUE(silent(firstSound(next)));
  EXPECT_TRUE(next.platform.sounds().empty());

  // A new installation, or a file that says on, plays every sound unmarked.
  for (const char* settings : {"", "[sonido]\nactivado = 1\n"}) {
    TestGame on(std::nullopt, {}, std::string(settings));
    on.play();
    on.tap(tileType(3));
    EXPECT_TRUE(on.platform.soundOn());
    EXPECT_FALSE(silent(firstSound(on)));
    EXPECT_EQ(on.platform.sounds().size(), 1u);
  }
}

TEST(Backdrop, EveryScreenNamesItsBackgroundAsTheBackdrop) {
  TestGame g;
  const std::pair<const char*, const char*> screens[] = {
      {"room2", "spr_Fondo2"}, {"room1", "spr_Fondo1"}, {"room3", "spr_Fondo3"}, {"room4", "spr_Fondo4"}};
  for (const auto& [screen, backdrop] : screens) {
    g.enter(screen);
    g.frames();
    EXPECT_EQ(g.platform.backdrop(), backdrop) << screen;
  }
}

// A window wider than the view: the bands either side show the background mirrored, never black.
TEST(Backdrop, AWideOutputIsFilledMirroredAroundTheView) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    auto canvas = rt::SdlCanvas::forWindow(realAssets(), teselas::GameWiring::profile(), renderer);
    canvas->beginFrame();
    canvas->drawBackdrop("spr_Fondo2");
    rt::SpriteDraw view;
    view.sprite = "spr_Fondo2";
    canvas->drawSprite(view);
    canvas->endFrame();
  }
  SDL_LockSurface(surface);
  auto at = [&](int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    return row[x] & 0xffffff;
  };
  // The view is 480 wide in the middle, from x = 400; its edge is continued in mirror image.
  int black = 0;
  for (int x = 0; x < 1280; x += 7)
    for (int y = 0; y < 800; y += 50) black += at(x, y) == 0;
  EXPECT_EQ(black, 0);
  for (int d : {3, 40, 200})
    for (int y : {100, 420, 760}) {
      EXPECT_EQ(at(399 - d, y), at(400 + d, y)) << d << "," << y;
      EXPECT_EQ(at(880 + d, y), at(879 - d, y)) << d << "," << y;
    }
  SDL_UnlockSurface(surface);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
