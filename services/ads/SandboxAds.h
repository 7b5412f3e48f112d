#pragma once
// The advertising sandbox: an advertising service that needs no network. Its settings decide
// whether it starts, which loads are filled, how long they take, which shows fail and, when
// nobody is there to click, what the player does in a full-screen advert. Every report goes
// through the main-thread queue; every roll comes from its own generator, seeded at making.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/ads/AdEventArgs.h"
#include "services/ads/AdOverlay.h"
#include "services/ads/AdService.h"
#include "services/ads/SandboxRandom.h"
#include "services/ads/SandboxSettings.h"

namespace services {

class SandboxAds : public AdService, public std::enable_shared_from_this<SandboxAds> {
 public:
  explicit SandboxAds(uint64_t seed = 0);

  // The installed service when it is a sandbox, else null.
  static std::shared_ptr<SandboxAds> Installed();

  // NAME=VALUE words (see SettingsText.h). Each bad one is refused with one error line naming
  // `source`, and changes nothing; the good ones apply. Names starting with "appservices" go to
  // the app-services stand-in.
  void Configure(std::string_view text, std::string_view source);
  // The same lines from a file. False, with an error line, when it cannot be read.
  bool ConfigureFromFile(const std::string& path);

  const SandboxSettings& settings() const { return settings_; }
  SandboxSettings& settings() { return settings_; }

  // On: full-screen adverts wait for the player's clicks on the overlay (the desktop). Off:
  // the `player` setting plays them (headless).
  void SetInteractive(bool on) { interactive_ = on; }
  bool interactive() const { return interactive_; }

  AdOverlay& overlay() { return overlay_; }
  const AdOverlay& overlay() const { return overlay_; }

  // AdService.
  void Initialize(InitCompletion onComplete) override;
  std::shared_ptr<BannerView> MakeBannerView(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
  std::shared_ptr<InterstitialAd> MakeInterstitialAd(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> MakeRewardedAd(const std::string& adUnitId) override;

  // Used by the sandbox's advert objects.
  bool RollFill(AdFormat format);
  // Whether a full-screen advert may show now. When not, `error` says why and `spoiled` tells
  // whether the loaded advert is used up by the attempt.
  bool MayShow(bool loaded, AdError* error, bool* spoiled);
  FullScreenPlan PlanFor(AdFormat format) const;
  static void TraceAd(AdFormat format, const char* event);

 private:
  SandboxSettings settings_;
  bool interactive_ = false;
  SandboxRandom fillRandom_[3];
  SandboxRandom showRandom_;
  AdOverlay overlay_;
};

}  // namespace services
