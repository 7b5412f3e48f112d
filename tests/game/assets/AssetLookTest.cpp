// The game's looks drawn off screen and read back: each thing shows its colours where it
// stands. The checks look for colours by hue and share of an area, not for exact pixels, so a
// change in the lighting or the renderer passes and a broken look does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Camera.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assets/CatVisuals.h"
#include "game/assets/EffectVisuals.h"
#include "game/assets/MeteorVisuals.h"
#include "game/assets/ShipVisuals.h"
#include "game/assets/StarLayer.h"
#include "game/assets/UiLooks.h"
#include "game/assets/WeenerVisuals.h"
#include "game/gameplay/Cat.h"
#include "tests/engine/render/GlFixture.h"

using namespace engine;

namespace {

// A pixel as hue (degrees, 0 to 360), saturation and value (0 to 1).
struct Hsv {
  float h = 0.0f, s = 0.0f, v = 0.0f;
};

Hsv ToHsv(const uint8_t* px) {
  float r = px[0] / 255.0f, g = px[1] / 255.0f, b = px[2] / 255.0f;
  float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  Hsv out;
  out.v = hi;
  out.s = hi > 0.0f ? (hi - lo) / hi : 0.0f;
  if (hi == lo) return out;
  if (hi == r) {
    out.h = 60.0f * std::fmod((g - b) / (hi - lo) + 6.0f, 6.0f);
  } else if (hi == g) {
    out.h = 60.0f * ((b - r) / (hi - lo) + 2.0f);
  } else {
    out.h = 60.0f * ((r - g) / (hi - lo) + 4.0f);
  }
  return out;
}

using Look = std::function<bool(const Hsv&)>;

// A colour of saturated hue between two angles (through 0 when from > to), not too dark.
Look Hue(float from, float to, float minSaturation = 0.45f, float minValue = 0.3f) {
  return [=](const Hsv& c) {
    bool in = from <= to ? c.h >= from && c.h <= to : c.h >= from || c.h <= to;
    return in && c.s >= minSaturation && c.v >= minValue;
  };
}
// The cat's grey fur (and its white belly): light and nearly colourless.
const Look kFur = [](const Hsv& c) { return c.s < 0.3f && c.v > 0.5f; };
const Look kBright = [](const Hsv& c) { return c.v > 0.75f; };
const Look kDark = [](const Hsv& c) { return c.v < 0.2f; };

class AssetLookTest : public GlFixture {
 protected:
  void SetUp() override {
    windowWidth = 540;
    windowHeight = 960;
    GlFixture::SetUp();
  }

  // The screen pixel of a world point, through the main camera.
  static Vector2 Pixel(const Vector3& world) { return Vector2(Camera::main()->WorldToScreenPoint(world)); }

  // The share of the pixels in a rectangle of the screen that have the look.
  static float Share(const Picture& p, const Rect& r, const Look& look) {
    int x0 = std::max(0, static_cast<int>(std::lround(r.xMin())));
    int x1 = std::min(p.width, static_cast<int>(std::lround(r.xMax())));
    int y0 = std::max(0, static_cast<int>(std::lround(r.yMin())));
    int y1 = std::min(p.height, static_cast<int>(std::lround(r.yMax())));
    int in = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        ++all;
        in += look(ToHsv(p.At(x, y)));
      }
    }
    return all > 0 ? static_cast<float>(in) / all : 0.0f;
  }
  // The same for a box in the world, at the depth of its centre, as the main camera sees it.
  static float Share(const Picture& p, const Vector3& centre, const Vector2& halfSize, const Look& look) {
    Vector2 a = Pixel(centre - Vector3(halfSize, 0.0f));
    Vector2 b = Pixel(centre + Vector3(halfSize, 0.0f));
    return Share(p, Rect::FromCorners(a, b), look);
  }

  // The picture, checked to be the whole screen.
  Picture Take(const std::string& name) {
    Picture p = Shot(name);
    EXPECT_EQ(p.width, Screen::width());
    EXPECT_EQ(p.height, Screen::height());
    return p;
  }
};

GameObject& Ui(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos = Vector2(0.0f)) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent.transform());
  RectTransform::Of(*go).Place(anchor, size, pos);
  return *go;
}

}  // namespace

TEST_F(AssetLookTest, EachShipShowsItsHullsColoursWithTheCatInItsDome) {
  Camera& cam = AddCamera();
  cam.backgroundColor = {0.05f, 0.04f, 0.12f, 1.0f};
  BuyableId ids[] = {BuyableId::orange_ship, BuyableId::watermelon_ship, BuyableId::banana_ship};
  const float scale = 1.6f;
  for (int i = 0; i < 3; ++i) {
    GameObject* ship = GameObject::Create("ship");
    ship->transform().SetPosition({0.0f, 8.0f - 8.0f * i, 25.0f});
    ship->transform().SetLocalScale(Vector3(scale));
    ShipVisuals::Add(*ship, ids[i]);
  }
  Frame(2);
  Picture p = Take("ships");
  ASSERT_GT(p.width, 0);

  const Look orange = Hue(15.0f, 38.0f), yellow = Hue(42.0f, 65.0f), green = Hue(75.0f, 160.0f),
             red = Hue(330.0f, 15.0f, 0.35f);
  // Boxes in each ship's own units about its origin: the hull below the rim, the dome above.
  const Vector2 hull(0.0f, -0.1f), hullHalf(1.0f, 0.4f), dome(0.0f, 0.95f), domeHalf(0.25f, 0.1f);
  const struct {
    int ship;
    Vector2 point, half;
    Look look;
    float least, most;
    const char* what;
  } cases[] = {
      {0, hull, hullHalf, orange, 0.7f, 1.0f, "the orange's peel"},
      {0, hull, hullHalf, yellow, 0.0f, 0.1f, "no banana yellow on the orange"},
      {1, {0.0f, 0.33f}, {1.0f, 0.15f}, green, 0.6f, 1.0f, "the watermelon's green rind"},
      {1, {0.0f, -0.3f}, {1.0f, 0.1f}, red, 0.5f, 1.0f, "its red flesh below the rind"},
      {2, {0.0f, 0.05f}, {1.0f, 0.3f}, yellow, 0.5f, 1.0f, "the banana's yellow"},
      {2, {0.0f, 0.05f}, {1.0f, 0.3f}, orange, 0.0f, 0.1f, "no orange on the banana"},
      {0, dome, domeHalf, kFur, 0.3f, 1.0f, "the cat in the orange"},
      {1, dome, domeHalf, kFur, 0.3f, 1.0f, "the cat in the watermelon"},
      {2, dome, domeHalf, kFur, 0.3f, 1.0f, "the cat in the banana"},
  };
  for (const auto& c : cases) {
    Vector3 at = Vector3(0.0f, 8.0f - 8.0f * c.ship, 25.0f) + Vector3(c.point * scale, 0.0f);
    float share = Share(p, at, c.half * scale, c.look);
    EXPECT_GE(share, c.least) << c.what;
    EXPECT_LE(share, c.most) << c.what;
  }
  // Around them, the sky the camera clears to.
  EXPECT_GT(Share(p, Rect{0.0f, 0.0f, 60.0f, 60.0f}, kDark), 0.95f);
  EXPECT_GT(Share(p, Rect{480.0f, 900.0f, 60.0f, 60.0f}, kDark), 0.95f);
}

TEST_F(AssetLookTest, ThePlaySceneShowsItsStarsThingsEffectsAndScreen) {
  UiLooks::Install();
  Camera& cam = AddCamera();
  cam.backgroundColor = {0.03f, 0.02f, 0.09f, 1.0f};
  GameObject* back = GameObject::Create("StarsBack");
  StarLayer::Add(*back, false);
  GameObject* front = GameObject::Create("StarsFront");
  StarLayer::Add(*front, true);
  GameObject* ship = GameObject::Create("ship");
  ship->transform().SetPosition({0.0f, -8.0f, 25.0f});
  ShipVisuals::Add(*ship, BuyableId::orange_ship);
  std::vector<GameObject*> meteors;
  for (int i = 0; i < 5; ++i) {
    GameObject* m = GameObject::Create("meteor");
    m->transform().SetPosition({-6.0f + 3.0f * i, 6.0f - 2.5f * (i % 3), 25.0f});
    m->transform().SetLocalScale(Vector3(0.8f + 0.2f * (i % 3)));
    MeteorVisuals::Add(*m);
    meteors.push_back(m);
  }
  std::vector<GameObject*> weeners;
  for (int i = 0; i < 3; ++i) {
    GameObject* w = GameObject::Create("weener");
    w->transform().SetPosition({-4.0f + 4.0f * i, 0.5f * i, 25.0f});
    WeenerVisuals::Add(*w);
    weeners.push_back(w);
  }
  GameObject* boom = GameObject::Create("boom");
  boom->transform().SetPosition({4.0f, -3.0f, 25.0f});
  EffectVisuals::AddExplosion(*boom);
  GameObject* pick = GameObject::Create("pick");
  pick->transform().SetPosition({-4.0f, -4.0f, 25.0f});
  EffectVisuals::AddPickup(*pick);

  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject& score = Ui(*canvasObject, "Score", {0.5f, 1.0f}, {800.0f, 120.0f}, {0.0f, -120.0f});
  Text* t = score.AddComponent<Text>();
  t->SetText("Score 12345");
  t->fontSize = 80.0f;
  t->bold = true;
  GameObject& bar = Ui(*canvasObject, "Bar", {0.5f, 1.0f}, {700.0f, 50.0f}, {0.0f, -230.0f});
  Image* barBack = bar.AddComponent<Image>();
  barBack->color = {1.0f, 1.0f, 1.0f, 0.25f};
  barBack->sprite = "ui/bar";
  GameObject& fill = Ui(bar, "Fill", {0.5f, 0.5f}, {700.0f, 50.0f});
  Image* fillImage = fill.AddComponent<Image>();
  fillImage->color = {0.3f, 0.9f, 0.5f, 1.0f};
  fillImage->SetFillAmount(0.6f);
  GameObject& button = Ui(*canvasObject, "Button", {0.5f, 0.5f}, {520.0f, 150.0f}, {0.0f, 100.0f});
  Image* bi = button.AddComponent<Image>();
  bi->color = {1.0f, 0.55f, 0.2f, 1.0f};
  button.AddComponent<Button>();
  GameObject& label = Ui(button, "Label", {0.5f, 0.5f}, {520.0f, 150.0f});
  Text* lt = label.AddComponent<Text>();
  lt->SetText("PLAY");
  lt->fontSize = 70.0f;
  lt->bold = true;
  Frame(8);
  Picture p = Take("play");
  ASSERT_GT(p.width, 0);

  const Look white = [](const Hsv& c) { return c.s < 0.2f && c.v > 0.85f; };
  const Look rock = Hue(0.0f, 45.0f, 0.3f, 0.15f), gold = Hue(25.0f, 58.0f), green = Hue(100.0f, 160.0f, 0.4f, 0.5f);
  const Look lit = [](const Hsv& c) { return c.v > 0.5f; };

  // A dark sky below the ship, with stars: a few bright points, not a bright wash.
  const Rect sky{0.0f, 10.0f, static_cast<float>(p.width), 140.0f};
  EXPECT_GT(Share(p, sky, kDark), 0.9f);
  float stars = Share(p, sky, lit) * sky.width * sky.height;
  EXPECT_GE(stars, 15.0f);
  EXPECT_LT(Share(p, sky, lit), 0.02f);

  EXPECT_GT(Share(p, ship->transform().position() + Vector3(0.0f, -0.1f, 0.0f), {1.0f, 0.4f}, Hue(15.0f, 38.0f)), 0.5f)
      << "the orange ship";
  for (int i : {0, 1, 3, 4}) {  // the third lies under the button
    float r = 0.35f * meteors[i]->transform().lossyScale().x;
    EXPECT_GT(Share(p, meteors[i]->transform().position(), {r, r}, rock), 0.6f) << "meteor " << i;
  }
  EXPECT_GT(Share(p, weeners[0]->transform().position(), {0.25f, 0.25f}, gold), 0.4f) << "the weener clear of the button";
  EXPECT_GT(Share(p, boom->transform().position(), {0.8f, 0.8f}, kBright), 0.6f) << "the explosion's flash";
  EXPECT_GT(Share(p, pick->transform().position(), {0.8f, 0.8f}, lit), 0.15f) << "the pick-up's sparkles";

  // The screen's elements where their rectangles say: letters (not a block) in the label, the
  // bar filled to 60 %, the button over the world with its label.
  Rect scoreRect = RectTransform::Of(score).screenRect();
  EXPECT_GT(Share(p, scoreRect, white), 0.04f);
  EXPECT_LT(Share(p, scoreRect, white), 0.5f);
  Rect barRect = RectTransform::Of(bar).screenRect();
  EXPECT_GT(Share(p, Rect{barRect.x, barRect.y, barRect.width * 0.55f, barRect.height}, green), 0.8f);
  EXPECT_LT(Share(p, Rect{barRect.x + barRect.width * 0.65f, barRect.y, barRect.width * 0.35f, barRect.height}, green),
            0.05f);
  Rect buttonRect = RectTransform::Of(button).screenRect();
  EXPECT_GT(Share(p, buttonRect, Hue(15.0f, 38.0f)), 0.6f);
  EXPECT_GT(Share(p, buttonRect, white), 0.02f);
  EXPECT_LT(Share(p, buttonRect, white), 0.3f);
}

TEST_F(AssetLookTest, TheCatsGesturesShow) {
  Camera& cam = AddCamera();
  cam.backgroundColor = {0.08f, 0.07f, 0.16f, 1.0f};
  const char* gestures[] = {"", "CatWave", "CatSquintEyes", "CatEyesToTopLeft", "CatScratchBothArms", "CatHandsTogether"};
  std::vector<Cat*> cats;
  for (int i = 0; i < 6; ++i) {
    GameObject* go = GameObject::Create("cat");
    go->transform().SetPosition({-1.2f + 2.4f * (i % 2), 3.2f - 3.2f * (i / 2), 10.0f});
    Animator* animator = go->AddComponent<Animator>();
    Cat* cat = go->AddComponent<Cat>();
    cat->animator = animator;
    CatVisuals::Add(*go);
    cats.push_back(cat);
  }
  Frame();
  for (int i = 1; i < 6; ++i) cats[i]->animator->Play(gestures[i]);
  Frame(40);
  Picture p = Take("cat_gestures");
  ASSERT_GT(p.width, 0);

  // Boxes about a cat's origin: its head, its eyes, and beside its head where a raised paw is.
  auto share = [&](int cat, Vector2 point, Vector2 half, const Look& look) {
    return Share(p, cats[cat]->transform().position() + Vector3(point, 0.0f), half, look);
  };
  const Look black = [](const Hsv& c) { return c.v < 0.12f; };
  const Vector2 head(0.0f, 0.2f), eyes(0.0f, 0.3f), rightPaw(0.57f, 0.1f), leftPaw(-0.57f, 0.1f);
  const Vector2 pawHalf(0.12f, 0.15f);
  for (int i = 0; i < 6; ++i) EXPECT_GT(share(i, head, {0.3f, 0.2f}, kFur), 0.4f) << "the fur of cat " << i;
  float openEyes = share(0, eyes, {0.3f, 0.15f}, black);
  EXPECT_GT(openEyes, 0.05f) << "the resting cat's big black eyes";
  EXPECT_LT(share(2, eyes, {0.3f, 0.15f}, black), openEyes / 4.0f) << "squinting";
  const float restRight = share(0, rightPaw, pawHalf, kFur), restLeft = share(0, leftPaw, pawHalf, kFur);
  EXPECT_GT(share(1, rightPaw, pawHalf, kFur), restRight + 0.08f) << "waving";
  EXPECT_GT(share(4, rightPaw, pawHalf, kFur), restRight + 0.08f) << "scratching with both arms";
  EXPECT_GT(share(4, leftPaw, pawHalf, kFur), restLeft + 0.08f) << "scratching with both arms";
}
