/*
 * Decides from two running counts, resetting both before it forwards a show; held-back requests
 * still count towards the next.
 */
#include "ads/AdPacing.h"

namespace teselas {

void AdPacing::showInterstitial() {
  ++requestsSinceShown_;
  const bool allowed = requestsSinceShown_ >= kRequestsPerShow && ticks_ - lastShownTick_ >= kMinTicksBetweenShows;
  requests_.push_back({ticks_, allowed});
  if (!allowed) return;
  requestsSinceShown_ = 0;
  lastShownTick_ = ticks_;
  inner_.showInterstitial();
}

}  // namespace teselas
