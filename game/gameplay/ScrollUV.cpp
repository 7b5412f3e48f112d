#include "game/gameplay/ScrollUV.h"

#include "engine/runtime/Time.h"

using namespace engine;

void ScrollUV::Update() {
  float dt = Time::deltaTime();
  if (gameObject().name() == "StarsFront") {
    textureOffset = Vector2(textureOffset.x, textureOffset.y - dt / 40.0f);
  } else {
    float x = transform().position().x / transform().localScale().x + 0.2f;
    textureOffset = Vector2(x, textureOffset.y - dt / 30.0f);
  }
}
