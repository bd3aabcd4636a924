#pragma once

#include <vector>

#include "runtime/Platform.h"

namespace teselas {

// Keeps interstitials rare: wraps the real ad service and lets a show request through only when
//  - it is at least the third request since the last one shown (or since the start), and
//  - at least kMinTicksBetweenShows frames of play have passed since the last one shown (or the start).
// The answer screen asks once per solved level, so requests count solves. Every other call goes through.
// A request held back is remembered in showRequests() and not passed on.
class AdPacing : public rt::AdService {
 public:
  static constexpr int kRequestsPerShow = 3;
  static constexpr long kMinTicksBetweenShows = 180L * 60;  // 3 minutes at 60 frames a second

  struct ShowRequest {
    long tick = 0;  // play frames counted when it came
    bool shown = false;
  };

  explicit AdPacing(rt::AdService& inner) : inner_(inner) {}

  // Once per frame of play (n at once for frames a still screen slept through).
  void tick(long n = 1) { ticks_ += n; }

  void start(const std::string& appId) override { inner_.start(appId); }
  void loadInterstitial() override { inner_.loadInterstitial(); }
  void showInterstitial() override;
  double bannerWidth() override { return inner_.bannerWidth(); }
  double bannerHeight() override { return inner_.bannerHeight(); }
  void addBanner(const std::string& unitId, int type, double x, double y) override {
    inner_.addBanner(unitId, type, x, y);
  }

  // Every show request of the run, in order, with whether it was passed on.
  const std::vector<ShowRequest>& showRequests() const { return requests_; }

 private:
  rt::AdService& inner_;
  long ticks_ = 0;
  long lastShownTick_ = 0;  // the start counts as a show for the time rule
  int requestsSinceShown_ = 0;
  std::vector<ShowRequest> requests_;
};

}  // namespace teselas
