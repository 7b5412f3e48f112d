/*
 * Scrolls a star texture every frame: the vertical offset builds up over time, while the
 * horizontal one is worked out afresh from the followed object's position.
 */
#include "game/gameplay/FollowUV.h"

#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

using namespace engine;

void FollowUV::SetupUfo(GameObject* target) { ufo = target; }

Vector2 FollowUV::textureOffset() const {
  MeshRenderer* mr = GetComponent<MeshRenderer>();
  return mr ? mr->material.mainTextureOffset : ownOffset_;
}

void FollowUV::Update() {
  GameObject* target = ufo.get();
  if (!target) {
    // Nothing to follow: hold still sideways by following an empty object at the origin.
    target = GameObject::Create("FollowUV target");
    ufo = target;
  }
  MeshRenderer* mr = GetComponent<MeshRenderer>();
  if (!mr && !warned_) {
    warned_ = true;
    Log::Error("FollowUV on " + gameObject().name() + " has no MeshRenderer: its stars cannot move");
  }
  Vector2 offset = mr ? mr->material.mainTextureOffset : ownOffset_;
  bool front = gameObject().name() == "StarsFront";
  // A target at x 4, a layer scale of 10 and a parralax of 2 give 0.2; the front layer's extra
  // half texture makes it 0.7.
  float x = target->transform().position().x / transform().localScale().x / parralax;
  if (front) x += 0.5f;
  float y = offset.y + Time::deltaTime() * (front ? speedFrontStars : speedBackStars);
  if (mr) {
    mr->material.mainTextureOffset = Vector2(x, y);
  } else {
    ownOffset_ = Vector2(x, y);
  }
}
