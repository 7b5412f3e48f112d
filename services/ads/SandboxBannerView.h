#pragma once
// The sandbox's banner view: a strip of the overlay, visible once loaded and while shown.
#include <cstdint>
#include <memory>
#include <string>

#include "services/ads/BannerView.h"

namespace services {

class SandboxAds;

class SandboxBannerView final : public BannerView, public std::enable_shared_from_this<SandboxBannerView> {
 public:
  SandboxBannerView(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId, AdSize size, AdPosition position);

  void LoadAd(const AdRequest& request) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  bool destroyed() const { return destroyed_; }
  bool StripVisible() const { return loaded_ && visible_ && !destroyed_; }

  // The player clicked the strip: the banner's page opens full-screen until closed.
  void OpenPage();

 private:
  void FinishLoad(uint64_t generation, bool filled);

  std::weak_ptr<SandboxAds> sandbox_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool visible_ = true;
  bool destroyed_ = false;
  uint64_t loadGeneration_ = 0;
  uint64_t pageSession_ = 0;
};

}  // namespace services
