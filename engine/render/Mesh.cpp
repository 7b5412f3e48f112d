/*
 * Joins, shades and measures triangle meshes on the CPU, and hands a dying mesh's GL names to
 * GpuTrash. Append and RecalculateNormals finish with MarkChanged, which makes the next upload
 * resend the data and BoundingRadius measure again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/render/GpuTrash.h"

namespace engine {

Mesh::~Mesh() { GpuTrash::Buffers(vao, vbo, ibo, glGeneration); }

void Mesh::Append(const Mesh& other, const Matrix4& place, const Color& tint) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  // The inverse transpose keeps normals square to their surface under uneven scaling: doubling x
  // turns (1, 1, 0) into (0.5, 1, 0) before it is normalised. The matrix must be invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(place)));
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const Vertex& v : other.vertices) {
    Vertex w = v;
    w.position = Vector3(place * Vector4(v.position, 1.0f));
    Vector3 n = normalMatrix * v.normal;
    float len = glm::length(n);
    w.normal = len > 1e-8f ? n / len : v.normal;
    w.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
    vertices.push_back(w);
  }
  indices.reserve(indices.size() + other.indices.size());
  // A mirroring matrix turns the triangles inside out: swap two corners to keep them facing out.
  const bool flip = glm::determinant(glm::mat3(place)) < 0.0f;
  // One or two indices left over after the last whole triangle are not copied.
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base, c = other.indices[i + 2] + base;
    if (flip) std::swap(b, c);
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  for (Vertex& v : vertices) v.normal = Vector3(0.0f);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex& a = vertices[indices[i]];
    Vertex& b = vertices[indices[i + 1]];
    Vertex& c = vertices[indices[i + 2]];
    Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
    // The cross product is as long as twice the triangle's area, so larger faces pull a shared
    // normal more.
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (Vertex& v : vertices) {
    float len = glm::length(v.normal);
    // A vertex without any face, or whose faces cancel out, gets straight up instead of a division
    // by zero.
    v.normal = len > 1e-12f ? v.normal / len : Vector3(0.0f, 1.0f, 0.0f);
  }
  MarkChanged();
}

float Mesh::BoundingRadius() const {
  // Asked for every mesh every frame; the vertices change only with the version.
  if (radiusVersion_ == version_ && radiusCount_ == vertices.size()) return radius_;
  float r2 = 0.0f;
  for (const Vertex& v : vertices) r2 = std::max(r2, glm::dot(v.position, v.position));
  radius_ = std::sqrt(r2);
  radiusVersion_ = version_;
  radiusCount_ = vertices.size();
  return radius_;
}

}  // namespace engine
