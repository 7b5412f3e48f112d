#pragma once
// What the advertising sandbox puts on the screen: a full-screen test advert with its countdown
// and close button, and the banner strip. A renderer reads State() each frame; the desktop
// hands clicks and the Escape/back key to Click() and Back(). Screen pixels have their origin
// at the bottom left, y up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/AdFormat.h"

namespace services {

class SandboxBannerView;

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

struct AdOverlayState {
  // A full-screen advert (an interstitial, a rewarded advert, or a banner's opened page).
  bool fullScreen = false;
  AdFormat format = AdFormat::Interstitial;
  std::string title;
  std::string text;
  double secondsLeft = 0.0;  // of the countdown; 0 once it has run out
  bool closeButtonVisible = false;
  PixelRect closeButton;
  std::string closeLabel;

  // The banner strip: the full screen width, at the bottom (or top) edge.
  bool bannerVisible = false;
  PixelRect banner;
  std::string bannerText;
};

// How a shown full-screen advert runs.
struct FullScreenPlan {
  double lengthSeconds = 0.0;
  bool rewarded = false;
  // True on the desktop: the player closes it. Otherwise `closeEarly` says what the absent
  // player does: close at half the length, before any reward, or watch it to the end.
  bool interactive = false;
  bool closeEarly = false;
};

// What the overlay reports back to the advert that is showing; all run on the main thread.
// From the opened report to the closed report the application under the advert is paused, as
// a phone pauses an app that another screen covers (engine/runtime/Application.h).
struct FullScreenListener {
  std::function<void()> onOpened;  // the advert has taken the screen; runs at the frame step after
  std::function<void()> onEarned;  // the countdown of a rewarded advert has run out
  std::function<void()> onClosed;  // the advert has gone; runs at the frame step after
};

class AdOverlay {
 public:
  AdOverlay() = default;
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Renderer side.
  AdOverlayState State() const;
  // A click or tap at x, y. True when the overlay took it (a full-screen advert takes every
  // click; the banner strip takes the clicks on it).
  bool Click(double x, double y);
  // The Escape or back key: closes a full-screen advert at once, countdown or not. True when
  // the overlay took it.
  bool Back();

  // Sandbox side.
  bool FullScreenShowing() const { return active_ != nullptr; }
  uint64_t BeginFullScreen(AdFormat format, const FullScreenPlan& plan, FullScreenListener listener);
  // The advert went away without a report (it was destroyed); the application goes on.
  void EndSilently(uint64_t session);
  void AddBanner(std::weak_ptr<SandboxBannerView> view);

  // The smart banner's height in pixels for a screen, as the service would choose it.
  static int SmartBannerHeight(int screenWidth, int screenHeight);

 private:
  struct Session;
  void Finish(std::shared_ptr<Session> session);  // by value: it may reset active_
  static void ReleasePause(Session& session);
  std::shared_ptr<SandboxBannerView> VisibleBanner() const;
  PixelRect BannerRect(const SandboxBannerView& view) const;
  static PixelRect CloseButtonRect();

  std::shared_ptr<Session> active_;
  uint64_t nextSession_ = 1;
  std::vector<std::weak_ptr<SandboxBannerView>> banners_;
};

}  // namespace services
