#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlFixture.h"

using namespace engine;

namespace {
GameObject& AddMesh(std::shared_ptr<Mesh> mesh, const Material& m, const Vector3& at) {
  GameObject* go = GameObject::Create("mesh");
  go->transform().SetPosition(at);
  go->AddComponent<MeshRenderer>(std::move(mesh), m);
  return *go;
}
}  // namespace

using RendererTest = GlFixture;

TEST_F(RendererTest, LitSphereInFrontOfTheCameraCoversTheCentreOnly) {
  AddCamera();
  Material red;
  red.color = {1.0f, 0.1f, 0.1f, 1.0f};
  AddMesh(MeshBuilder::Sphere(2.0f, 16, 24), red, {0.0f, 0.0f, 10.0f});
  Frame();
  Picture p = Shot("sphere");
  ASSERT_EQ(p.width, Screen::width());
  const uint8_t* centre = p.At(p.width / 2, p.height / 2);
  EXPECT_GT(centre[0], 100);
  EXPECT_LT(centre[1], 80);
  const uint8_t* corner = p.At(2, 2);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 10);
}
