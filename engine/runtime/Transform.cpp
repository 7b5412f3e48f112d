/*
 * Holds local values and works out world ones on demand by walking up the parents; nothing is
 * cached, so a change to a parent shows at the next read. Setters for world values convert into
 * the parent's space before storing.
 */
#include "engine/runtime/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace engine {

Matrix4 Transform::localToWorldMatrix() const {
  // Read from the right: a point is scaled, then rotated, then moved, and after that the parent's
  // matrix applies.
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f));
}

void Transform::SetPosition(const Vector3& p) {
  if (!parent_) {
    localPosition_ = p;
    return;
  }
  localPosition_ = parent_->InverseTransformPoint(p);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left to leave just the
  // local part.
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * q : q;
}

Vector3 Transform::lossyScale() const {
  // Multiplied axis by axis with rotations ignored, so it is only approximate when a rotated child
  // sits under an unevenly scaled parent.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.0f));
}

void Transform::SetParent(Transform* parent) {
  if (parent == parent_ || parent == this) return;
  // Under its own child an object would be its own ancestor, and every walk up or down the
  // tree would go round for ever.
  for (Transform* above = parent; above; above = above->parent_) {
    if (above == this) {
      Log::Error("Cannot put " + gameObject().name() + " under " + parent->gameObject().name() +
                 ", which is under it");
      return;
    }
  }
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Called once both child lists are right, since the world reads the new parent to update scene
  // and active state.
  World::Current().OnParentChanged(gameObject());
}

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == childName) return c;
  }
  return nullptr;
}

}  // namespace engine
