// The advert hooks (one call per creation, the banner's place in display pixels) and the pacing of
// interstitials in the service layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BareWorld.h"
#include "GameFixture.h"
#include "ads/AdHooks.h"
#include "ads/AdPacing.h"
#include "puzzle/LevelTable.h"
#include "state/Game.h"

namespace teselas::testing {
namespace {

const teselas::BuildSettings kSettings{"store.invalid", "ca-app-pub-0000000000000000/0000000000",
                                       "ca-app-pub-0000000000000000/1111111111"};

struct AdsFixture : ::testing::Test, BareWorld {
  AdsFixture() {
    teselas::registerAdHooks(game);
    // The screens as the game lays them out: the service starts first on the menu.
    world.defineScreen({"menu", {{"Control_Ini", 0, 0}, {"Agregar_Banner", 0, 0}}, nullptr});
    world.defineScreen({"game", {{"Agregar_Banner", 0, 0}, {"Cargar_Inter", 0, 0}}, nullptr});
    world.defineScreen({"answer", {{"Crear_Inter", 0, 0}}, nullptr});
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& c : ads.calls()) out.push_back(c.name);
    return out;
  }

  teselas::LevelTable levels;
  rt::Texts texts;
  teselas::Game game{world, levels, texts, kSettings};
};

TEST_F(AdsFixture, EachHookCallsOncePerEntryOfItsScreen) {
  world.enterScreen("menu");
  world.enterScreen("answer");  // nothing was loaded: it asks all the same
  world.enterScreen("answer");
  world.enterScreen("game");
  world.enterScreen("answer");
  world.enterScreen("menu");
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"start", "add_banner", "show_interstitial", "show_interstitial", "add_banner",
                                      "load_interstitial", "show_interstitial", "start", "add_banner"}));
  EXPECT_EQ(ads.calls()[0].id, kSettings.adAppId);
  EXPECT_EQ(ads.calls()[1].id, kSettings.adBannerUnit);
  EXPECT_EQ(ads.calls()[1].type, 1);
}

TEST_F(AdsFixture, BannerSitsCentredOnTheDisplaysBottomEdgeUnrounded) {
  struct Case {
    rt::Size display;
    double x, y;
  };
  for (const Case& c : {Case{{800, 480}, 240, 430}, Case{{801, 480}, 240.5, 430}, Case{{1080, 2340}, 380, 2290}}) {
    SCOPED_TRACE(c.display.w);
    platform.setDisplaySize(c.display);
    world.enterScreen("menu");
    const rt::DesktopAds::Call& call = ads.calls().back();
    ASSERT_EQ(call.name, "add_banner");
    EXPECT_EQ(call.x, c.x);
    EXPECT_EQ(call.y, c.y);
    rt::Widget* banner = world.first("Agregar_Banner");
    EXPECT_EQ(banner->value("posx"), c.x);
    EXPECT_EQ(banner->value("posy"), c.y);
  }
}

// The real game reaches the service through the platform, so the recording layer sees every call.
TEST(AdHooks, TheGamesCallsPassTheRecordingLayerInOrder) {
  TestGame g;
  g.play();
  g.enter("room3");
  std::vector<std::string> recorded;
  for (const rt::PlatformEvent& e : g.events)
    if (e.event == "ad") recorded.push_back(std::get<std::string>(e.fields.front().second));
  const std::vector<std::string> expected = {"start", "add_banner", "add_banner", "load_interstitial",
                                             "show_interstitial"};
  EXPECT_EQ(recorded, expected);
  std::vector<std::string> reached;
  for (const auto& c : g.ads.calls()) reached.push_back(c.name);
  EXPECT_EQ(reached, expected);
}

TEST(AdPacing, ShowsAtMostOneInterstitialPerThreeRequestsAndThreeMinutes) {
  constexpr long kGap = teselas::AdPacing::kMinTicksBetweenShows;
  struct Step {
    long ticks;  // play frames before the request
    bool shown;
  };
  const Step steps[] = {
      {kGap + 1, false}, {0, false}, {0, true},          // none before the third solve, however long it took
      {0, false},        {0, false}, {kGap - 1, false},  // three more requests, but too soon after the last
      {1, true},                                         // the fourth, exactly three minutes on
      {0, false},        {0, false}, {0, false},         // three requests in no time at all
      {kGap, true},                                      // the next one once the time has passed
      {kGap + 1, false},                                 // long after it, but the first request since
  };
  rt::DesktopAds inner;
  teselas::AdPacing pacing(inner);
  pacing.start("id");
  pacing.loadInterstitial();
  int shown = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    for (long t = 0; t < steps[i].ticks; ++t) pacing.tick();
    pacing.showInterstitial();
    ASSERT_EQ(pacing.showRequests().size(), i + 1);
    EXPECT_EQ(pacing.showRequests().back().shown, steps[i].shown) << "request " << i + 1;
    shown += steps[i].shown;
  }
  // The service underneath sees only what was let through; every other call goes straight on.
  std::vector<std::string> names;
  for (const auto& c : inner.calls()) names.push_back(c.name);
  std::vector<std::string> expected = {"start", "load_interstitial"};
  expected.insert(expected.end(), shown, "show_interstitial");
  EXPECT_EQ(names, expected);

  pacing.addBanner("unit", 1, 2.5, 3);
  EXPECT_EQ(inner.calls().back().name, "add_banner");
  EXPECT_EQ(inner.calls().back().x, 2.5);
  EXPECT_EQ(pacing.bannerWidth(), inner.bannerWidth());
  EXPECT_EQ(pacing.bannerHeight(), inner.bannerHeight());
}

TEST(AdPacing, FirstInterstitialWaitsThreeMinutesFromTheStart) {
  rt::DesktopAds inner;
  teselas::AdPacing pacing(inner);
  for (long t = 1; t < teselas::AdPacing::kMinTicksBetweenShows; ++t) pacing.tick();
  for (int i = 0; i < 3; ++i) pacing.showInterstitial();
  EXPECT_FALSE(pacing.showRequests().back().shown);
  pacing.tick();
  pacing.showInterstitial();
  EXPECT_TRUE(pacing.showRequests().back().shown);
}

}  // namespace
}  // namespace teselas::testing
