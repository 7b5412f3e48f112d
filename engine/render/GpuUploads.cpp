/*
 * Brings the GL copies of textures, meshes and star fields up to date with their CPU data. Each
 * Upload first drops names stamped with another generation, then returns early if the uploaded
 * version is the current one; otherwise it makes the missing names and sends the whole contents
 * again under the same names. EmptyTrash deletes what GpuTrash has gathered. All of it needs the
 * GL context current on the calling thread.
 */
#include "engine/render/GpuUploads.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/render/GpuTrash.h"
#include "engine/render/Mesh.h"
#include "engine/render/StarField.h"
#include "engine/render/Texture.h"

namespace engine::GpuUploads {

GLuint Upload(Texture& t) {
  if (t.glGeneration != GpuTrash::generation()) {
    // Made for an earlier context: that one's names mean nothing here.
    t.glId = 0;
    t.glGeneration = GpuTrash::generation();
  }
  if (t.glId != 0 && t.uploadedVersion == t.version()) return t.glId;
  if (t.glId == 0) glGenTextures(1, &t.glId);
  glBindTexture(GL_TEXTURE_2D, t.glId);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
  GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = t.smooth ? GL_LINEAR : GL_NEAREST;
  // Mipmaps are picked from the nearest level only: blending two levels costs a software
  // rasterizer twice the reads for a difference no one sees on small pictures.
  GLint min = t.smooth ? (t.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR) : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  // Has to be set even without mipmaps: GL's default minifying filter reads them, and a texture
  // lacking them would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  // Comes after glTexImage2D because the smaller levels are computed from level 0. A changed
  // picture replaces level 0 alone, so they are made again on each upload.
  if (t.smooth && t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  t.uploadedVersion = t.version();
  return t.glId;
}

void Upload(Mesh& m) {
  if (m.glGeneration != GpuTrash::generation()) {
    m.vao = m.vbo = m.ibo = 0;
    m.glGeneration = GpuTrash::generation();
  }
  if (m.vao != 0 && m.uploadedVersion == m.version()) return;
  // The three names are made and zeroed together, so vao alone tells whether all of them exist.
  if (m.vao == 0) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first; drawing then needs only the
  // vao. The array buffer is recorded differently, by each glVertexAttribPointer call below, which
  // takes whichever buffer is bound at that moment.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
               m.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  // Unbound so that a later element buffer binding does not replace the one recorded in this
  // mesh's vertex array.
  glBindVertexArray(0);
  m.uploadedVersion = m.version();
}

namespace {
// One corner of a light's quad, ten floats or 40 bytes, read as four attributes of 2, 2, 4 and 2
// floats. The order of the fields matters: each attribute starts at its first field and runs on
// into the next ones.
struct StarVertex {
  float u, v;
  float corner, radius;
  float r, g, b, a;
  float reach, flare;
};
}  // namespace

void Upload(StarField& f) {
  if (f.glGeneration != GpuTrash::generation()) {
    f.glowTexture = f.starVao = f.starVbo = f.starIbo = f.starPointVao = 0;
    f.glGeneration = GpuTrash::generation();
  }
  // Tested on starVao, not glowTexture, which stays 0 for a field without a glow.
  if (f.starVao != 0 && f.uploadedVersion == f.version()) return;
  if (f.hasGlow()) {
    if (f.glowTexture == 0) glGenTextures(1, &f.glowTexture);
    glBindTexture(GL_TEXTURE_2D, f.glowTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The lattice has a point on both ends of each row and column: 8 columns by 4 rows of cells
    // need 9 x 5 texels, and glow must hold four bytes for each.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, f.glowColumns + 1, f.glowRows + 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 f.glow.data());
    // Read point by point (texelFetch); the lattice's blend is the triangles' own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  if (f.starVao == 0) {
    glGenVertexArrays(1, &f.starVao);
    glGenVertexArrays(1, &f.starPointVao);
    glGenBuffers(1, &f.starVbo);
    glGenBuffers(1, &f.starIbo);
  }
  std::vector<StarVertex> vertices;
  std::vector<uint32_t> indices;
  vertices.reserve(f.stars.size() * 4);
  indices.reserve(f.stars.size() * 6);
  // The plain lights first, then the flares: each group is one draw with its own program.
  std::vector<const StarField::Star*> order;
  for (const StarField::Star& s : f.stars)
    if (!s.flare) order.push_back(&s);
  f.plainStars = static_cast<unsigned>(order.size());
  for (const StarField::Star& s : f.stars)
    if (s.flare) order.push_back(&s);
  auto byV = [](const StarField::Star* a, const StarField::Star* b) { return a->v < b->v; };
  // Each group is sorted by itself, so plainStars stays the border between them and a band of v is
  // one unbroken run within a group. Plain lights at 0.7 and 0.2 with a flare at 0.5 give
  // uploadedV 0.2, 0.7, 0.5.
  std::stable_sort(order.begin(), order.begin() + f.plainStars, byV);
  std::stable_sort(order.begin() + f.plainStars, order.end(), byV);
  f.uploadedV.clear();
  for (const StarField::Star* star : order) f.uploadedV.push_back(star->v);
  for (const StarField::Star* star : order) {
    const StarField::Star& s = *star;
    const uint32_t b = static_cast<uint32_t>(vertices.size());
    for (int c = 0; c < 4; ++c) {
      // The four vertices differ only in their corner number; all sit at the light's centre until
      // the vertex shader spreads them.
      vertices.push_back({s.u, s.v, static_cast<float>(c), s.radius, s.color.r, s.color.g, s.color.b, s.brightness,
                          s.flare ? 4.0f : 2.0f, s.flare ? 1.0f : 0.0f});
    }
    // Corners 0 and 3 are the shared diagonal. The third light has b = 8 and gives 8, 9, 11 and 8,
    // 11, 10. At six indices a light, the flares start at index plainStars * 6.
    indices.insert(indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
  }
  glBindVertexArray(f.starVao);
  glBindBuffer(GL_ARRAY_BUFFER, f.starVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StarVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, f.starIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  auto attributes = [](GLsizei stride) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StarVertex, u)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StarVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StarVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StarVertex, reach)));
  };
  attributes(sizeof(StarVertex));
  // As points: each light's first corner alone.
  glBindVertexArray(f.starPointVao);
  glBindBuffer(GL_ARRAY_BUFFER, f.starVbo);
  // A stride of four vertices, 160 bytes, makes point i read vertex 4i, so points keep the order
  // of the quads and the first plainStars points are the plain lights.
  attributes(4 * sizeof(StarVertex));
  glBindVertexArray(0);
  f.uploadedVersion = f.version();
}

// Taking a list also empties it, so a name is deleted once; this matters because GL may give a
// deleted name to a new object.
void EmptyTrash() {
  std::vector<unsigned> textures = GpuTrash::TakeTextures();
  if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  std::vector<unsigned> arrays = GpuTrash::TakeArrays();
  if (!arrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(arrays.size()), arrays.data());
  std::vector<unsigned> buffers = GpuTrash::TakeBuffers();
  if (!buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
}

}  // namespace engine::GpuUploads
