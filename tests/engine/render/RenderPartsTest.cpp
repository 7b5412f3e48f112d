// The renderer's CPU-side parts, headless: frame-time figures, PNG rows, mesh shapes, sprites,
// text pictures and the refusal to draw without a window.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/TtfTextRasterizer.h"
#include "engine/render/FrameTimes.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextCache.h"
#include "tests/engine/EngineFixture.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

TEST(FrameTimesTest, PercentilesOverTheKeptWindow) {
  FrameTimes t(4);
  EXPECT_EQ(t.Median(), 0.0);
  for (double v : {10.0, 1.0, 3.0, 2.0}) t.Add(v);
  EXPECT_EQ(t.Median(), 2.0);
  EXPECT_EQ(t.Percentile(1.0), 10.0);
  EXPECT_EQ(t.Percentile(0.0), 1.0);
  // The oldest sample (10) falls out of a full window.
  t.Add(4.0);
  EXPECT_EQ(t.Max(), 4.0);
  EXPECT_EQ(t.count(), 4u);
  EXPECT_EQ(t.total(), 5u);
  EXPECT_EQ(t.last(), 4.0);
}

TEST(PngWriterTest, GlRowsTurnOverAndTheFileReadsBack) {
  // Two rows of two pixels, bottom row first as GL reads them; alpha half.
  std::vector<uint8_t> bottomUp = {1, 2, 3, 128, 4, 5, 6, 128, 200, 201, 202, 0, 203, 204, 205, 0};
  std::vector<uint8_t> top = PngWriter::FromGlRows(2, 2, bottomUp);
  ASSERT_EQ(top.size(), 16u);
  EXPECT_EQ(top[0], 200);
  EXPECT_EQ(top[8], 1);
  for (size_t i = 3; i < top.size(); i += 4) EXPECT_EQ(top[i], 255);
  std::string path = std::string(UFOCAT_BINARY_DIR) + "/png_writer_test.png";
  ASSERT_TRUE(PngWriter::Write(path, 2, 2, top));
  int w = 0, h = 0, n = 0;
  unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_TRUE(std::equal(top.begin(), top.end(), back));
  stbi_image_free(back);
  std::remove(path.c_str());
}

TEST(PngWriterTest, UnwritablePathFailsWithALogLine) {
  std::vector<std::string> errors;
  Log::SetStderr(false);
  int id = Log::AddListener([&](LogLevel l, const std::string& s) {
    if (l == LogLevel::Error) errors.push_back(s);
  });
  EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/x.png", 1, 1, {0, 0, 0, 255}));
  EXPECT_FALSE(PngWriter::Write("/tmp/empty.png", 0, 0, {}));
  Log::RemoveListener(id);
  EXPECT_EQ(errors.size(), 2u);
}

namespace {
// Every triangle's (b - a) x (c - a) points away from the centre.
void ExpectFacesOutward(const Mesh& m, const Vector3& centre, const char* what) {
  int inward = 0, total = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3& a = m.vertices[m.indices[i]].position;
    const Vector3& b = m.vertices[m.indices[i + 1]].position;
    const Vector3& c = m.vertices[m.indices[i + 2]].position;
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-7f) continue;  // the poles' empty triangles
    ++total;
    if (glm::dot(n, (a + b + c) / 3.0f - centre) <= 0.0f) ++inward;
  }
  EXPECT_GT(total, 0) << what;
  EXPECT_EQ(inward, 0) << what << ": " << inward << " of " << total << " faces point inwards";
}
}  // namespace

TEST(MeshBuilderTest, ShapesFaceOutwards) {
  ExpectFacesOutward(*MeshBuilder::Sphere(1.0f, 8, 12), Vector3(0.0f), "sphere");
  ExpectFacesOutward(*MeshBuilder::Box({1.0f, 2.0f, 3.0f}), Vector3(0.0f), "box");
  ExpectFacesOutward(*MeshBuilder::Lathe({{0.0f, -1.0f}, {1.0f, -0.5f}, {1.0f, 0.5f}, {0.0f, 1.0f}}, 10), Vector3(0.0f),
                     "lathe");
  auto tube = MeshBuilder::Tube({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, [](float) { return 0.3f; }, 8);
  // A straight tube: faces point away from its axis.
  for (size_t i = 0; i + 2 < tube->indices.size(); i += 3) {
    const Vector3& a = tube->vertices[tube->indices[i]].position;
    const Vector3& b = tube->vertices[tube->indices[i + 1]].position;
    const Vector3& c = tube->vertices[tube->indices[i + 2]].position;
    Vector3 mid = (a + b + c) / 3.0f;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vector3(mid.x, 0.0f, mid.z)), 0.0f);
  }
  // The quad looks at the camera, which stands at -z.
  auto quad = MeshBuilder::Quad(2.0f, 1.0f);
  const auto& q = quad->vertices;
  Vector3 n = glm::cross(q[quad->indices[1]].position - q[quad->indices[0]].position,
                         q[quad->indices[2]].position - q[quad->indices[0]].position);
  EXPECT_LT(n.z, 0.0f);
  // Smooth normals agree with the faces.
  auto sphere = MeshBuilder::Sphere(2.0f, 8, 12);
  for (const Vertex& v : sphere->vertices) EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
}

// Rows that close on a point (a sphere's poles, a tube's caps) bring no empty triangles, and
// the surface stays closed: every edge, by its end points, is shared by exactly two triangles.
TEST(MeshBuilderTest, PolesAndCapsHaveNoEmptyTrianglesAndStayClosed) {
  // Points a ten-thousandth apart are one: the seam's last column is its first, turned by 2 pi.
  auto key = [](const Vector3& p) {
    return std::tuple{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  const std::pair<const char*, std::shared_ptr<Mesh>> shapes[] = {
      {"sphere", MeshBuilder::Sphere(1.0f, 8, 12)},
      {"lathe", MeshBuilder::Lathe({{0.0f, -1.0f}, {1.0f, -0.5f}, {1.0f, 0.5f}, {0.0f, 1.0f}}, 10)},
      {"capped tube", MeshBuilder::Tube({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}},
                                        [](float t) { return std::sin(3.14159265f * t) * 0.4f; }, 8)},
  };
  for (const auto& [what, m] : shapes) {
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      Vector3 p[3];
      for (int k = 0; k < 3; ++k) p[k] = m->vertices[m->indices[i + k]].position;
      EXPECT_GT(glm::length(glm::cross(p[1] - p[0], p[2] - p[0])), 1e-6f) << what << " triangle " << i / 3;
      for (int k = 0; k < 3; ++k) {
        auto a = key(p[k]), b = key(p[(k + 1) % 3]);
        edges[{std::min(a, b), std::max(a, b)}]++;
      }
    }
    int open = 0;
    for (const auto& [edge, n] : edges) open += n != 2;
    EXPECT_EQ(open, 0) << what << ": edges not shared by two triangles";
  }
  // 12 segments round 8 rows: two triangles a quad, one in each row at a pole.
  EXPECT_EQ(MeshBuilder::Sphere(1.0f, 8, 12)->indices.size(), 12u * (2 * 8 - 2) * 3);
}

// The glow's plate leaves out only what the glow would not light by half a level, and shows the
// rest with the quad's uv, facing the camera.
TEST(MeshBuilderTest, TheGlowOctagonHoldsAllTheGlowInFewerPixels) {
  const float w = 3.0f, h = 1.6f;
  auto plate = MeshBuilder::GlowOctagon(w, h);
  float area = 0.0f;
  std::vector<std::array<Vector2, 3>> triangles;
  for (size_t i = 0; i + 2 < plate->indices.size(); i += 3) {
    const Vertex& a = plate->vertices[plate->indices[i]];
    const Vertex& b = plate->vertices[plate->indices[i + 1]];
    const Vertex& c = plate->vertices[plate->indices[i + 2]];
    EXPECT_LT(glm::cross(b.position - a.position, c.position - a.position).z, 0.0f) << "faces -z";
    area += 0.5f * std::fabs(glm::cross(b.position - a.position, c.position - a.position).z);
    triangles.push_back({Vector2(a.position), Vector2(b.position), Vector2(c.position)});
  }
  for (const Vertex& v : plate->vertices) {
    EXPECT_NEAR(v.uv.x, v.position.x / w + 0.5f, 1e-5f);
    EXPECT_NEAR(v.uv.y, v.position.y / h + 0.5f, 1e-5f);
  }
  EXPECT_LT(area, 0.8f * w * h) << "the corners are left out";
  auto inside = [&](Vector2 p) {
    for (const auto& t : triangles) {
      auto side = [&](Vector2 a, Vector2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
      const float s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
      if ((s0 <= 1e-6f && s1 <= 1e-6f && s2 <= 1e-6f) || (s0 >= -1e-6f && s1 >= -1e-6f && s2 >= -1e-6f)) return true;
    }
    return false;
  };
  // Every point where the glow (0.9 (1 - r)^2 of full colour) reaches half a level is covered.
  for (int i = 0; i <= 60; ++i) {
    for (int j = 0; j <= 60; ++j) {
      const Vector2 d(-1.0f + i / 30.0f, -1.0f + j / 30.0f);
      const float a = std::max(0.0f, 1.0f - glm::length(d));
      if (0.9f * a * a * 255.0f < 0.5f) continue;
      EXPECT_TRUE(inside(Vector2(d.x * w * 0.5f, d.y * h * 0.5f))) << d.x << ", " << d.y;
    }
  }
}

TEST(MeshBuilderTest, AppendKeepsFacesOutwardThroughAMirror) {
  Mesh m;
  auto sphere = MeshBuilder::Sphere(1.0f, 8, 12, {1.0f, 0.5f, 0.5f, 1.0f});
  m.Append(*sphere, glm::scale(glm::translate(Matrix4(1.0f), Vector3(5.0f, 0.0f, 0.0f)), Vector3(-1.0f, 1.0f, 1.0f)),
           {0.5f, 1.0f, 1.0f, 1.0f});
  ExpectFacesOutward(m, Vector3(5.0f, 0.0f, 0.0f), "mirrored sphere");
  EXPECT_FLOAT_EQ(m.vertices[0].color.r, 0.5f);
  EXPECT_FLOAT_EQ(m.vertices[0].color.g, 0.5f);
  EXPECT_NEAR(m.BoundingRadius(), 6.0f, 1e-4f);
  for (const Vertex& v : m.vertices) EXPECT_GT(glm::dot(v.normal, v.position - Vector3(5.0f, 0.0f, 0.0f)), 0.0f);
}

TEST(SpriteLibraryTest, NamedPicturesAndDefaults) {
  SpriteLibrary::Clear();
  EXPECT_EQ(SpriteLibrary::Find("ui/button"), nullptr);
  EXPECT_EQ(SpriteLibrary::Find(""), nullptr);
  Sprite s;
  s.texture = Texture::FromPixels(4, 4, {});
  s.borderLeft = 1.0f;
  SpriteLibrary::Register("ui/button", s);
  ASSERT_NE(SpriteLibrary::Find("ui/button"), nullptr);
  EXPECT_TRUE(SpriteLibrary::Find("ui/button")->sliced());
  EXPECT_EQ(SpriteLibrary::Find("ui/button")->texture->pixels().size(), 64u);  // padded to its size
  SpriteLibrary::defaultButtonSprite = "ui/button";
  SpriteLibrary::Clear();
  EXPECT_EQ(SpriteLibrary::Find("ui/button"), nullptr);
  EXPECT_TRUE(SpriteLibrary::defaultButtonSprite.empty());
}

TEST(TextCacheTest, DejaVuPicturesAreCachedAndDroppedWhenUnused) {
  EXPECT_NE(TtfTextRasterizer::FindFont("DejaVu Sans").find("DejaVuSans"), std::string::npos);
  TextCache cache;
  ASSERT_TRUE(cache.ready());
  auto a = cache.Get("Score 120", 32, false, 0, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->width(), 60);
  EXPECT_GE(a->height(), 32);
  int inked = 0;
  for (size_t i = 3; i < a->pixels().size(); i += 4) inked += a->pixels()[i] > 128;
  EXPECT_GT(inked, 50);
  EXPECT_EQ(cache.Get("Score 120", 32, false, 0, 1), a);  // the same picture again
  EXPECT_NE(cache.Get("Score 120", 32, true, 0, 1), a);   // bold is another
  EXPECT_EQ(cache.Get("", 32, false, 0, 1), nullptr);
  // Wrapped into a narrow width, the text takes more lines.
  auto wrapped = cache.Get("not enough weener", 32, false, 120, 1);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->width(), 120);
  EXPECT_GT(wrapped->height(), a->height());
  EXPECT_GT(cache.MeasureWidth("not enough weener", 32, false), 120);
  for (int f = 0; f < 5; ++f) {
    cache.Get("Score 120", 32, false, 0, 1);
    cache.EndFrame(2);
  }
  EXPECT_EQ(cache.size(), 1u);  // only the one still drawn
}

// Letters that draw a fixed coverage, or fail, and count what they were asked.
class FakeLetters : public TextRasterizer {
 public:
  bool ready() const override { return readyNow; }
  int MeasureWidth(const std::string&, int, bool) override { return 7; }
  bool Draw(const std::string& text, int, bool, int, int, TextCoverage& out) override {
    ++draws;
    if (text == "fails") return false;
    out = {2, 1, {0, 200}};
    return true;
  }
  bool readyNow = true;
  int draws = 0;
};

TEST(TextCacheTest, ThePlatformsCoverageBecomesAWhitePictureAndFailuresAreAskedAgain) {
  auto letters = std::make_unique<FakeLetters>();
  FakeLetters& fake = *letters;
  TextCache cache(std::move(letters));
  auto a = cache.Get("ab", 20, false, 0, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 2);
  EXPECT_EQ(a->height(), 1);
  EXPECT_EQ(a->pixels(), (std::vector<uint8_t>{255, 255, 255, 0, 255, 255, 255, 200}));
  EXPECT_FALSE(a->repeat);
  EXPECT_TRUE(a->smooth);
  EXPECT_EQ(cache.MeasureWidth("ab", 20, false), 7);
  // A failed picture is not kept: the next frame asks for it again.
  EXPECT_EQ(cache.Get("fails", 20, false, 0, 1), nullptr);
  EXPECT_EQ(cache.Get("fails", 20, false, 0, 1), nullptr);
  EXPECT_EQ(fake.draws, 3);
  // Letters that could not be had draw nothing and measure nothing.
  fake.readyNow = false;
  EXPECT_FALSE(cache.ready());
  EXPECT_EQ(cache.Get("cd", 20, false, 0, 1), nullptr);
  EXPECT_EQ(cache.MeasureWidth("cd", 20, false), 0);
  EXPECT_EQ(fake.draws, 3);
}

class RendererHeadlessTest : public EngineFixture {};

TEST_F(RendererHeadlessTest, WithoutAWindowNothingIsInstalledOrDrawn) {
  EXPECT_FALSE(Renderer::Install(eng()));
  EXPECT_FALSE(Renderer::installed());
  Frame(3);
  Renderer::DrawFrame();  // does nothing, makes no GL call
  EXPECT_FALSE(Renderer::Screenshot(std::string(UFOCAT_BINARY_DIR) + "/never.png"));
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(Renderer::drawTimes().total(), 0u);
  FILE* f = std::fopen((std::string(UFOCAT_BINARY_DIR) + "/never.png").c_str(), "rb");
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
}

TEST(MeshBuilderTest, ADetailShareMakesTheSameShapesInFewerTriangles) {
  auto tube = [] {
    std::vector<Vector3> spine;
    for (int i = 0; i <= 20; ++i) spine.emplace_back(0.1f * static_cast<float>(i), 0.0f, 0.0f);
    return MeshBuilder::Tube(spine, [](float t) { return 0.1f + 0.2f * t; }, 12);
  };
  struct Case {
    const char* what;
    std::function<std::shared_ptr<Mesh>()> make;
  };
  const Case cases[] = {
      {"sphere", [] { return MeshBuilder::Sphere(1.0f, 14, 20); }},
      {"lathe", [] { return MeshBuilder::Lathe({{0.0f, -1.0f}, {1.0f, -0.5f}, {1.0f, 0.5f}, {0.0f, 1.0f}}, 24); }},
      {"tube", tube},
  };
  for (const Case& c : cases) {
    auto mesh = MeshBuilder::WithCoarse(c.make, 0.5f, 120.0f);
    ASSERT_TRUE(mesh->coarse) << c.what;
    EXPECT_LT(mesh->coarse->triangleCount(), mesh->triangleCount() * 6 / 10) << c.what;
    EXPECT_NEAR(mesh->coarse->BoundingRadius(), mesh->BoundingRadius(), 0.03f * mesh->BoundingRadius()) << c.what;
    ExpectFacesOutward(*mesh->coarse, Vector3(0.0f), c.what);
    // After the share ends, shapes are whole again.
    EXPECT_EQ(c.make()->triangleCount(), mesh->triangleCount()) << c.what;
  }
  // A coarse tube still runs from its first spine point (v 0) to its last (v 1).
  auto coarseTube = MeshBuilder::WithCoarse(tube, 0.5f, 120.0f)->coarse;
  float lowX = 1e9f, highX = -1e9f, lowV = 1e9f, highV = -1e9f;
  for (const Vertex& v : coarseTube->vertices) {
    lowX = std::min(lowX, v.position.x);
    highX = std::max(highX, v.position.x);
    lowV = std::min(lowV, v.uv.y);
    highV = std::max(highV, v.uv.y);
  }
  EXPECT_NEAR(lowX, 0.0f, 1e-4f);
  EXPECT_NEAR(highX, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(lowV, 0.0f);
  EXPECT_FLOAT_EQ(highV, 1.0f);
  // Shares multiply while nested, and never go below what a closed shape needs.
  {
    MeshBuilder::Detail half(0.5f);
    EXPECT_EQ(MeshBuilder::Detailed(20, 6), 10);
    {
      MeshBuilder::Detail quarter(0.5f);
      EXPECT_EQ(MeshBuilder::Detailed(20, 6), 6);
      EXPECT_EQ(MeshBuilder::Detailed(4, 6), 4);
    }
    EXPECT_EQ(MeshBuilder::Detailed(20, 6), 10);
  }
  EXPECT_EQ(MeshBuilder::Detailed(20, 6), 20);
}

TEST(MeshTest, ForPixelsTakesTheCoarsestCopyWhoseThresholdThePictureIsUnder) {
  Mesh fine;
  fine.coarse = std::make_shared<Mesh>();
  fine.coarseBelowPixels = 200.0f;
  fine.coarse->coarse = std::make_shared<Mesh>();
  fine.coarse->coarseBelowPixels = 50.0f;
  EXPECT_EQ(&fine.ForPixels(300.0f), &fine);
  EXPECT_EQ(&fine.ForPixels(200.0f), &fine);
  EXPECT_EQ(&fine.ForPixels(120.0f), fine.coarse.get());
  EXPECT_EQ(&fine.ForPixels(10.0f), fine.coarse->coarse.get());
  Mesh alone;
  EXPECT_EQ(&alone.ForPixels(1.0f), &alone);
}
