#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// A grid of (cols + 1) x (rows + 1) vertices joined into quads; the caller fills the vertices
// first. Where a row closes on the axis (a pole, a tube's cap) half its triangles have two
// corners on one point: they cover no pixel, and a software rasterizer still sets each up.
void GridIndices(Mesh& m, uint32_t base, int cols, int rows, bool flip) {
  const uint32_t stride = static_cast<uint32_t>(cols + 1);
  // A millionth of a unit is far under a pixel at any size a mesh is shown.
  auto same = [](const Vector3& p, const Vector3& q) { return glm::dot(p - q, p - q) < 1e-12f; };
  auto add = [&](uint32_t i, uint32_t j, uint32_t k) {
    const Vector3 &p = m.vertices[i].position, &q = m.vertices[j].position, &r = m.vertices[k].position;
    if (same(p, q) || same(q, r) || same(r, p)) return;
    m.indices.insert(m.indices.end(), {i, j, k});
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      uint32_t a = base + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
      if (!flip) {
        add(a, d, b);
        add(b, d, e);
      } else {
        add(a, b, d);
        add(b, e, d);
      }
    }
  }
}

float gDetail = 1.0f;

float Hash(int x, int y, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(z) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
}
}  // namespace

MeshBuilder::Detail::Detail(float share) : before_(gDetail) { gDetail = std::clamp(share, 0.05f, 1.0f) * before_; }
MeshBuilder::Detail::~Detail() { gDetail = before_; }

int MeshBuilder::Detailed(int n, int least) {
  if (gDetail >= 1.0f) return n;
  return std::max(std::min(n, least), static_cast<int>(std::lround(static_cast<float>(n) * gDetail)));
}

std::shared_ptr<Mesh> MeshBuilder::WithCoarse(const std::function<std::shared_ptr<Mesh>()>& make, float share,
                                              float belowPixels) {
  std::shared_ptr<Mesh> fine = make();
  {
    Detail plainer(share);
    fine->coarse = make();
  }
  fine->coarseBelowPixels = belowPixels;
  return fine;
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height, const Color& color) {
  auto m = std::make_shared<Mesh>();
  float hw = width * 0.5f, hh = height * 0.5f;
  Vector3 n(0.0f, 0.0f, -1.0f);
  m->vertices = {{{-hw, -hh, 0.0f}, n, {0.0f, 0.0f}, color},
                 {{hw, -hh, 0.0f}, n, {1.0f, 0.0f}, color},
                 {{hw, hh, 0.0f}, n, {1.0f, 1.0f}, color},
                 {{-hw, hh, 0.0f}, n, {0.0f, 1.0f}, color}};
  // (b - a) x (c - a) must point to -z.
  m->indices = {0, 2, 1, 0, 3, 2};
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::GlowOctagon(float width, float height, const Color& color) {
  auto m = std::make_shared<Mesh>();
  Vector3 n(0.0f, 0.0f, -1.0f);
  // The glow is 0.9 (1 - r)^2 of the colour at r across the quad's half; past r = 0.955 that is
  // under half a level of 255.
  constexpr float kReach = 0.955f;
  // Corners half a step off the axes, far enough out that the sides touch the ellipse.
  const float out = kReach / std::cos(kPi / 8.0f);
  for (int i = 0; i < 8; ++i) {
    const float a = kPi / 8.0f + kPi / 4.0f * static_cast<float>(i);
    const Vector2 d = Vector2(std::cos(a), std::sin(a)) * out;
    m->vertices.push_back({{d.x * width * 0.5f, d.y * height * 0.5f, 0.0f}, n, (d + 1.0f) * 0.5f, color});
  }
  // A fan, each triangle wound as the quad's are.
  for (uint32_t i = 1; i + 1 < 8; ++i) m->indices.insert(m->indices.end(), {0u, i + 1, i});
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int rings, int segments, const Color& color) {
  rings = Detailed(rings, 4);
  std::vector<Vector2> profile;
  for (int r = 0; r <= rings; ++r) {
    float a = -kPi * 0.5f + kPi * static_cast<float>(r) / rings;
    profile.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  return Lathe(profile, segments, color);
}

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, const Color& color) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : normals) {
    // Two axes across the face, u x v = n.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 v = glm::cross(n, u);
    u = glm::cross(v, n);
    uint32_t base = static_cast<uint32_t>(m->vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) {
      Vector3 p = (n + u * c[0] + v * c[1]) * h;
      m->vertices.push_back({p, n, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}, color});
    }
    // (u) x (v) = n with corners 0,1,2: (1-0) = 2u, (2-0) = 2u+2v -> cross = 4 u x v = n.
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Lathe(const std::vector<Vector2>& profile, int segments, const Color& color) {
  auto m = std::make_shared<Mesh>();
  const int rows = static_cast<int>(profile.size()) - 1;
  segments = Detailed(segments, 6);
  if (rows < 1 || segments < 3) return m;
  for (int r = 0; r <= rows; ++r) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / segments;
      Vector3 p(profile[r].x * std::cos(a), profile[r].y, profile[r].x * std::sin(a));
      m->vertices.push_back({p, Vector3(0.0f), {static_cast<float>(s) / segments, static_cast<float>(r) / rows}, color});
    }
  }
  // (up the profile) x (around) points away from the axis.
  GridIndices(*m, 0, segments, rows, false);
  m->RecalculateNormals();
  // Seam vertices are doubled; average their normals so the surface shades without a crease.
  for (int r = 0; r <= rows; ++r) {
    Vertex& a = m->vertices[r * (segments + 1)];
    Vertex& b = m->vertices[r * (segments + 1) + segments];
    Vector3 n = a.normal + b.normal;
    float len = glm::length(n);
    if (len > 1e-6f) a.normal = b.normal = n / len;
  }
  // Points on the axis meet many triangles of zero area; point their normals along the axis.
  for (int r = 0; r <= rows; ++r) {
    if (profile[r].x > 1e-6f) continue;
    float dir = r == 0 ? -1.0f : r == rows ? 1.0f : (profile[r].y > profile[0].y ? 1.0f : -1.0f);
    for (int s = 0; s <= segments; ++s) m->vertices[r * (segments + 1) + s].normal = Vector3(0.0f, dir, 0.0f);
  }
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Tube(const std::vector<Vector3>& fullSpine,
                                        const std::function<float(float)>& radius, int sides, const Color& color) {
  auto m = std::make_shared<Mesh>();
  sides = Detailed(sides, 6);
  // Fewer spine points, evenly picked, the first and the last kept.
  std::vector<Vector3> spine = fullSpine;
  const int wanted = Detailed(static_cast<int>(fullSpine.size()) - 1, 2);
  if (fullSpine.size() > 2 && wanted < static_cast<int>(fullSpine.size()) - 1) {
    spine.clear();
    const float step = static_cast<float>(fullSpine.size() - 1) / static_cast<float>(wanted);
    for (int i = 0; i <= wanted; ++i) spine.push_back(fullSpine[static_cast<size_t>(std::lround(step * i))]);
  }
  const int rows = static_cast<int>(spine.size()) - 1;
  if (rows < 1 || sides < 3) return m;
  // A frame carried along the spine without twisting.
  Vector3 tangent0 = glm::normalize(spine[1] - spine[0]);
  Vector3 side = std::fabs(tangent0.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
  Vector3 normal = glm::normalize(glm::cross(tangent0, side));
  for (int r = 0; r <= rows; ++r) {
    Vector3 t = r == 0 ? spine[1] - spine[0] : r == rows ? spine[rows] - spine[rows - 1] : spine[r + 1] - spine[r - 1];
    t = glm::normalize(t);
    normal = glm::normalize(normal - t * glm::dot(normal, t));
    Vector3 binormal = glm::cross(t, normal);
    float rad = radius(static_cast<float>(r) / rows);
    for (int s = 0; s <= sides; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / sides;
      Vector3 dir = normal * std::cos(a) + binormal * std::sin(a);
      m->vertices.push_back({spine[r] + dir * rad, dir, {static_cast<float>(s) / sides, static_cast<float>(r) / rows}, color});
    }
  }
  // (around) x (along) = binormal x t = normal: outwards.
  GridIndices(*m, 0, sides, rows, true);
  m->RecalculateNormals();
  for (int r = 0; r <= rows; ++r) {
    Vertex& a = m->vertices[r * (sides + 1)];
    Vertex& b = m->vertices[r * (sides + 1) + sides];
    Vector3 n = a.normal + b.normal;
    float len = glm::length(n);
    if (len > 1e-6f) a.normal = b.normal = n / len;
  }
  return m;
}

void MeshBuilder::Displace(Mesh& mesh, const std::function<float(const Vector3&)>& f) {
  for (Vertex& v : mesh.vertices) v.position += v.normal * f(v.position);
  mesh.RecalculateNormals();
}

void MeshBuilder::Paint(Mesh& mesh, const std::function<Color(const Vertex&)>& f) {
  for (Vertex& v : mesh.vertices) v.color = f(v);
  mesh.MarkChanged();
}

float MeshBuilder::Noise(const Vector3& p) {
  // Value noise on a lattice, smoothly blended.
  int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y)),
      z0 = static_cast<int>(std::floor(p.z));
  float fx = p.x - x0, fy = p.y - y0, fz = p.z - z0;
  auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
  float sx = s(fx), sy = s(fy), sz = s(fz);
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  float c[2][2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) c[i][j][k] = Hash(x0 + i, y0 + j, z0 + k);
  float x00 = lerp(c[0][0][0], c[1][0][0], sx), x10 = lerp(c[0][1][0], c[1][1][0], sx);
  float x01 = lerp(c[0][0][1], c[1][0][1], sx), x11 = lerp(c[0][1][1], c[1][1][1], sx);
  return lerp(lerp(x00, x10, sy), lerp(x01, x11, sy), sz);
}

}  // namespace engine
