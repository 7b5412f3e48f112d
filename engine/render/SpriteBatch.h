#pragma once
// Quads gathered into one draw while they share a program and a picture: the screen elements'
// faces and letters, and the particles.
#include <vector>

#include <epoxy/gl.h>

#include "engine/math/Color.h"

namespace engine {

struct QuadProgram;
class Texture;

struct QuadVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

class SpriteBatch {
 public:
  void Create();
  void Release();

  // Starts drawing with this program and matrix; what was gathered before is drawn first.
  void Begin(const QuadProgram& program, const float* matrix);
  // The picture of the next quads (null: none, for the flat and soft programs).
  void Use(Texture* texture);
  // A screen quad from (x0, y0) to (x1, y1) with picture corners (u0, v0) at the bottom left and
  // (u1, v1) at the top right, cut off right of clipX.
  void PushScreenQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c,
                      float clipX);
  void PushVertex(const QuadVertex& v) { vertices_.push_back(v); }
  void Flush();
  // What was gathered, a point sprite a vertex (the particles' point program).
  void FlushPoints();

  int quads = 0;      // pushed since the counts were last cleared
  int drawCalls = 0;

 private:
  void EnsureIndices(size_t quads);
  void Upload();

  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t iboQuads_ = 0;
  GLuint texture_ = 0;
  std::vector<QuadVertex> vertices_;
};

}  // namespace engine
