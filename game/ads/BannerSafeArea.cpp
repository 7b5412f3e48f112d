#include "game/ads/BannerSafeArea.h"

#include "engine/platform/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsWanted.h"
#include "services/ads/AdOverlay.h"

using namespace engine;

float BannerSafeArea::BannerHeight() const {
  if (!AdsWanted()) return 0.0f;
  const Canvas* canvas = Canvas::Of(gameObject());
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // The banner is the service's smart banner: the full width, a height it picks for the screen.
  float pixels = static_cast<float>(services::AdOverlay::SmartBannerHeight(Screen::width(), Screen::height()));
  return scale > 0.0f ? pixels / scale : pixels;
}

void BannerSafeArea::Follow() { RectTransform::Of(gameObject()).Stretch(Vector2(0.0f, BannerHeight()), Vector2(0.0f)); }

void BannerSafeArea::Awake() { Follow(); }

// Every frame: the window's size and the player's wish for adverts may change.
void BannerSafeArea::LateUpdate() { Follow(); }
