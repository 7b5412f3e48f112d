#pragma once
// A screen element stretched over its parent but for the banner's strip along the bottom edge:
// what it holds never lies under the banner, at any window size. The strip is kept free while
// adverts are wanted, whether the banner has come yet or not, so nothing moves when it does.
#include "engine/runtime/Behaviour.h"

class BannerSafeArea final : public engine::Behaviour {
 public:
  void Awake() override;
  void LateUpdate() override;
  // The banner's height in canvas units of this element's canvas; 0 while no adverts are wanted.
  float BannerHeight() const;

 private:
  void Follow();
};
