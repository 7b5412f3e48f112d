#pragma once
// Draws a mesh with this object's own material at the object's world transform.
#include <memory>

#include "engine/render/Material.h"
#include "engine/runtime/Component.h"

namespace engine {

class Mesh;

class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, const Material& mat) : mesh(std::move(m)), material(mat) {}

  std::shared_ptr<Mesh> mesh;
  Material material;
  // Lower draws first among transparent surfaces at the same depth (backdrop layers).
  int sortingOrder = 0;
};

}  // namespace engine
