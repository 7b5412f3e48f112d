/*
 * Copies a PageSwiper's page onto its markers and arrows, at the start and again every frame,
 * without changing the strip.
 */
#include "game/shop/PageControls.h"

#include "engine/runtime/GameObject.h"
#include "game/shop/PageSwiper.h"

using namespace engine;

namespace {
void Show(GameObject* go, bool shown) {
  // Acts only on a change, since Follow runs every frame.
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}
}  // namespace

void PageControls::Follow() {
  const PageSwiper* strip = swiper.get();
  if (!strip) return;
  const int page = strip->currentPage;
  // Pages count from 1 and markers from 0: page 2 lights marker 1.
  for (size_t i = 0; i < strip->choosedHooks.size(); ++i) Show(strip->choosedHooks[i].get(), static_cast<int>(i) + 1 == page);
  Show(previous.get(), page > 1);
  Show(next.get(), page < strip->totalPages);
}

void PageControls::Start() { Follow(); }

void PageControls::LateUpdate() { Follow(); }
