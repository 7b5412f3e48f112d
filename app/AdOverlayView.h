#pragma once
// Draws the advertising sandbox's overlay on the desktop and hands the player's clicks and the
// Escape key back to it: a full-screen test advert (dark, taking every click, with its countdown
// and, once that has run out, a close button) and the banner strip. It mirrors the overlay's
// state every frame in real time, so it works while the game's time stands still. Under a
// full-screen advert the application is paused and no Update runs: the view then mirrors and
// takes the pointer and the Escape key in the engine's paused frames, as the advert's own screen.
#include <memory>
#include <string>

#include "engine/runtime/Behaviour.h"
#include "services/ads/AdOverlay.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine
namespace services {
class SandboxAds;
}

class AdOverlayView final : public engine::Behaviour {
 public:
  // Above every scene's canvas, for drawing and for clicks.
  static constexpr int kSortingOrder = 10000;
  // Names the driver can click.
  static constexpr const char* kCloseButton = "btnCloseAd";
  static constexpr const char* kBanner = "btnAdBanner";

  // A hidden object kept across scene loads, with its own canvas.
  static AdOverlayView* Create(std::shared_ptr<services::SandboxAds> sandbox);

  void Update() override;
  // Escape is read after every Update, so the screens that also go back on it (the pause keys)
  // still see the advert up and leave the key to it.
  void LateUpdate() override;

 private:
  // A paused frame: mirror, and hand a released pointer and Escape to the overlay.
  void PausedFrame();
  void Build();
  void Mirror();
  services::AdOverlay* Overlay() const;

  std::weak_ptr<services::SandboxAds> sandbox_;
  engine::GameObject* screen_ = nullptr;
  engine::GameObject* closeButton_ = nullptr;
  engine::GameObject* banner_ = nullptr;
  engine::Text* title_ = nullptr;
  engine::Text* text_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::Text* closeLabel_ = nullptr;
  engine::Text* bannerLabel_ = nullptr;
  services::PixelRect closeRect_;
  services::PixelRect bannerRect_;
};
