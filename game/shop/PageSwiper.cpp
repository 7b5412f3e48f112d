/*
 * Moves a strip of pages sideways by drags and arrow presses. panelLocation is where the strip
 * rests for the current page: drags are measured from it and glides end on it. TurnTo changes
 * currentPage and a location together, and GlideTo makes that location the new resting place and
 * starts the eased move. Strip positions are in screen pixels, the slides' offsets in canvas
 * units.
 */
#include "game/shop/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/runtime/Time.h"

using namespace engine;

float PageSwiper::ScreenWidth() { return static_cast<float>(Screen::width()); }

// Eases in and out: 0, 0.5 and 1 map to themselves, while 0.25 gives about 0.16.
float PageSwiper::SmoothStep(float t) {
  float u = std::clamp(t, 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

Vector3 PageSwiper::StripPosition() const { return Vector3(RectTransform::Of(gameObject()).position(), 0.0f); }

void PageSwiper::SetStripPosition(const Vector3& p) { RectTransform::Of(gameObject()).SetPosition(Vector2(p)); }

void PageSwiper::Start() {
  Canvas* c = canvas.get();
  if (!c) c = Canvas::Of(gameObject());
  float s = c ? c->scale().x : 1.0f;
  // The scale is a divisor below. A screen 1080 pixels wide at a scale of 0.5 makes a page 2160
  // units wide.
  if (s <= 0.0f) s = 1.0f;
  const float pageWidth = ScreenWidth() / s;
  for (size_t i = 0; i < slides.size(); ++i) {
    RectTransform* slide = slides[i].get();
    if (!slide) continue;
    float x = pageWidth * static_cast<float>(i);
    // The same x in both offsets moves the slide by whole pages without changing its width.
    slide->SetOffsetMin(Vector2(x, slide->offsetMin().y));
    slide->SetOffsetMax(Vector2(x, slide->offsetMax().y));
  }
  panelLocation = StripPosition();
  if (!choosedHooks.empty()) {
    if (GameObject* hook = choosedHooks.front().get()) hook->SetActive(true);
  }
}

void PageSwiper::OnDrag(const PointerEventData& data) {
  float difference = data.pressPosition.x - data.position.x;
  SetStripPosition(panelLocation - Vector3(difference, 0.0f, 0.0f));
}

void PageSwiper::OnEndDrag(const PointerEventData& data) {
  // Positive for a drag to the left, which leads to the next page: from 800 to 260 on a width of
  // 1080 gives 0.5.
  float f = (data.pressPosition.x - data.position.x) / ScreenWidth();
  if (std::fabs(f) < percentThreshold) {
    StartRoutine(SmoothMove(StripPosition(), panelLocation, easing));
    return;
  }
  Vector3 location = panelLocation;
  if (f > 0.0f) {
    TurnTo(+1, location);
  } else if (f < 0.0f) {
    TurnTo(-1, location);
  }
  // At either end TurnTo leaves the location unchanged, so the strip glides back to where it
  // rested.
  GlideTo(location);
}

void PageSwiper::ButtonPress(bool right) {
  Vector3 location = panelLocation;
  // A right press on the last page turns back one page.
  if (!(right && TurnTo(+1, location))) TurnTo(-1, location);
  GlideTo(location);
}

bool PageSwiper::TurnTo(int direction, Vector3& location) {
  if (direction > 0 && currentPage < totalPages) {
    currentPage += 1;
    location.x -= ScreenWidth();
    return true;
  }
  if (direction < 0 && currentPage > 1) {
    currentPage -= 1;
    location.x += ScreenWidth();
    return true;
  }
  return false;
}

void PageSwiper::GlideTo(const Vector3& location) {
  Vector3 from = StripPosition();
  panelLocation = location;
  StartRoutine(SmoothMove(from, location, easing));
}

Routine PageSwiper::SmoothMove(Vector3 startpos, Vector3 endpos, float seconds) {
  // Written as a negation so that NaN jumps straight to the end too, as zero and negative times
  // do.
  if (!(seconds > 0.0f)) {
    SetStripPosition(endpos);
    co_return;
  }
  float t = 0.0f;
  while (true) {
    t += Time::deltaTime() / seconds;
    float u = SmoothStep(t);
    // The last step sets the end point itself, so no rounding is left in the resting position.
    SetStripPosition(u >= 1.0f ? endpos : startpos + (endpos - startpos) * u);
    if (!(t <= 1.0f)) break;
    co_await NextFrame();
  }
}
