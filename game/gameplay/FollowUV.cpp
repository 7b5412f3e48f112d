#include "game/gameplay/FollowUV.h"

#include "engine/runtime/Time.h"

using namespace engine;

void FollowUV::SetupUfo(GameObject* target) { ufo = target; }

void FollowUV::Update() {
  GameObject* target = ufo.get();
  if (!target) {
    // Nothing to follow: hold still sideways by following an empty object at the origin.
    target = GameObject::Create("FollowUV target");
    ufo = target;
  }
  bool front = gameObject().name() == "StarsFront";
  float x = target->transform().position().x / transform().localScale().x / parralax;
  if (front) x += 0.5f;
  float y = textureOffset.y + Time::deltaTime() * (front ? speedFrontStars : speedBackStars);
  textureOffset = Vector2(x, y);
}
