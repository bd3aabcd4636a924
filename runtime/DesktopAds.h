#pragma once

#include <string>
#include <vector>

#include "runtime/Platform.h"

namespace rt {

// The advertising service on a desktop: shows nothing, reports a 320 x 50 banner, remembers each call.
class DesktopAds : public AdService {
 public:
  struct Call {
    std::string name;  // start, load_interstitial, show_interstitial, add_banner
    std::string id;
    int type = 0;
    double x = 0, y = 0;
  };

  void start(const std::string& appId) override { calls_.push_back({"start", appId}); }
  void loadInterstitial() override { calls_.push_back({"load_interstitial"}); }
  void showInterstitial() override { calls_.push_back({"show_interstitial"}); }
  double bannerWidth() override { return 320; }
  double bannerHeight() override { return 50; }
  void addBanner(const std::string& unitId, int type, double x, double y) override {
    calls_.push_back({"add_banner", unitId, type, x, y});
  }

  const std::vector<Call>& calls() const { return calls_; }

 private:
  std::vector<Call> calls_;
};

}  // namespace rt
