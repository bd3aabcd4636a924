// Asleep when still: a frame without input that changed nothing puts the world to sleep, and the
// frames after it are only counted until something can change; the rules see the same frames, so a
// scripted run writes the same events asleep or awake.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "BareWorld.h"
#include "TempDir.h"
#include "app/App.h"

namespace teselas::testing {
namespace {

std::string readText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A run of the game through a script that leaves every screen alone for a while: the menu, a level
// (before and after a letter is placed and given back), the hint popup as it opens and after its
// close button came, the menu again through Back, the answer screen, the next level.
const char* const kStillScript = R"(wait 200
dump
tap 240 640
wait 200
tap 202 622
wait 200
dump
tap 240 540
wait 200
tap 440 160
wait 10
dump
wait 200
dump
tap 290 210
wait 200
back 1
wait 200
tap 240 640
wait 30
key D
key A
key V
key I
wait 200
key D
wait 300
dump
key Return
wait 200
dump
)";

struct StillRun {
  std::string events;
  long slept = 0;
  long frames = 0;
};

StillRun playStill(const TempDir& dir, const std::string& name, bool sleep) {
  if (sleep)
    unsetenv("TESELAS_NEVER_SLEEP");
  else
    setenv("TESELAS_NEVER_SLEEP", "1", 1);
  const std::string script = (dir.path() / "still.txt").string();
  std::ofstream(script) << kStillScript;
  Options o;
  o.headless = true;
  o.assetsDir = TESELAS_SOURCE_DIR "/assets";
  o.saveDir = (dir.path() / (name + "-save")).string();
  o.eventsFile = (dir.path() / (name + ".json")).string();
  o.scriptFile = script;
  StillRun r;
  {
    App app(o, TESELAS_BINARY);
    while (app.frame()) {
    }
    r.slept = app.framesSlept();
    r.frames = app.framesRun();
    EXPECT_EQ(app.finish(), 0);
  }
  unsetenv("TESELAS_NEVER_SLEEP");
  r.events = readText(o.eventsFile);
  return r;
}

TEST(AsleepWhenStill, AScriptedRunWritesTheSameEventsAsleepAndAwake) {
  TempDir dir;
  const StillRun awake = playStill(dir, "awake", false);
  const StillRun asleep = playStill(dir, "asleep", true);
  EXPECT_EQ(awake.slept, 0);
  EXPECT_EQ(asleep.frames, awake.frames);
  // Most of the run is still screens: the menu, the level, the answer screen.
  EXPECT_GT(asleep.slept, 1000) << "of " << asleep.frames;
  ASSERT_FALSE(awake.events.empty());
  EXPECT_NE(awake.events.find("\"room3\""), std::string::npos);  // it got as far as the answer screen
  EXPECT_EQ(asleep.events, awake.events);
}

// A bare world: what keeps it awake, what puts it to sleep, what wakes it. A tap on the box moves
// it and starts a countdown that moves it again at its end; a tap on the wheel starts or stops its turning.
struct Sleeper : ::testing::Test {
  Sleeper() {
    bare.sprite("box", 40, 40, 0, 0);
    bare.sprite("wheel", 40, 40, 0, 0, 4);
    rt::WidgetType box{"box", "box"};
    box.tap = [](rt::Widget& w) {
      w.x += 10;
      w.value("alarm") = 30;
    };
    box.step = [](rt::Widget& w) {
      double& alarm = w.value("alarm");
      if (alarm > 0 && --alarm == 0) w.y += 5;
    };
    bare.world.defineType(box);
    rt::WidgetType wheel{"wheel", "wheel"};
    wheel.create = [](rt::Widget& w) { w.animSpeed = 0; };
    wheel.tap = [](rt::Widget& w) { w.animSpeed = 1 - w.animSpeed; };
    bare.world.defineType(wheel);
    bare.world.defineScreen({"a", {{"box", 100, 100}, {"wheel", 300, 300}}, nullptr});
    bare.world.allowSleep(true);
    bare.world.addWakeProbe([this](std::string& out) { out += outside; });
    bare.world.enterScreen("a");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) bare.frame();
  }
  BareWorld bare;
  std::string outside = "saving";  // what a wake probe sees changing between frames
};

TEST_F(Sleeper, SleepsOnlyWhileNothingCanChangeAndWakesOnInput) {
  frames(1);  // the first frame draws
  EXPECT_FALSE(bare.world.asleep());
  frames(1);
  EXPECT_TRUE(bare.world.asleep());
  frames(10);
  EXPECT_EQ(bare.world.framesSlept(), 10);
  EXPECT_EQ(bare.world.framesRun(), 12);

  struct Case {
    const char* what;
    std::function<void()> start;
    int awakeFor;  // frames it must run, not sleep through
    std::function<void()> then = [] {};
  };
  const Case cases[] = {
      {"a tap that starts a countdown", [&] { bare.platform.queueTap({110, 110}); }, 30},
      {"a tap that starts an animation (and one that stops it)", [&] { bare.platform.queueTap({310, 310}); }, 50,
       [&] { bare.platform.queueTap({310, 310}); }},
      {"a tap on nothing", [&] { bare.platform.queueTap({10, 700}); }, 1},
      {"a redraw asked for", [&] { bare.world.redrawNext(); }, 1},
      {"an event written", [&] { bare.world.stir(); }, 1},
      {"a change seen outside (a save that ended)", [&] { outside = "saved"; }, 1},
      {"a Back press", [&] { bare.platform.pressBack(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(bare.world.asleep());
    c.start();
    const long slept = bare.world.framesSlept();
    frames(c.awakeFor);
    EXPECT_EQ(bare.world.framesSlept(), slept);
    c.then();
    frames(3);
    EXPECT_TRUE(bare.world.asleep());
    EXPECT_GT(bare.world.framesSlept(), slept);
  }
  const rt::Widget& box = *bare.world.first("box");
  EXPECT_EQ(box.x, 110);
  EXPECT_EQ(box.y, 105);  // the countdown ran to its end, frame by frame

  // Frames a backend waited through are counted only while asleep.
  const long run = bare.world.framesRun();
  bare.world.skipStillFrames(100);
  EXPECT_EQ(bare.world.framesRun(), run + 100);
  bare.platform.queueTap({10, 700});
  bare.frame();
  bare.world.skipStillFrames(100);
  EXPECT_EQ(bare.world.framesRun(), run + 101);
}

TEST_F(Sleeper, NeverSleepsUnlessAllowed) {
  bare.world.allowSleep(false);
  frames(20);
  EXPECT_FALSE(bare.world.asleep());
  EXPECT_EQ(bare.world.framesSlept(), 0);
}

}  // namespace
}  // namespace teselas::testing
