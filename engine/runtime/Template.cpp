/*
 * Turns a recipe into objects, either as one blueprint kept for reading or as a fresh tree for
 * each Instantiate. Both run the same recipe between a begin and an end call on the World, which
 * decides where the new objects go and when they wake.
 */
#include "engine/runtime/Template.h"

#include "engine/runtime/World.h"

namespace engine {

Template::Template(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

GameObject& Template::prototype() const {
  if (GameObject* p = prototype_.get()) return *p;
  World& world = World::Current();
  world.BeginPrototype();
  GameObject* root = world.CreateObject(name_);
  if (recipe_) recipe_(*root);
  world.EndPrototype();
  prototype_ = root;
  return *root;
}

GameObject* Template::Instantiate() const { return Build(std::nullopt, std::nullopt); }

GameObject* Template::Instantiate(const Vector3& position, const Quaternion& rotation) const {
  return Build(position, rotation);
}

GameObject* Template::Build(const std::optional<Vector3>& position, const std::optional<Quaternion>& rotation) const {
  World& world = World::Current();
  world.BeginBuild();
  GameObject* root = world.CreateObject(name_ + "(Clone)");
  if (recipe_) recipe_(*root);
  // Placed before EndBuild, so Awake already sees the final position and rotation.
  if (position) root->transform().SetPosition(*position);
  if (rotation) root->transform().SetRotation(*rotation);
  world.EndBuild();
  return root;
}

}  // namespace engine
