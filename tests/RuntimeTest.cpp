// The widget runtime's rules: deferred screen changes, tap delivery, type-wide operations, Back per press.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BareWorld.h"
#include "runtime/Texts.h"

namespace teselas::testing {
namespace {

struct RuntimeFixture : ::testing::Test, BareWorld {
  RuntimeFixture() { sprite("box", 100, 100, 50, 50, 3); }
  // A widget type that writes its name to the log when tapped.
  void tapLogger(const std::string& name, int depth = 0) {
    rt::WidgetType t{name, "box", depth};
    t.tap = [this](rt::Widget& w) { log.push_back(w.typeName() + "@" + world.screenName()); };
    world.defineType(t);
  }

  std::vector<std::string> log;
};

TEST_F(RuntimeFixture, ScreenChangeWaitsForTheDispatchToEnd) {
  // The first widget asks for another screen; the rest of its handler and the widget after it
  // still run on the old screen.
  rt::WidgetType leaver{"leaver", "box"};
  leaver.tap = [this](rt::Widget&) {
    world.gotoScreen("b");
    log.push_back("leaver@" + world.screenName());
  };
  world.defineType(leaver);
  tapLogger("after");
  world.defineScreen({"a", {{"leaver", 100, 100}, {"after", 100, 100}}, [this] { log.push_back("start a"); }});
  world.defineScreen({"b", {}, [this] { log.push_back("start b"); }});
  world.enterScreen("a");
  platform.queueTap({100, 100});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"start a", "leaver@a", "after@a", "start b"}));
  EXPECT_EQ(world.screenName(), "b");
}

TEST_F(RuntimeFixture, TapsReachActiveVisibleWidgetsUnderThePointerInCreationOrder) {
  tapLogger("first", 5);
  tapLogger("hidden");
  tapLogger("asleep");
  tapLogger("last", -5);
  tapLogger("elsewhere");
  world.defineScreen(
      {"a",
       {{"first", 100, 100}, {"hidden", 120, 100}, {"asleep", 100, 120}, {"last", 90, 90}, {"elsewhere", 400, 400}},
       nullptr});
  world.enterScreen("a");
  world.hide("hidden");
  world.deactivate(*world.first("asleep"));
  platform.queueTap({101, 101});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first@a", "last@a"}));

  // A box holds its left and top edges but not its right and bottom ones: "first" spans 50 to 150,
  // "last" 40 to 140, both ways.
  struct Case {
    rt::Point at;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {{139.9, 100}, {"first@a", "last@a"}},
      {{140, 100}, {"first@a"}},
      {{100, 140}, {"first@a"}},
      {{40, 40}, {"last@a"}},
      {{150, 100}, {}},
      {{100, 150}, {}},
      {{-5, 900}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
    log.clear();
    tap(c.at);
    EXPECT_EQ(log, c.log);
  }
}

// An inactive widget gets no step, key or draw; a hidden one is not drawn but still steps.
TEST_F(RuntimeFixture, InactiveWidgetsGetNoHandlersAndHiddenOnesAreNotDrawn) {
  rt::WidgetType t{"t", "box"};
  t.step = [this](rt::Widget&) { log.push_back("step"); };
  t.key = [this](rt::Widget&, int) { log.push_back("key"); };
  t.draw = [this](rt::Widget&) { log.push_back("draw"); };
  world.defineType(t);
  world.defineScreen({"a", {{"t", 100, 100}}, nullptr});
  struct Case {
    bool active, visible;
    std::vector<std::string> log;
  };
  const Case cases[] = {{true, true, {"key", "step", "draw"}}, {false, true, {}}, {true, false, {"key", "step"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "active " << c.active << ", visible " << c.visible);
    world.enterScreen("a");
    rt::Widget& w = *world.first("t");
    w.active = c.active;
    w.visible = c.visible;
    log.clear();
    platform.setBackDown(true);
    frame();
    EXPECT_EQ(log, c.log);
    platform.setBackDown(false);
    frame();  // released, so the next case's press is a new one
  }
}

TEST_F(RuntimeFixture, TypeWideOperations) {
  world.defineType({"t", "box"});
  world.defineType({"u", "box"});
  world.defineScreen({"a", {{"t", 0, 0}, {"t", 10, 0}, {"u", 20, 0}}, nullptr});
  world.enterScreen("a");

  world.setSprite("t", "other");
  world.setFrame("t", 2);
  world.hide("t");
  int visited = 0;
  world.forEach("t", [&](rt::Widget& w) {
    ++visited;
    EXPECT_EQ(w.sprite, "other");
    EXPECT_EQ(w.frame, 2);
    EXPECT_FALSE(w.visible);
  });
  EXPECT_EQ(visited, 2);
  EXPECT_TRUE(world.first("u")->visible);
  EXPECT_EQ(world.first("u")->sprite, "box");

  // Nothing happens for a type with no widget on the screen.
  world.defineType({"none"});
  world.hide("none");
  world.forEach("none", [&](rt::Widget&) { ADD_FAILURE(); });

  // Waking every inactive widget keeps hidden ones hidden.
  for (rt::Widget* w : world.widgets()) world.deactivate(*w);
  world.activateAll();
  for (rt::Widget* w : world.widgets()) EXPECT_TRUE(w->active);
  EXPECT_FALSE(world.first("t")->visible);

  // Creating and destroying while a visit runs is safe; new widgets wait for the next visit.
  world.forEach("t", [&](rt::Widget& w) {
    world.create("t", 99, 99);
    world.destroy(w);
  });
  EXPECT_EQ(world.count("t"), 2);
  for (rt::Widget* w : world.widgets()) {
    if (w->is("t")) {
      EXPECT_EQ(w->x, 99);
    }
  }
}

// A widget's frame number counts on past the sprite's last frame and back before its first.
TEST_F(RuntimeFixture, AFrameNumberWrapsIntoTheSpritesFramesBothWays) {
  sprite("five", 10, 10, 5, 5, 5);
  world.defineType({"t", "five"});
  world.defineScreen({"a", {{"t", 50, 50}}, nullptr});
  world.enterScreen("a");
  const std::pair<double, int> cases[] = {{0, 0}, {4, 4}, {5, 0}, {7, 2}, {2.5, 2}, {-1, 4}, {-6, 4}, {-0.5, 4}};
  for (const auto& [set, drawn] : cases) {
    SCOPED_TRACE(set);
    world.setFrame("t", set);
    frame();
    ASSERT_EQ(world.lastDrawn().size(), 1u);
    EXPECT_EQ(world.lastDrawn()[0].frame, drawn);
  }
}

// The backend hears of every screen entry before the screen's own code runs, so it may drop what the
// last visit drew; an entry that goes straight on to another screen is an entry too.
TEST(ScreenVisits, TheBackendIsToldOfEachEntryOnce) {
  struct Counting : rt::HeadlessPlatform {
    using HeadlessPlatform::HeadlessPlatform;
    void newScreenVisit() override {
      ++visits;
      HeadlessPlatform::newScreenVisit();
    }
    int visits = 0;
  };
  rt::AssetCatalog assets;
  NoIni ini;
  rt::DesktopAds ads;
  const rt::Size view{480, 800};
  Counting platform(assets, ini, ads, view);
  rt::World world(platform, assets, view);
  std::vector<std::string> log;
  auto entry = [&](const char* name) {
    log.push_back(std::string(name) + " after " + std::to_string(platform.visits));
  };
  rt::WidgetType leaver{"leaver"};
  leaver.key = [&](rt::Widget&, int) { world.gotoScreen("b"); };
  world.defineType(leaver);
  world.defineScreen({"a", {{"leaver", 0, 0}}, [&] { entry("a"); }});
  world.defineScreen({"b", {}, [&] {
                        entry("b");
                        world.gotoScreen("c");
                      }});
  world.defineScreen({"c", {}, [&] { entry("c"); }});

  world.enterScreen("a");
  rt::FrameInput in;
  in.backDown = true;
  in.backPresses = 1;
  world.frame(in);
  world.enterScreen("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a after 1", "b after 2", "c after 3", "a after 4"}));
  EXPECT_EQ(platform.visits, 4);
  EXPECT_EQ(world.screenVisits(), 4);
}

TEST_F(RuntimeFixture, BackActsOncePerPressAndNotAgainOnTheNextScreen) {
  rt::WidgetType back{"back"};
  back.key = [this](rt::Widget&, int code) {
    log.push_back(std::to_string(code) + "@" + world.screenName());
    if (world.screenName() == "a") world.gotoScreen("b");
  };
  world.defineType(back);
  world.defineScreen({"a", {{"back", 0, 0}}, nullptr});
  world.defineScreen({"b", {{"back", 0, 0}}, nullptr});
  world.enterScreen("a");
  platform.setBackDown(true);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(log, (std::vector<std::string>{"8@a"}));
  platform.setBackDown(false);
  frame();
  platform.setBackDown(true);
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"8@a", "8@b"}));
}

TEST_F(RuntimeFixture, EveryBackPressActsOnceEvenWhenShorterThanAFrame) {
  // Each poll: whether a Back key is held, and how many presses began since the poll before.
  struct Poll {
    bool down;
    int presses;
  };
  struct Case {
    const char* name;
    std::vector<Poll> polls;
    std::vector<long> acted;  // the frames on which Back acted
  } cases[] = {
      {"a backend that reports only the held key", {{true, 0}, {true, 0}, {false, 0}, {true, 0}}, {1, 4}},
      {"pressed and held", {{true, 1}, {true, 0}, {true, 0}, {false, 0}}, {1}},
      {"pressed and let go between two frames", {{false, 1}, {false, 0}, {false, 0}}, {1}},
      {"two quick presses between two frames", {{false, 2}, {false, 0}, {false, 0}}, {1, 2}},
      {"three, the last still held", {{true, 3}, {true, 0}, {true, 0}, {true, 0}}, {1, 2, 3}},
      {"let go and pressed again between two frames", {{true, 1}, {true, 1}, {true, 0}}, {1, 2}},
      {"no press", {{false, 0}, {false, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::World fresh(platform, assets, view);
    std::vector<long> acted;
    rt::WidgetType logger{"back"};
    logger.key = [&](rt::Widget&, int) { acted.push_back(fresh.framesRun()); };
    fresh.defineType(logger);
    fresh.defineScreen({"a", {{"back", 0, 0}}, nullptr});
    fresh.enterScreen("a");
    for (const Poll& p : c.polls) {
      rt::FrameInput in;
      in.backDown = p.down;
      in.backPresses = p.presses;
      fresh.frame(in);
    }
    EXPECT_EQ(acted, c.acted);
  }
}

TEST_F(RuntimeFixture, LeavingAScreenDiscardsHiddenAndInactiveWidgets) {
  world.defineType({"t", "box"});
  world.defineScreen({"a", {{"t", 0, 0}, {"t", 0, 0}}, nullptr});
  world.enterScreen("a");
  world.hide("t");
  world.deactivate(*world.first("t"));
  world.enterScreen("a");
  EXPECT_EQ(world.count("t"), 2);
  for (rt::Widget* w : world.widgets()) EXPECT_TRUE(w->visible && w->active);
}

// Every operation that names a type or a screen nothing defined says so: once, on standard error, in
// a release build (which then acts on nothing); a debug build stops there.
TEST_F(RuntimeFixture, AnUndefinedTypeOrScreenIsReported) {
  world.defineType({"t", "box"});
  world.defineScreen({"a", {{"t", 0, 0}}, nullptr});
  world.enterScreen("a");
  struct Case {
    const char* name;
    std::function<void()> op;
    const char* message;
  };
  const Case cases[] = {
      {"create", [this] { world.create("Nope", 0, 0); }, "no widget type named 'Nope'"},
      {"hide", [this] { world.hide("Tt"); }, "no widget type named 'Tt'"},
      {"destroyAll", [this] { world.destroyAll("Gone"); }, "no widget type named 'Gone'"},
      {"gotoScreen", [this] { world.gotoScreen("room9"); }, "no screen named 'room9'"},
      {"enterScreen", [this] { world.enterScreen("b"); }, "no screen named 'b'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
#ifdef NDEBUG
    ::testing::internal::CaptureStderr();
    c.op();
    c.op();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "teselas: " + std::string(c.message) + "\n");
    EXPECT_EQ(world.screenName(), "a");
    EXPECT_TRUE(world.first("t")->visible);
#else
    EXPECT_DEATH(c.op(), c.message);
#endif
  }
}

// A table of texts: {name}s filled in, a form for one, and a name that is not there said plainly.
TEST(Texts, FillInTheirFieldsAndCountAndSayWhatIsMissing) {
  const rt::Texts t = rt::Texts::parse(
      "[s]\ngreet = Hola, {name}: {name}.\ncoins = {n} monedas\ncoins.one = {n} moneda\nodd = {open\n"
      "[other]\nkey with spaces = sí\ntwo lines = uno\\ndos\n",
      "texts.ini");
  EXPECT_EQ(t.get("s/greet", {{"name", "Ana"}}), "Hola, Ana: Ana.");
  EXPECT_EQ(t.get("s/greet"), "Hola, {name}: {name}.");
  EXPECT_EQ(t.get("s/odd", {{"open", "x"}}), "{open");
  EXPECT_EQ(t.get("other/key with spaces"), "sí");
  EXPECT_EQ(t.get("other/two lines"), "uno\ndos");
  EXPECT_EQ(t.get("s/none"), "s/none");
  for (const auto& [n, said] : std::vector<std::pair<double, std::string>>{
           {1, "1 moneda"}, {1.000001, "1 moneda"}, {2, "2 monedas"}, {0, "0 monedas"}, {1.5, "1.5 monedas"}})
    EXPECT_EQ(t.count("s/coins", n, {{"n", n == 1.5 ? "1.5" : std::to_string(static_cast<int>(n))}}), said) << n;
  EXPECT_EQ(t.count("s/greet", 1, {{"name", "Ana"}}), "Hola, Ana: Ana.");  // no form for one
  EXPECT_EQ(t.missing(std::vector<std::string>{"s/greet", "s/coins"}), "");
  EXPECT_EQ(t.missing(std::vector<std::string>{"s/greet", "s/gone", "x/y"}), "texts.ini: no text s/gone");
  EXPECT_EQ(t.section("s").size(), 4u);
}

TEST(Tolerance, WholeNumbersWithinARange) {
  struct Case {
    double v;
    std::optional<int> whole;  // from 2 to 9
  };
  const Case cases[] = {{2, 2},
                        {9, 9},
                        {1, std::nullopt},
                        {10, std::nullopt},
                        {2.000001, 2},
                        {8.999999, 9},
                        {2.5, std::nullopt},
                        {2.0001, std::nullopt},
                        {std::nan(""), std::nullopt},
                        {INFINITY, std::nullopt},
                        {-1e300, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(rt::wholeIn(c.v, 2, 9), c.whole) << c.v;
}

TEST(Tolerance, TenTenthsMakeOne) {
  double v = 0;
  for (int i = 0; i < 10; ++i) v += 0.1;
  EXPECT_NE(v, 1.0);
  EXPECT_TRUE(rt::approxEqual(v, 1.0));
  EXPECT_FALSE(rt::approxLess(v, 1.0));
  EXPECT_FALSE(rt::approxGreater(1.2 - 0.2, 1.0));
  EXPECT_TRUE(rt::approxLess(0.99998, 1.0));
}

}  // namespace
}  // namespace teselas::testing
