#pragma once
// Triangles with positions, normals, texture coordinates and colours, kept on the CPU side; the
// renderer uploads them on first draw (never when headless).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

struct Vertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 0.0f, -1.0f};
  Vector2 uv{0.0f};
  Color color = Color::White();
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three a triangle

  // Call after editing vertices or indices: the next draw uploads them again.
  void MarkChanged() { ++version_; }
  unsigned version() const { return version_; }
  // Adds another mesh moved by a matrix; its colours are multiplied by tint.
  void Append(const Mesh& other, const Matrix4& place = Matrix4(1.0f), const Color& tint = Color::White());
  // Normals from the faces, averaged at shared vertices.
  void RecalculateNormals();
  // The largest distance of a vertex from the local origin.
  float BoundingRadius() const;
  size_t triangleCount() const { return indices.size() / 3; }

  // A plainer copy drawn in this mesh's place wherever the mesh shows fewer than
  // `coarseBelowPixels` screen pixels across: a ship in play needs a fraction of the triangles
  // the shop's turntable shows.
  std::shared_ptr<Mesh> coarse;
  float coarseBelowPixels = 0.0f;
  // This mesh or its coarse copy, for a picture `pixels` across.
  Mesh& ForPixels(float pixels) { return coarse && pixels < coarseBelowPixels ? coarse->ForPixels(pixels) : *this; }

  // Renderer side.
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned ibo = 0;
  unsigned uploadedVersion = 0;
  unsigned glGeneration = 0;  // the renderer context the names belong to

 private:
  unsigned version_ = 1;
  mutable float radius_ = 0.0f;
  mutable unsigned radiusVersion_ = 0;
  mutable size_t radiusCount_ = 0;
};

}  // namespace engine
