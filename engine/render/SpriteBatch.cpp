/*
 * Gathers quads as four vertices apiece on the CPU and sends them to GL in one indexed draw. Begin
 * sets the program and matrix, Use names the picture, pushes add vertices, and a change of program
 * or picture first draws what waits. Create must run before any drawing, and the last quads
 * gathered need a Flush from the caller.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/GlPrograms.h"
#include "engine/render/GpuUploads.h"
#include "engine/render/Texture.h"

namespace engine {

void SpriteBatch::Create() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, r)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // Unbinding the vertex array while the index buffer is still bound leaves that buffer recorded
  // in it.
  glBindVertexArray(0);
  EnsureIndices(1024);
}

void SpriteBatch::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  GLuint buffers[2] = {vbo_, ibo_};
  glDeleteBuffers(2, buffers);
  vao_ = vbo_ = ibo_ = 0;
  iboQuads_ = 0;
  vertices_.clear();
}

void SpriteBatch::EnsureIndices(size_t quads) {
  if (quads <= iboQuads_) return;
  // At least doubling keeps rebuilds rare: after the first 1024, asking for 1025 builds 2048. Quad
  // 1 gets indices 4, 5, 6, 4, 6, 7.
  size_t n = std::max<size_t>(quads, iboQuads_ * 2);
  std::vector<uint32_t> idx;
  idx.reserve(n * 6);
  for (uint32_t q = 0; q < n; ++q) {
    uint32_t b = q * 4;
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  iboQuads_ = n;
}

void SpriteBatch::Begin(const QuadProgram& program, const float* matrix) {
  // Waiting quads belong to the old program and matrix, so they are drawn before either changes.
  Flush();
  glUseProgram(program.id);
  glUniformMatrix4fv(program.matrix, 1, GL_FALSE, matrix);
  if (program.tex >= 0) glUniform1i(program.tex, 0);
  texture_ = 0;
}

void SpriteBatch::Use(Texture* texture) {
  GLuint id = texture ? GpuUploads::Upload(*texture) : 0;
  if (id != texture_) {
    Flush();
    texture_ = id;
  }
}

void SpriteBatch::PushScreenQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                                 const Color& c, float clipX) {
  if (x1 <= x0 || y1 <= y0) return;
  if (clipX < x1) {
    if (clipX <= x0) return;
    // Cuts the picture in step with the quad: x 10 to 110 with u 0 to 1, clipped at 60, gives u1 =
    // 50 / 100 = 0.5.
    u1 = u0 + (u1 - u0) * (clipX - x0) / (x1 - x0);
    x1 = clipX;
  }
  vertices_.push_back({x0, y0, 0.0f, u0, v0, c.r, c.g, c.b, c.a});
  vertices_.push_back({x1, y0, 0.0f, u1, v0, c.r, c.g, c.b, c.a});
  vertices_.push_back({x1, y1, 0.0f, u1, v1, c.r, c.g, c.b, c.a});
  vertices_.push_back({x0, y1, 0.0f, u0, v1, c.r, c.g, c.b, c.a});
  quads++;
}

void SpriteBatch::Upload() {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // New storage each time: rewriting storage an earlier draw of the frame still reads would
  // make the driver finish that draw first.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
               GL_STREAM_DRAW);
}

void SpriteBatch::Flush() {
  if (vertices_.empty()) return;
  // Counts whole quads, so vertices added singly must come in fours, in corner order, to be drawn
  // here.
  const size_t quadCount = vertices_.size() / 4;
  EnsureIndices(quadCount);
  Upload();
  glActiveTexture(GL_TEXTURE0);
  if (texture_) glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT, nullptr);
  drawCalls++;
  vertices_.clear();
}

// Needs no indices and binds no picture; the current program draws the vertices as they are.
void SpriteBatch::FlushPoints() {
  if (vertices_.empty()) return;
  Upload();
  glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(vertices_.size()));
  drawCalls++;
  vertices_.clear();
}

}  // namespace engine
