#pragma once
// What the sandbox's two full-screen adverts share: a load that the sandbox fills or not once its
// latency has passed, a show that the overlay runs, and the end for good, after which the advert
// reports nothing more. The interstitial and the rewarded advert differ only in the events they
// raise, which each gives through the Report hooks.
#include <cstdint>
#include <memory>
#include <string>

#include "services/ads/AdEventArgs.h"
#include "services/ads/AdFormat.h"

namespace services {

class SandboxAds;

class SandboxFullScreenAd : public std::enable_shared_from_this<SandboxFullScreenAd> {
 public:
  virtual ~SandboxFullScreenAd() = default;

  const std::string& adUnitId() const { return adUnitId_; }
  bool destroyed() const { return destroyed_; }

 protected:
  SandboxFullScreenAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId, AdFormat format);

  // A new load; it replaces one still under way.
  void StartLoad();
  bool Loaded() const { return loaded_ && !destroyed_; }
  // Hands the loaded advert to the overlay, or reports why it cannot show.
  void StartShow();
  // Leaves the screen at once, when showing, and reports nothing more.
  void EndForGood();

  virtual void ReportLoaded() = 0;
  virtual void ReportFailedToLoad(const AdFailedToLoadEventArgs& args) = 0;
  virtual void ReportFailedToShow(const AdErrorEventArgs& args) = 0;
  virtual void ReportOpened() = 0;
  // The countdown of a rewarded advert has run out.
  virtual void ReportEarned() {}
  virtual void ReportClosed() = 0;

 private:
  void FinishLoad(uint64_t generation, bool filled);

  std::weak_ptr<SandboxAds> sandbox_;
  std::string adUnitId_;
  AdFormat format_;
  bool loaded_ = false;
  bool destroyed_ = false;
  uint64_t loadGeneration_ = 0;
  uint64_t session_ = 0;
};

}  // namespace services
