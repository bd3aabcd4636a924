/*
 * Forwards every advert call to the page through two imports: tw_ad takes the call's name, with
 * empty or zero for unused arguments, and tw_ad_banner gives the width for 0, the height for 1.
 */
#include "runtime/web/WebAds.h"

extern "C" {
void tw_ad(const char* call, const char* id, int type, double x, double y);
double tw_ad_banner(int height);
}

namespace rt {

void WebAds::start(const std::string& appId) { tw_ad("start", appId.c_str(), 0, 0, 0); }
void WebAds::loadInterstitial() { tw_ad("loadInterstitial", "", 0, 0, 0); }
void WebAds::showInterstitial() { tw_ad("showInterstitial", "", 0, 0, 0); }
double WebAds::bannerWidth() { return tw_ad_banner(0); }
double WebAds::bannerHeight() { return tw_ad_banner(1); }
void WebAds::addBanner(const std::string& unitId, int type, double x, double y) {
  tw_ad("addBanner", unitId.c_str(), type, x, y);
}

}  // namespace rt
