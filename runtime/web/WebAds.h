#pragma once

#include <string>

#include "runtime/Platform.h"

namespace rt {

// The advertising service in a browser: each call goes to the page's advert hook object
// (window.teselasAds) when a site has filled it; otherwise the page only records it.
class WebAds : public AdService {
 public:
  void start(const std::string& appId) override;
  void loadInterstitial() override;
  void showInterstitial() override;
  double bannerWidth() override;
  double bannerHeight() override;
  void addBanner(const std::string& unitId, int type, double x, double y) override;
};

}  // namespace rt
