/*
 * Scrolls a star layer by lowering the texture offset's y a little each frame, scaled by frame
 * time. Without a renderer it logs once and keeps the offset in a field.
 */
#include "game/gameplay/ScrollUV.h"

#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

using namespace engine;

Vector2 ScrollUV::textureOffset() const {
  MeshRenderer* mr = GetComponent<MeshRenderer>();
  return mr ? mr->material.mainTextureOffset : ownOffset_;
}

void ScrollUV::Update() {
  MeshRenderer* mr = GetComponent<MeshRenderer>();
  if (!mr && !warned_) {
    warned_ = true;
    Log::Error("ScrollUV on " + gameObject().name() + " has no MeshRenderer: its stars cannot move");
  }
  Vector2 offset = mr ? mr->material.mainTextureOffset : ownOffset_;
  float dt = Time::deltaTime();
  if (gameObject().name() == "StarsFront") {
    offset = Vector2(offset.x, offset.y - dt / 40.0f);
  } else {
    // x is computed afresh from where the layer stands, not accumulated: position 2 at scale 4
    // gives 0.7.
    float x = transform().position().x / transform().localScale().x + 0.2f;
    offset = Vector2(x, offset.y - dt / 30.0f);
  }
  if (mr) {
    mr->material.mainTextureOffset = offset;
  } else {
    ownOffset_ = offset;
  }
}
