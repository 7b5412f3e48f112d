/*
 * Moves the ship through three phases: a fly-in along one path, dragging by finger or mouse, and a
 * game-over flight along another. Awake finds the paths, Start measures the limits and launches
 * the fly-in, and Update steers only in the Play state. Both flights are routines that advance a
 * distance once per frame until the path's last point, then put the ship at a fixed pose.
 * Collisions and triggers go out through function pointers set in the constructor.
 */
#include "game/gameplay/Ufo.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/math/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Animator.h"
#include "game/core/C.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameSound.h"
#include "game/gameplay/PlayManager.h"
#include "game/gameplay/ScreenBounds.h"

using namespace engine;

namespace {
Ref<PathCreator> FindPath(const std::string& tag) {
  GameObject* go = GameObject::FindWithTag(tag);
  PathCreator* path = go ? go->GetComponent<PathCreator>() : nullptr;
  if (!path) Log::Error("No object tagged " + tag + " with a path in the scene");
  return path;
}

// Compares the squared distance, so 1e-10 means within 0.00001 units of the last point.
bool AtEnd(const Vector3& p, const VertexPath& path) {
  Vector3 d = p - path.GetPoint(path.NumPoints() - 1);
  return glm::dot(d, d) < 1e-10f;
}
}  // namespace

Ufo::Ufo() : collisionOnUfo(&PlayManager::CollisionOnUfo), triggerOnUfo(&PlayManager::TriggerOnUfo) {}

void Ufo::Awake() {
  if (isDummy) return;
  moveInPath = FindPath(C::TAG_FLY_IN_PATH);
  goPath = FindPath(C::TAG_GO_PATH);
}

void Ufo::Start() {
  if (isDummy) return;
  // Measured at the same depth that Update gives the pointer, so limits and touch point lie on one
  // plane.
  screenBounds = MeasureScreenBounds(C::Z_POS);
  if (MeshCollider* collider = mc.get()) ufoColHalfWidth = collider->bounds().extents.x;
  StartRoutine(MoveInShip());
}

// The limits keep the hull, not just its centre, in view. With bounds x 10, half width 2 and both
// adjustments 0.5, the centre may move from -8.5 to 8.5; a positive adjustment widens its side.
float Ufo::LeftLimit() const { return -((screenBounds.x - ufoColHalfWidth) + AdjustColliderXMinus); }
float Ufo::RightLimit() const { return (screenBounds.x - ufoColHalfWidth) + AdjustColliderXPlus; }
// With bounds y 12 the ship ranges from -3 to 10. Below 5.5 this limit would exceed TopLimit.
float Ufo::BottomLimit() const { return 9.0f - screenBounds.y; }
float Ufo::TopLimit() const { return screenBounds.y - 2.0f; }

namespace {
bool Down(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }
bool FingerDown() {
  for (const Touch& t : Input::touches())
    if (Down(t)) return true;
  return false;
}
}  // namespace

// One pass over the touches finds both the remembered finger and the first other one still down;
// lifted or cancelled touches count as gone.
bool Ufo::SteeringPointer(Vector2& at) {
  const std::vector<Touch>& touches = Input::touches();
  const Touch* steering = nullptr;
  const Touch* other = nullptr;
  for (const Touch& t : touches) {
    if (!Down(t)) continue;
    if (t.fingerId == steeringFinger) steering = &t;
    if (!other) other = &t;
  }
  if (!steering && other) {
    // The finger that steered has lifted (or none did yet): the next one down takes over from
    // where the ship stands, without a jump.
    steering = other;
    // Only a real handover resets the drag. Update then records a new delta for the new finger,
    // whose position may be far from the old one's.
    if (steeringFinger != kNoFinger) isFirstFrame = true;
    steeringFinger = other->fingerId;
  }
  if (steering) {
    at = steering->position;
    return true;
  }
  steeringFinger = kNoFinger;
  // Platforms echo touches as the mouse: the mouse steers only while no finger is down.
  if (touches.empty() && Input::GetMouseButton(0)) {
    Vector3 mouse = Input::mousePosition();
    at = Vector2(mouse.x, mouse.y);
    return true;
  }
  return false;
}

void Ufo::Update() {
  if (isDummy) return;
  Vector2 pointer(0.0f);
  // Called in every game state, so steeringFinger stays current and a handover during a pause
  // still marks a fresh drag.
  bool pointerDown = SteeringPointer(pointer);
  if (pointerDown && GameManager::gameState == GameState::Play) {
    Camera* cam = Camera::main();
    if (!cam) return;
    touchPos = Vector3(pointer.x, pointer.y, C::Z_POS);
    touchPos = cam->ScreenToWorldPoint(touchPos);
    Vector3 pos = transform().position();
    if (isFirstFrame) {
      isFirstFrame = false;
      // The ship keeps its distance from the pointer instead of jumping under it: ship at x 3 and
      // touch at 1 give delta 2, so dragging to 2 moves the ship to 4.
      delta = pos - touchPos;
    }
    float x = touchPos.x + delta.x;
    float y = touchPos.y + delta.y;
    // The lower limit is tested first, so it wins should the limits cross.
    if (x < LeftLimit()) {
      x = LeftLimit();
    } else if (x > RightLimit()) {
      x = RightLimit();
    }
    if (y < BottomLimit()) {
      y = BottomLimit();
    } else if (y > TopLimit()) {
      y = TopLimit();
    }
    transform().SetPosition(Vector3(x, y, pos.z));
  } else if (!FingerDown()) {
    isFirstFrame = true;
  }
}

void Ufo::OnCollisionEnter(const Collision& collision) {
  if (collisionOnUfo) collisionOnUfo(collision);
}

void Ufo::OnTriggerEnter(Collider& other) {
  if (triggerOnUfo) triggerOnUfo(other);
}

void Ufo::StopBody() {
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->SetVelocity(Vector3(0.0f));
    rb->SetAngularVelocity(Vector3(0.0f));
  }
}

void Ufo::CatWave() {
  GameObject* c = cat.get();
  if (!c) return;
  // A set hook replaces the animation entirely; the animator is only the fallback.
  if (CatWaveHook) {
    CatWaveHook(*c);
  } else if (Animator* animator = c->GetComponent<Animator>()) {
    animator->Play("CatWave");
  }
}

Routine Ufo::MoveInShip() {
  PathCreator* creator = moveInPath.get();
  if (!creator) co_return;  // the set-up has logged it: no fly-in without a path
  float d = 0.0f;
  GameSound::PlayPlayable(PlayableId::SFXUfoFly, audioSource.get(), 1.0f);
  while (true) {
    // Fetched again each frame, because the path object may have gone while the routine waited.
    creator = moveInPath.get();
    if (!creator) co_return;
    const VertexPath& path = creator->path();
    // Distance grows with frame time, so speed does not depend on frame rate: at 5 units per
    // second a 0.02 s frame adds 0.1.
    d += MoveInSpeed * Time::deltaTime();
    transform().SetPosition(path.GetPointAtDistance(d, endOfPathInstruction));
    transform().SetRotation(path.GetRotationAtDistance(d, endOfPathInstruction));
    if (AtEnd(transform().position(), path)) {
      // The resting pose is fixed and does not depend on where the path ends.
      transform().SetPosition(Vector3(0.0f, 1.5f, 25.0f));
      transform().SetRotation(Euler(0.0f, 180.0f, 0.0f));
      // Clears any velocity the body has picked up, which would otherwise carry the ship off its
      // resting place.
      StopBody();
      CatWave();
      GameSound::PlayPlayable(PlayableId::SFXMiau, audioSource.get(), 1.0f);
      co_return;
    }
    co_await EndOfFrame();
  }
}

void Ufo::PlayGameOverAnim() { StartRoutine(GameOverFlight()); }

Routine Ufo::GameOverFlight() {
  PathCreator* creator = goPath.get();
  if (!creator) {
    Log::Error("The ship has no game-over path to fly");
    co_return;
  }
  Vector3 p = transform().position();
  // Moves the path's first point to the ship's current x and y before the flight reads the path,
  // so it starts where the player left the ship.
  creator->bezierPath().MovePoint(0, Vector3(p.x, p.y, 13.0f));
  float d = 0.0f;
  while (true) {
    creator = goPath.get();
    if (!creator) co_return;
    const VertexPath& path = creator->path();
    d += Time::deltaTime() * 30.0f;
    transform().SetPosition(path.GetPointAtDistance(d, endOfPathInstruction));
    transform().SetRotation(path.GetRotationAtDistance(d, endOfPathInstruction));
    if (AtEnd(transform().position(), path)) {
      transform().SetPosition(Vector3(0.0f, 6.3f, 3.7f));
      transform().SetRotation(Euler(0.0f, 180.0f, 0.0f));
      GameSound::PlayPlayable(PlayableId::SFXOhNo, audioSource.get(), 1.0f);
      co_return;
    }
    co_await EndOfFrame();
  }
}
