#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlFixture.h"

using namespace engine;

namespace {
GameObject& AddMesh(std::shared_ptr<Mesh> mesh, const Material& m, const Vector3& at) {
  GameObject* go = GameObject::Create("mesh");
  go->transform().SetPosition(at);
  go->AddComponent<MeshRenderer>(std::move(mesh), m);
  return *go;
}
}  // namespace

using RendererTest = GlFixture;

TEST_F(RendererTest, LitSphereInFrontOfTheCameraCoversTheCentreOnly) {
  AddCamera();
  Material red;
  red.color = {1.0f, 0.1f, 0.1f, 1.0f};
  AddMesh(MeshBuilder::Sphere(2.0f, 16, 24), red, {0.0f, 0.0f, 10.0f});
  Frame();
  Picture p = Shot("sphere");
  ASSERT_EQ(p.width, Screen::width());
  const uint8_t* centre = p.At(p.width / 2, p.height / 2);
  EXPECT_GT(centre[0], 100);
  EXPECT_LT(centre[1], 80);
  const uint8_t* corner = p.At(2, 2);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 10);
}

namespace {
// A quad exactly filling the view of a 60 degree camera at depth z.
GameObject& AddBackdropQuad(const Material& m, float z = 10.0f) {
  float h = 2.0f * z * std::tan(glm::radians(30.0f));
  float w = h * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  return AddMesh(MeshBuilder::Quad(w, h), m, {0.0f, 0.0f, z});
}
bool Near(const uint8_t* px, int r, int g, int b, int tolerance = 12) {
  return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance && std::abs(px[2] - b) <= tolerance;
}
// A canvas with one panel of this colour over the whole screen.
Image& AddPanelCanvas(GameObject*& canvas, const Color& colour) {
  canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("panel");
  panel->transform().SetParent(&canvas->transform());
  RectTransform::Of(*panel).Stretch();
  Image* image = panel->AddComponent<Image>();
  image->color = colour;
  return *image;
}
}  // namespace

TEST_F(RendererTest, TextureOffsetMovesThePictureAndWrapsAround) {
  AddCamera();
  // Left half red, right half green, sampled blocky.
  auto tex = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
  tex->smooth = false;
  Material m;
  m.unlit = true;
  m.mainTexture = tex;
  MeshRenderer* mr = AddBackdropQuad(m).GetComponent<MeshRenderer>();
  const int y = Screen::height() / 2;
  const int left = Screen::width() / 4, right = Screen::width() * 3 / 4;
  Frame();
  Picture a = Shot("offset0");
  EXPECT_TRUE(Near(a.At(left, y), 255, 0, 0));
  EXPECT_TRUE(Near(a.At(right, y), 0, 255, 0));
  // Half a texture across swaps the halves; one and a half does the same through the wrap.
  for (float offset : {0.5f, 1.5f, -0.5f}) {
    mr->material.mainTextureOffset = Vector2(offset, 0.0f);
    Picture b = Shot("offset");
    EXPECT_TRUE(Near(b.At(left, y), 0, 255, 0)) << offset;
    EXPECT_TRUE(Near(b.At(right, y), 255, 0, 0)) << offset;
  }
  // Tiling twice repeats the pair across the quad.
  mr->material.mainTextureOffset = Vector2(0.0f);
  mr->material.mainTextureScale = Vector2(2.0f, 1.0f);
  Picture c = Shot("tiling");
  EXPECT_TRUE(Near(c.At(Screen::width() / 8, y), 255, 0, 0));
  EXPECT_TRUE(Near(c.At(Screen::width() * 3 / 8, y), 0, 255, 0));
  EXPECT_TRUE(Near(c.At(Screen::width() * 5 / 8, y), 255, 0, 0));
}

TEST_F(RendererTest, NearSurfacesHideFarOnesAndGlassBlends) {
  AddCamera();
  Material white;
  white.unlit = true;
  Material blue;
  blue.unlit = true;
  blue.color = {0.0f, 0.0f, 1.0f, 1.0f};
  // The near blue quad is made first; the far white one must still stay hidden behind it.
  AddMesh(MeshBuilder::Quad(2.0f, 2.0f), blue, {0.0f, 0.0f, 8.0f});
  AddBackdropQuad(white, 20.0f);
  Material glass;
  glass.unlit = true;
  glass.transparent = true;
  glass.color = {0.0f, 0.0f, 0.0f, 0.5f};
  AddMesh(MeshBuilder::Quad(2.0f, 2.0f), glass, {3.0f, 0.0f, 10.0f});
  Frame();
  Picture p = Shot("depth");
  EXPECT_TRUE(Near(p.At(Screen::width() / 2, Screen::height() / 2), 0, 0, 255));
  EXPECT_TRUE(Near(p.At(3, 3), 255, 255, 255));
  // Half-clear black over white.
  Vector3 s = Camera::main()->WorldToScreenPoint({3.0f, 0.0f, 10.0f});
  EXPECT_TRUE(Near(p.At(static_cast<int>(s.x), static_cast<int>(s.y)), 128, 128, 128, 6));
}

TEST_F(RendererTest, ScreenElementsCoverTheWorldWithTheirFillAndText) {
  AddCamera();
  Material red;
  red.unlit = true;
  red.color = {1.0f, 0.0f, 0.0f, 1.0f};
  AddBackdropQuad(red);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  // A bar across the top tenth of the screen, filled halfway.
  GameObject* bar = GameObject::Create("bar");
  bar->transform().SetParent(&canvas->transform());
  RectTransform::Of(*bar).SetAnchors({0.0f, 0.9f}, {1.0f, 1.0f});
  RectTransform::Of(*bar).sizeDelta = Vector2(0.0f);
  Image* image = bar->AddComponent<Image>();
  image->color = {0.0f, 1.0f, 0.0f, 1.0f};
  image->SetFillAmount(0.5f);
  // A white label in the lower half.
  GameObject* label = GameObject::Create("label");
  label->transform().SetParent(&canvas->transform());
  RectTransform::Of(*label).SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
  RectTransform::Of(*label).sizeDelta = Vector2(0.0f);
  Text* text = label->AddComponent<Text>();
  text->SetText("WWWW");
  text->fontSize = 300.0f;
  text->color = {1.0f, 1.0f, 1.0f, 1.0f};
  Frame();
  Picture p = Shot("ui");
  const int w = p.width, h = p.height;
  // Screen rows come top first in the file: the bar is at the top of the picture.
  EXPECT_TRUE(Near(&p.rgba[(static_cast<size_t>(2) * w + w / 4) * 4], 0, 255, 0));
  EXPECT_TRUE(Near(p.At(w / 4, h - 3), 0, 255, 0));
  EXPECT_TRUE(Near(p.At(w * 3 / 4, h - 3), 255, 0, 0));  // past the fill: the world shows
  int white = 0;
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w; ++x) white += Near(p.At(x, y), 255, 255, 255, 40);
  EXPECT_GT(white, 100);
  int whiteAbove = 0;
  for (int y = h / 2 + 2; y < h * 9 / 10 - 2; ++y)
    for (int x = 0; x < w; ++x) whiteAbove += Near(p.At(x, y), 255, 255, 255, 40);
  EXPECT_EQ(whiteAbove, 0);
}

TEST_F(RendererTest, ParticleBurstsShowAndFrameTimesAreKept) {
  AddCamera();
  GameObject* go = GameObject::Create("burst");
  go->transform().SetPosition({0.0f, 0.0f, 10.0f});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.startSpeedMin = ps->main.startSpeedMax = 0.0f;
  ps->main.startSizeMin = ps->main.startSizeMax = 3.0f;
  ps->main.startColorA = ps->main.startColorB = {0.0f, 1.0f, 1.0f, 1.0f};
  ps->bursts = {{0.0f, 5}};
  ps->sizeAtEnd = 1.0f;
  ps->alphaAtEnd = 1.0f;
  Frame(3);
  EXPECT_EQ(Renderer::lastCounts().particles, 5);
  Picture p = Shot("particles");
  const uint8_t* c = p.At(p.width / 2, p.height / 2);
  EXPECT_GT(c[1], 150);
  EXPECT_LT(c[0], 40);
  EXPECT_GE(Renderer::drawTimes().total(), 3u);
  EXPECT_GE(Renderer::frameIntervals().total(), 2u);
  Renderer::LogFrameTimes();
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.back().rfind("render: ", 0), 0u);
}

TEST_F(RendererTest, AWorldLabelFloatsAtItsPlaceAndFadesWithItsGroup) {
  AddCamera();
  GameObject* go = GameObject::Create("reward");
  go->transform().SetPosition({0.0f, 2.0f, 10.0f});
  Text* text = go->AddComponent<Text>();
  text->SetText("MMM");
  text->fontSize = 200.0f;
  Frame();
  Picture p = Shot("worldtext");
  Vector3 at = Camera::main()->WorldToScreenPoint({0.0f, 2.0f, 10.0f});
  auto inked = [&](const Picture& pic, int fromY, int toY) {
    int n = 0;
    for (int y = std::max(0, fromY); y < std::min(pic.height, toY); ++y)
      for (int x = 0; x < pic.width; ++x) n += pic.At(x, y)[0] > 128;
    return n;
  };
  const int y = static_cast<int>(at.y);
  EXPECT_GT(inked(p, y - 10, y + 10), 20);
  EXPECT_EQ(inked(p, 0, y - 30), 0);
  // A clear group hides it.
  go->AddComponent<CanvasGroup>()->alpha = 0.0f;
  Picture q = Shot("worldtext_hidden");
  EXPECT_EQ(inked(q, 0, q.height), 0);
}

#include "engine/render/UiModel.h"

namespace {
// A clear element in the middle of the canvas showing `part` as a model in its rect; returns
// the model's root, whose parent is the element.
GameObject& AddModelDisplay(GameObject& canvas, std::shared_ptr<Mesh> part, const Material& m, const Vector3& partAt) {
  GameObject* display = GameObject::Create("display");
  display->transform().SetParent(&canvas.transform());
  RectTransform::Of(*display).Place({0.5f, 0.5f}, {600.0f, 600.0f});
  display->AddComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.0f};
  GameObject* model = GameObject::Create("model");
  model->transform().SetParent(&display->transform());
  GameObject* mesh = GameObject::Create("part");
  mesh->transform().SetParent(&model->transform());
  mesh->transform().SetLocalPosition(partAt);
  mesh->AddComponent<MeshRenderer>(std::move(part), m);
  UiModel* view = display->AddComponent<UiModel>();
  view->root = model;
  view->radius = 1.0f;
  return *model;
}
}  // namespace

TEST_F(RendererTest, AModelInAScreenElementIsDrawnInItsRectOverThePanelBelow) {
  AddCamera();
  GameObject* canvas = nullptr;
  AddPanelCanvas(canvas, {0.0f, 0.0f, 1.0f, 1.0f});
  Material red;
  red.unlit = true;
  red.color = {1.0f, 0.0f, 0.0f, 1.0f};
  GameObject& model = AddModelDisplay(*canvas, MeshBuilder::Sphere(1.0f, 10, 14), red, Vector3(0.0f));
  // Where the world's camera would see it, were it part of the world.
  model.transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  GameObject* display = &model.transform().parent()->gameObject();
  Frame();
  Picture p = Shot("uimodel");
  EXPECT_TRUE(Near(p.At(p.width / 2, p.height / 2), 255, 0, 0));
  EXPECT_TRUE(Near(p.At(3, 3), 0, 0, 255));
  // With the element not drawn, the ball is drawn nowhere: it is not part of the world.
  display->GetComponent<Image>()->SetEnabled(false);
  Picture q = Shot("uimodel_off");
  EXPECT_TRUE(Near(q.At(q.width / 2, q.height / 2), 0, 0, 255));
}

#include "engine/render/SpriteLibrary.h"
#include "engine/render/StarField.h"

namespace {
// One red light at picture point (0.25, 0.5) over a half-clear green glow.
std::shared_ptr<StarField> OneStarField(bool repeat) {
  auto f = std::make_shared<StarField>();
  f->width = f->height = 64;
  f->repeat = repeat;
  f->SetGlow(2, 2, [](float, float) { return Color{0.0f, 1.0f, 0.0f, 0.5f}; });
  StarField::Star s;
  s.u = 0.25f;
  s.v = 0.5f;
  s.radius = 3.0f;
  s.color = {1.0f, 0.0f, 0.0f, 1.0f};
  f->stars.push_back(s);
  return f;
}
// Red above green at the pixel: the light, not the glow.
bool Lit(const uint8_t* px) { return px[0] > 150 && px[0] > px[1]; }
}  // namespace

TEST_F(RendererTest, AStarFieldShowsWhereItsPictureWouldWithTheMaterialsOffsetAndTiling) {
  AddCamera();
  Material m;
  m.unlit = true;
  m.transparent = true;
  m.starField = OneStarField(true);
  MeshRenderer* mr = AddBackdropQuad(m).GetComponent<MeshRenderer>();
  const int w = Screen::width(), y = Screen::height() / 2;
  Frame();
  Picture a = Shot("field");
  EXPECT_TRUE(Lit(a.At(w / 4, y)));
  EXPECT_FALSE(Lit(a.At(w * 3 / 4, y)));
  // The glow, half clear over the black background, drawn first: without blending, same colour.
  EXPECT_TRUE(Near(a.At(w * 3 / 4, y), 0, 128, 0, 8));
  // An eighth of a picture across, directly and through the wrap, moves the light left by as
  // much, as a texture's offset does.
  for (float offset : {0.125f, 1.125f, -0.875f}) {
    mr->material.mainTextureOffset = Vector2(offset, 0.0f);
    Picture b = Shot("field_offset");
    EXPECT_TRUE(Lit(b.At(w / 8, y))) << offset;
    EXPECT_FALSE(Lit(b.At(w / 4, y))) << offset;
    EXPECT_FALSE(Lit(b.At(w * 3 / 8, y))) << offset;
  }
  // Twice across: a light in each half.
  mr->material.mainTextureOffset = Vector2(0.0f);
  mr->material.mainTextureScale = Vector2(2.0f, 1.0f);
  Picture c = Shot("field_tiling");
  EXPECT_TRUE(Lit(c.At(w / 8, y)));
  EXPECT_TRUE(Lit(c.At(w * 5 / 8, y)));
  EXPECT_FALSE(Lit(c.At(w * 3 / 8, y)));
  // Drawn over something else, the glow blends the same way.
  Material first = m;
  first.starField = std::make_shared<StarField>();
  first.starField->SetGlow(1, 1, [](float, float) { return Color{0.0f, 0.0f, 0.0f, 1.0f}; });
  AddBackdropQuad(first, 30.0f).GetComponent<MeshRenderer>()->sortingOrder = -1;
  Picture d = Shot("field_second");
  EXPECT_TRUE(Near(d.At(w * 3 / 8, y), 0, 128, 0, 8));
}

TEST_F(RendererTest, ASkySpriteFillsItsElementFromTheTopAndEndsAtItsEdges) {
  AddCamera();
  auto sky = OneStarField(false);
  // Blue at the top row of the picture, red at the bottom, opaque.
  sky->SetGlow(1, 1, [](float, float v) { return Color{v, 0.0f, 1.0f - v, 1.0f}; });
  sky->stars[0].u = 0.5f;
  sky->stars[0].v = 0.25f;
  sky->stars[0].color = Color::White();
  SpriteLibrary::Register("test/sky", {nullptr, 0, 0, 0, 0, 1.0f, sky});
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("sky");
  panel->transform().SetParent(&canvas->transform());
  RectTransform::Of(*panel).SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
  RectTransform::Of(*panel).sizeDelta = Vector2(0.0f);
  panel->AddComponent<Image>()->sprite = "test/sky";
  Frame();
  Picture p = Shot("sky");
  const int w = p.width, h = p.height;
  const uint8_t* top = p.At(3, h / 2 - 2);
  const uint8_t* bottom = p.At(3, 1);
  EXPECT_GT(top[2], 200);
  EXPECT_LT(top[0], 40);
  EXPECT_GT(bottom[0], 200);
  EXPECT_LT(bottom[2], 40);
  // The light a quarter down from the element's top; above the element, the cleared frame.
  const uint8_t* light = p.At(w / 2, h * 3 / 8);
  EXPECT_GT(light[1], 150);
  EXPECT_TRUE(Near(p.At(3, h - 3), 0, 0, 0));
  SpriteLibrary::Clear();
}

TEST_F(RendererTest, AScreenThatStandsStillIsNotDrawnAgainUntilSomethingChanges) {
  AddCamera();
  GameObject* canvas = nullptr;
  Image* image = &AddPanelCanvas(canvas, {0.0f, 0.0f, 1.0f, 1.0f});
  Frame();
  EXPECT_TRUE(Renderer::frameDrawn());
  Frame();
  EXPECT_FALSE(Renderer::frameDrawn());
  const size_t drawn = Renderer::drawTimes().total();
  Frame(3);
  EXPECT_EQ(Renderer::drawTimes().total(), drawn);
  // A changed colour, a window that lost its picture, a screenshot taken: drawn again.
  image->color = {1.0f, 0.0f, 0.0f, 1.0f};
  Frame();
  EXPECT_TRUE(Renderer::frameDrawn());
  Frame();
  EXPECT_FALSE(Renderer::frameDrawn());
  Renderer::Invalidate();
  Frame();
  EXPECT_TRUE(Renderer::frameDrawn());
  Picture p = Shot("still");
  EXPECT_TRUE(Near(p.At(3, 3), 255, 0, 0));
  Frame();
  EXPECT_TRUE(Renderer::frameDrawn());
  // Anything in the world is drawn every frame: it may move on its own.
  Material m;
  m.unlit = true;
  AddMesh(MeshBuilder::Quad(1.0f, 1.0f), m, {0.0f, 0.0f, 10.0f});
  Frame(2);
  EXPECT_TRUE(Renderer::frameDrawn());
}

TEST_F(RendererTest, AMeshSmallerOnScreenThanItsThresholdShowsItsCoarseCopy) {
  AddCamera();
  auto mesh = MeshBuilder::Sphere(2.0f, 16, 24, {0.1f, 0.9f, 0.1f, 1.0f});
  mesh->coarse = MeshBuilder::Sphere(2.0f, 8, 12, {0.9f, 0.1f, 0.1f, 1.0f});
  Material plain;
  plain.unlit = true;
  AddMesh(mesh, plain, {0.0f, 0.0f, 10.0f});
  // A sphere 4 across at depth 10 under a 60 degree camera spans this much of the height.
  const float across = 4.0f / (20.0f * std::tan(glm::radians(30.0f))) * static_cast<float>(Screen::height());
  struct Case {
    float threshold;
    bool coarse;
  };
  for (const Case& c : {Case{across * 1.5f, true}, Case{across * 0.6f, false}, Case{0.0f, false}}) {
    mesh->coarseBelowPixels = c.threshold;
    Frame();
    Picture p = Shot("coarse");
    const uint8_t* centre = p.At(p.width / 2, p.height / 2);
    EXPECT_EQ(centre[0] > centre[1], c.coarse) << "threshold " << c.threshold << " of " << across << " px";
  }
}

TEST_F(RendererTest, ARoundGlowIsFullInTheMiddleAndGoneAtTheQuadsEdgeAndItsOctagonDrawsTheSame) {
  AddCamera();
  Material glow;
  glow.unlit = true;
  glow.transparent = true;
  glow.roundGlow = true;
  MeshRenderer* plate = AddBackdropQuad(glow).GetComponent<MeshRenderer>();
  Frame();
  Picture p = Shot("glow");
  const uint8_t* centre = p.At(p.width / 2, p.height / 2);
  EXPECT_GT(centre[0], 200);  // 0.9 of white over the dark sky
  // Halfway out along the width, (1 - 0.5)^2 x 0.9 of it.
  const uint8_t* half = p.At(p.width * 3 / 4, p.height / 2);
  EXPECT_NEAR(half[0], 0.225f * 255.0f, 14.0f);
  const uint8_t* corner = p.At(3, 3);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 30);
  // The octagon plate leaves the quad's corners out and changes no pixel by more than a level.
  const Vector3 size = plate->mesh->vertices[2].position - plate->mesh->vertices[0].position;
  plate->mesh = MeshBuilder::GlowOctagon(size.x, size.y);
  Frame();
  Picture octagon = Shot("glow_octagon");
  int most = 0;
  for (size_t i = 0; i < p.rgba.size() && i < octagon.rgba.size(); ++i) most = std::max(most, std::abs(p.rgba[i] - octagon.rgba[i]));
  EXPECT_LE(most, 1);
}

TEST_F(RendererTest, EveryRowOfStarTilesShowsItsLightsAndCloudlessCellsLeaveTheSkyAsItWas) {
  AddCamera();
  auto f = std::make_shared<StarField>();
  f->width = f->height = 64;
  // Cloud from u 0.375 to 0.875: the cells left of u 0.25 hold none at any corner.
  f->SetGlow(8, 1, [](float u, float) { return u < 0.3f ? Color{0.0f, 0.0f, 0.0f, 0.0f} : Color{0.0f, 1.0f, 0.0f, 0.5f}; });
  for (float v : {0.1f, 0.5f, 0.9f}) {
    StarField::Star s;
    s.u = 0.625f;
    s.v = v;
    s.radius = 1.5f;
    s.color = {1.0f, 0.0f, 0.0f, 1.0f};
    f->stars.push_back(s);
  }
  Material m;
  m.unlit = true;
  m.transparent = true;
  m.starField = f;
  MeshRenderer* mr = AddBackdropQuad(m).GetComponent<MeshRenderer>();
  // Two copies of the picture up the quad, the second row of tiles shown in part.
  mr->material.mainTextureScale = Vector2(1.0f, 1.6f);
  const int w = Screen::width(), h = Screen::height();
  Frame();
  Picture p = Shot("rows");
  // A picture point t shows at quad point (t - offset) / scale.
  for (float v : {0.1f, 0.5f, 0.9f, 1.1f, 1.5f}) {
    const int y = static_cast<int>(v / 1.6f * static_cast<float>(h));
    EXPECT_TRUE(Lit(p.At(static_cast<int>(0.625f * w), y))) << "light at v " << v;
  }
  EXPECT_TRUE(Near(p.At(w / 10, h / 3), 0, 0, 0, 2));
  EXPECT_TRUE(Near(p.At(w / 2, h / 3), 0, 128, 0, 8));
  // Half a picture along, the empty cells come round through the wrap.
  mr->material.mainTextureOffset = Vector2(0.5f, 0.0f);
  Picture q = Shot("rows_offset");
  EXPECT_TRUE(Near(q.At(w * 3 / 5, h / 3), 0, 0, 0, 2));
  EXPECT_TRUE(Near(q.At(w * 3 / 10, h / 3), 0, 128, 0, 8));
}

#include <epoxy/gl.h>

#include "engine/base/Log.h"

namespace {
// The back buffer as it stands, without drawing: x from the left, y from the bottom.
std::array<uint8_t, 4> BackPixel(int x, int y) {
  std::array<uint8_t, 4> px{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}
// Paints a box of the back buffer green behind the renderer's back.
void Scribble(int x, int y, int w, int h) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}
}  // namespace

// The shop's turntable: the rest of the screen stands still, so a frame draws only the model's
// rect over what the back buffer kept, and the whole frame again when the picture was lost.
TEST_F(RendererTest, AScreenWithATurningModelDrawsOnlyTheModelsRectWhileTheRestIsKept) {
  AddCamera();
  GameObject* canvas = nullptr;
  Image* back = &AddPanelCanvas(canvas, {0.0f, 0.0f, 1.0f, 1.0f});
  Material red;
  red.color = {1.0f, 0.0f, 0.0f, 1.0f};
  GameObject* model = &AddModelDisplay(*canvas, MeshBuilder::Box({1.0f, 0.6f, 0.4f}), red, {0.3f, 0.0f, 0.0f});
  GameObject* box = &model->transform().children().front()->gameObject();
  const int w = Screen::width(), h = Screen::height();
  auto green = [](const std::array<uint8_t, 4>& px) { return Near(px.data(), 0, 255, 0); };

  Frame();
  // A mark outside the model's rect, on no row the renderer compares, stays: only the rect is
  // drawn, and what it draws is the whole frame's picture there, turn after turn.
  Scribble(2, 2, 4, 4);
  for (float turn : {0.0f, 35.0f, 80.0f}) {
    model->transform().SetLocalRotation(Euler(0.0f, turn, 0.0f));
    Frame();
    EXPECT_TRUE(green(BackPixel(3, 3))) << turn;
    std::vector<uint8_t> drawn(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    Picture whole = Shot("turning");
    int differ = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 8; x < w; ++x) differ += !Near(&drawn[(static_cast<size_t>(y) * w + x) * 4], whole.At(x, y)[0],
                                                   whole.At(x, y)[1], whole.At(x, y)[2], 0);
    }
    EXPECT_EQ(differ, 0) << turn;
    Frame();
    Scribble(2, 2, 4, 4);
  }
  // The model gone from its rect: the rect shows the panel again.
  box->SetActive(false);
  Frame();
  EXPECT_TRUE(Near(BackPixel(w / 2, h / 2).data(), 0, 0, 255));
  EXPECT_TRUE(green(BackPixel(3, 3)));
  box->SetActive(true);
  // Anything else changed: the whole frame.
  back->color = {0.0f, 0.0f, 0.8f, 1.0f};
  Frame();
  EXPECT_TRUE(Near(BackPixel(3, 3).data(), 0, 0, 204));
  // The picture lost (a compared row changed): the whole frame again, mark and all.
  Scribble(2, 2, 4, 4);
  Scribble(0, h / 12, w, 1);
  Frame();
  EXPECT_TRUE(Near(BackPixel(3, 3).data(), 0, 0, 204));
  EXPECT_TRUE(Near(BackPixel(w - 2, h / 12).data(), 0, 0, 204));
  // A window that never keeps its picture: after a few misses every frame is drawn whole.
  std::vector<std::string> lines;
  const int listener = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  for (int i = 0; i < 3; ++i) {
    Scribble(0, h / 12, w, 1);
    Frame();
  }
  Log::RemoveListener(listener);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "The window does not keep its picture from one frame to the next: every frame is drawn whole");
  Scribble(2, 2, 4, 4);
  Frame();
  EXPECT_TRUE(Near(BackPixel(3, 3).data(), 0, 0, 204));
}

#include "engine/render/GlPrograms.h"

namespace {
// The renderer again over the same window, its lights and particles quads whatever the driver
// allows: the pictures of the two ways must match.
void ReinstallWithoutPointSprites(Engine& engine) {
  Renderer::Shutdown();
  GlPrograms::pointSprites = false;
  const bool installed = Renderer::Install(engine);
  GlPrograms::pointSprites = true;
  ASSERT_TRUE(installed);
  Renderer::SetScreenSource(&ScreenDrawCollector::Collect);
}
// Pixels whose colour differs by more than a few levels, and how many the quads lit at all.
std::pair<int, int> Differ(const GlFixture::Picture& points, const GlFixture::Picture& quads) {
  int lit = 0, differ = 0;
  for (size_t i = 0; i + 3 < quads.rgba.size() && i + 3 < points.rgba.size(); i += 4) {
    lit += quads.rgba[i] > 20 || quads.rgba[i + 1] > 20;
    for (int k = 0; k < 3; ++k) differ += std::abs(points.rgba[i + k] - quads.rgba[i + k]) > 3;
  }
  return {lit, differ};
}
}  // namespace

// Where the driver allows, the plain lights are point sprites: one vertex a light instead of a
// quad's four. They must look as the quads do, small and large, whole and dimmed below a pixel.
TEST_F(RendererTest, LightsDrawnAsPointSpritesLookAsTheyDoAsQuads) {
  AddCamera();
  auto f = std::make_shared<StarField>();
  f->width = f->height = 64;
  const float radii[] = {0.2f, 0.6f, 1.0f, 2.5f, 4.0f};
  for (int i = 0; i < 5; ++i) {
    StarField::Star s;
    s.u = 0.1f + 0.2f * static_cast<float>(i);
    s.v = 0.3f + 0.1f * static_cast<float>(i);
    s.radius = radii[i];
    s.color = {1.0f, 0.8f, 0.5f, 1.0f};
    s.brightness = 0.9f;
    f->stars.push_back(s);
  }
  Material m;
  m.unlit = true;
  m.transparent = true;
  m.starField = f;
  AddBackdropQuad(m);
  Frame();
  Picture points = Shot("lights_points");
  ReinstallWithoutPointSprites(eng());
  Picture quads = Shot("lights_quads");
  ASSERT_EQ(points.rgba.size(), quads.rgba.size());
  const auto [lit, differ] = Differ(points, quads);
  EXPECT_GT(lit, 40);
  EXPECT_EQ(differ, 0);
}

// Particles too: a small one, one whose middle is just off the screen's edge (half of it still
// shows), one nearer than any point the driver draws (a quad then), and a blended one over them.
TEST_F(RendererTest, ParticlesDrawnAsPointSpritesLookAsTheyDoAsQuads) {
  AddCamera();
  struct Burst {
    Vector3 at;
    float size;
    Color color;
    bool additive;
  };
  const Burst bursts[] = {{{0.0f, 1.0f, 10.0f}, 1.0f, {1.0f, 0.5f, 0.0f, 1.0f}, true},
                          {{-3.35f, -1.0f, 10.0f}, 2.0f, {0.0f, 1.0f, 0.5f, 1.0f}, true},
                          {{0.5f, -2.0f, 10.0f}, 60.0f, {0.2f, 0.2f, 1.0f, 0.5f}, false},
                          {{0.3f, 0.0f, 10.0f}, 3.0f, {1.0f, 1.0f, 1.0f, 0.7f}, false}};
  for (const Burst& b : bursts) {
    GameObject* go = GameObject::Create("burst");
    go->transform().SetPosition(b.at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startSpeedMin = ps->main.startSpeedMax = 0.0f;
    ps->main.startSizeMin = ps->main.startSizeMax = b.size;
    ps->main.startColorA = ps->main.startColorB = b.color;
    ps->bursts = {{0.0f, 1}};
    ps->sizeAtEnd = 1.0f;
    ps->alphaAtEnd = 1.0f;
    ps->additive = b.additive;
  }
  Frame(2);
  EXPECT_EQ(Renderer::lastCounts().particles, 4);
  Picture points = Shot("particles_points");
  // The one off the edge shows its inner half.
  EXPECT_GT(points.At(1, points.height / 2 - 16)[1], 60);
  ReinstallWithoutPointSprites(eng());
  Picture quads = Shot("particles_quads");
  const auto [lit, differ] = Differ(points, quads);
  EXPECT_GT(lit, 200);
  EXPECT_EQ(differ, 0);
}
