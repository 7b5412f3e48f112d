#pragma once
// The page strip's controls follow its page: one marker a page, the one of the page on show lit
// (the strip's markers, `choosedHooks`), and the two arrows shown only where they lead somewhere:
// no "<" on the first page, no ">" on the last.
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"

class PageSwiper;

namespace engine {
class GameObject;
}

class PageControls final : public engine::Behaviour {
 public:
  engine::Ref<PageSwiper> swiper;
  engine::Ref<engine::GameObject> previous;
  engine::Ref<engine::GameObject> next;

  void Start() override;
  // After the clicks and drags of the frame, so an arrow goes the moment it leads nowhere.
  void LateUpdate() override;

 private:
  void Follow();
};
