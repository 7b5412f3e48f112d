/*
 * Plays by writing the mouse position and button. Each step finds the ship, presses on it in one
 * frame, and from the next frame on gathers the falling objects, predicts their paths and scores a
 * row of target columns. The ship then moves one capped step toward the cheapest column. The press
 * state and the found manager are kept between steps, and losing the ship, the camera or the Play
 * state lets go of the button.
 */
#include "game/gameplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/World.h"
#include "game/core/C.h"
#include "game/manager/GameManager.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/PlayManager.h"
#include "game/gameplay/Ufo.h"

using namespace engine;

namespace {
bool enabled = false;
bool pressing = false;
Ref<PlayManager> manager;

struct Faller {
  Vector3 p;
  Vector3 v;
  float a;       // vertical acceleration
  float radius;  // half its width
};

// Where a falling thing will be after t seconds, as its gravity and speed carry it.
Vector3 Predict(const Faller& f, float t) { return f.p + f.v * t + Vector3(0.0f, 0.5f * f.a * t * t, 0.0f); }

// Sends the button up just when the bot holds it, so calling this on every idle frame leaves other
// input alone.
void Release() {
  if (pressing) Input::SetMouseButton(0, false);
  pressing = false;
}

// Searches the world again when the kept reference is empty, as after a scene change.
PlayManager* FindManager() {
  if (PlayManager* pm = manager.get()) return pm;
  manager = FindObjectOfType<PlayManager>();
  return manager.get();
}

void Gather(std::vector<Faller>& meteors, std::vector<Faller>& weeners) {
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy()) continue;
    bool meteor = go->CompareTag("meteor_tag");
    if (!meteor && !go->CompareTag("weener_tag")) continue;
    Faller f;
    f.p = go->transform().position();
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    f.v = rb ? rb->velocity() : Vector3(0.0f);
    CustomGravity* g = go->GetComponent<CustomGravity>();
    // Without CustomGravity the object is predicted at constant speed.
    f.a = g ? CustomGravity::globalGravity * g->gravityScale : 0.0f;
    Collider* c = go->GetComponent<Collider>();
    // The larger half-extent is used, so a long shape is treated as a square of its longest side.
    f.radius = c ? std::max(c->bounds().extents.x, c->bounds().extents.y) : 0.7f;
    (meteor ? meteors : weeners).push_back(f);
  }
}
}  // namespace

void Autoplay::SetEnabled(bool on) {
  enabled = on;
  if (!on) Release();
}

bool Autoplay::Enabled() { return enabled; }

void Autoplay::Install(Engine& engine) { engine.AddPlatformEventsHook([] { Step(); }); }

void Autoplay::Step() {
  if (!enabled) return;
  PlayManager* pm = FindManager();
  GameObject* ship = pm ? pm->ufo.get() : nullptr;
  Ufo* ufo = ship ? ship->GetComponent<Ufo>() : nullptr;
  Camera* cam = Camera::main();
  if (!ufo || !cam || GameManager::gameState != GameState::Play) {
    Release();
    return;
  }
  Vector3 pos = ship->transform().position();
  if (!pressing) {
    // Put the finger down on the ship itself, so it does not jump.
    Vector3 screen = cam->WorldToScreenPoint(pos);
    Input::SetMousePosition(screen.x, screen.y);
    Input::SetMouseButton(0, true);
    pressing = true;
    // The drag starts on the next step, after the press has had a frame to itself.
    return;
  }

  std::vector<Faller> meteors;
  std::vector<Faller> weeners;
  Gather(meteors, weeners);

  const float left = ufo->LeftLimit();
  // Keeps the range from turning inside out when the right limit lies left of the left one; the
  // columns then all fall on `left`.
  const float right = std::max(left, ufo->RightLimit());
  const float targetY = ufo->BottomLimit() + 0.2f;
  float halfWidth = ufo->ufoColHalfWidth;
  float halfHeight = 0.7f;
  if (ufo->mc) {
    Bounds b = ufo->mc->bounds();
    halfWidth = b.extents.x;
    halfHeight = b.extents.y;
  }
  const float margin = 0.45f;
  const float horizon = 1.2f;
  const float dt = 1.0f / 60.0f;
  const int steps = static_cast<int>(horizon / dt);

  // The weener worth chasing: the one that reaches the ship's height soonest.
  float chaseX = std::numeric_limits<float>::quiet_NaN();
  // Starting at the horizon drops weeners that would arrive later than 1.2 seconds.
  float soonest = horizon;
  for (const Faller& w : weeners) {
    // Already below the ship's reach, so chasing it is pointless.
    if (w.p.y < targetY - halfHeight) continue;
    for (int i = 0; i <= steps; ++i) {
      float t = static_cast<float>(i) * dt;
      Vector3 q = Predict(w, t);
      if (q.y <= targetY) {
        if (t < soonest) {
          soonest = t;
          chaseX = q.x;
        }
        break;
      }
    }
  }

  float bestX = pos.x;
  float bestCost = std::numeric_limits<float>::max();
  const int candidates = 48;
  // Both ends are included, giving 49 columns from limit to limit.
  for (int c = 0; c <= candidates; ++c) {
    float cx = left + (right - left) * static_cast<float>(c) / static_cast<float>(candidates);
    float x = pos.x;
    float y = pos.y;
    float hitAt = -1.0f;
    for (int i = 1; i <= steps && hitAt < 0.0f; ++i) {
      // Replays the ship's own capped travel toward the column, so a hit on the way counts as well
      // as one at the destination.
      x += std::clamp(cx - x, -maxStep, maxStep);
      y += std::clamp(targetY - y, -maxStep, maxStep);
      // The physics step may come before or after the ship's move: test both ends of the frame.
      for (int end = 0; end < 2 && hitAt < 0.0f; ++end) {
        float t = static_cast<float>(i - 1 + end) * dt;
        for (const Faller& m : meteors) {
          Vector3 q = Predict(m, t);
          if (std::fabs(q.x - x) < halfWidth + m.radius + margin &&
              std::fabs(q.y - y) < halfHeight + m.radius + margin) {
            hitAt = t;
            break;
          }
        }
      }
    }
    float cost = std::fabs(cx - pos.x) * 0.05f;
    // An earlier hit costs more: at 0.2 s it adds 2000, at 1.0 s 1200. When no column is free of
    // hits, the one that delays the hit longest tends to win.
    if (hitAt >= 0.0f) cost += 1000.0f + (horizon - hitAt) * 1000.0f;
    // Half a point per unit from the weener against 0.05 per unit of travel, so the chase
    // outweighs staying put, yet both are small beside a hit.
    if (!std::isnan(chaseX)) cost += std::fabs(cx - chaseX) * 0.5f;
    // A strict comparison leaves ties with the leftmost column.
    if (cost < bestCost) {
      bestCost = cost;
      bestX = cx;
    }
  }

  // With the default maxStep of 0.6, a column 3 units to the right moves x by 0.6 in this frame.
  Vector3 next(pos.x + std::clamp(bestX - pos.x, -maxStep, maxStep),
               pos.y + std::clamp(targetY - pos.y, -maxStep, maxStep), pos.z);
  // Takes the drag offset off, so that pointer plus `delta` comes out at `next`.
  Vector3 pointerWorld = next - Vector3(ufo->delta.x, ufo->delta.y, 0.0f);
  Vector3 screen = cam->WorldToScreenPoint(Vector3(pointerWorld.x, pointerWorld.y, C::Z_POS));
  Input::SetMousePosition(screen.x, screen.y);
  Input::SetMouseButton(0, true);
}
