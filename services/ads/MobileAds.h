#pragma once
// The advertising service the game talks to. The app installs one at launch; until it does, a
// sandbox with its default settings stands in.
#include <memory>

#include "services/ads/AdService.h"

namespace services {

class MobileAds {
 public:
  static void SetService(std::shared_ptr<AdService> service);
  static AdService& Service();
  static std::shared_ptr<AdService> ServicePtr();

  static void Initialize(AdService::InitCompletion onComplete);
};

}  // namespace services
