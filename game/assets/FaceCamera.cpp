/*
 * Copies the main camera's rotation every late update, or identity when there is no camera.
 */
#include "game/assets/FaceCamera.h"

#include "engine/runtime/Camera.h"
#include "engine/runtime/Transform.h"

using namespace engine;

void FaceCamera::LateUpdate() {
  Camera* cam = Camera::main();
  transform().SetRotation(cam ? cam->transform().rotation() : IdentityRotation());
}
