/*
 * Removes the object once it falls below twice the measured lower edge: with a half height of 5,
 * below -10.
 */
#include "game/gameplay/Meteor.h"

#include "engine/runtime/World.h"
#include "game/core/C.h"
#include "game/gameplay/ScreenBounds.h"

using namespace engine;

void Meteor::Start() {
  Vector3 b = MeasureScreenBounds(C::Z_POS);
  screenBounds = Vector2(b.x, b.y);
}

void Meteor::Update() {
  if (transform().position().y < -2.0f * screenBounds.y) Destroy(&gameObject());
}
