#pragma once
// A horizontal strip of screen-wide pages that the player drags sideways or turns with two
// buttons; the strip then glides to its page. It knows nothing of what stands on the pages.
// Positions are screen pixels: page k rests at x1 - (k - 1) x screen width.
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

class PageSwiper : public engine::Behaviour, public engine::IDragHandler {
 public:
  engine::Vector3 panelLocation{0.0f};
  float percentThreshold = 0.2f;
  float easing = 0.5f;
  int totalPages = 1;
  int currentPage = 1;
  std::vector<engine::Ref<engine::RectTransform>> slides;
  engine::Ref<engine::Canvas> canvas;
  std::vector<engine::Ref<engine::GameObject>> choosedHooks;

  void Start() override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;

  // Bound to the two page buttons: true turns to the next page, false to the previous.
  void ButtonPress(bool right);
  engine::Routine SmoothMove(engine::Vector3 startpos, engine::Vector3 endpos, float seconds);

  // Where the strip stands now, in screen pixels.
  engine::Vector3 StripPosition() const;
  void SetStripPosition(const engine::Vector3& p);
  // Slow start, slow end: 3u^2 - 2u^3 of t limited to 0..1.
  static float SmoothStep(float t);

 private:
  // Takes the next (+1) or previous (-1) page when there is one; false when the page stays.
  bool TurnTo(int direction, engine::Vector3& location);
  void GlideTo(const engine::Vector3& location);
  static float ScreenWidth();
};
