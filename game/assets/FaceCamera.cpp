#include "game/assets/FaceCamera.h"

#include "engine/math/Camera.h"
#include "engine/math/Transform.h"

using namespace engine;

void FaceCamera::LateUpdate() {
  Camera* cam = Camera::main();
  transform().SetRotation(cam ? cam->transform().rotation() : IdentityRotation());
}
