#pragma once
// A named child object that carries one mesh with its own material: the pieces the visual
// builders put under a game object.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"

namespace VisualPart {

inline engine::GameObject& Add(engine::GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               const engine::Material& material, const engine::Vector3& localPosition = engine::Vector3(0.0f),
                               const engine::Quaternion& localRotation = engine::IdentityRotation(),
                               const engine::Vector3& localScale = engine::Vector3(1.0f)) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform().SetParent(&parent.transform());
  go->transform().SetLocalPosition(localPosition);
  go->transform().SetLocalRotation(localRotation);
  go->transform().SetLocalScale(localScale);
  if (mesh) go->AddComponent<engine::MeshRenderer>(std::move(mesh), material);
  return *go;
}

// An empty child to hang parts on (a pivot).
inline engine::GameObject& Pivot(engine::GameObject& parent, const std::string& name,
                                 const engine::Vector3& localPosition = engine::Vector3(0.0f)) {
  return Add(parent, name, nullptr, engine::Material{}, localPosition);
}

}  // namespace VisualPart
