/*
 * Without an installed SandboxAds the answer is false.
 */
#include "game/ads/AdvertOnScreen.h"

#include "services/ads/SandboxAds.h"

bool AdvertOnScreen() {
  auto ads = services::SandboxAds::Installed();
  return ads && ads->overlay().FullScreenShowing();
}
