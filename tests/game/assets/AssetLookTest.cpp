#include <gtest/gtest.h>

#include "engine/runtime/Transform.h"
#include "game/assets/ShipVisuals.h"
#include "tests/engine/render/GlFixture.h"

using namespace engine;

namespace {

class AssetLookTest : public GlFixture {
 protected:
  void SetUp() override {
    windowWidth = 540;
    windowHeight = 960;
    GlFixture::SetUp();
  }
};

TEST_F(AssetLookTest, ThreeShipsWithTheirCats) {
  Camera& cam = AddCamera();
  cam.backgroundColor = {0.05f, 0.04f, 0.12f, 1.0f};
  BuyableId ids[] = {BuyableId::orange_ship, BuyableId::watermelon_ship, BuyableId::banana_ship};
  for (int i = 0; i < 3; ++i) {
    GameObject* ship = GameObject::Create("ship");
    ship->transform().SetPosition({0.0f, 8.0f - 8.0f * i, 25.0f});
    ship->transform().SetLocalScale(Vector3(1.6f));
    ShipVisuals::Add(*ship, ids[i]);
  }
  Frame(2);
  Picture p = Shot("ships");
  ASSERT_GT(p.width, 0);
}

}  // namespace

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assets/EffectVisuals.h"
#include "game/assets/MeteorVisuals.h"
#include "game/assets/StarLayer.h"
#include "game/assets/UiLooks.h"
#include "game/assets/WeenerVisuals.h"

namespace {

GameObject& Ui(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos = Vector2(0.0f)) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent.transform());
  RectTransform::Of(*go).Place(anchor, size, pos);
  return *go;
}

TEST_F(AssetLookTest, PlaySceneWithEverything) {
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
  for (int i = 0; i < 5; ++i) {
    GameObject* m = GameObject::Create("meteor");
    m->transform().SetPosition({-6.0f + 3.0f * i, 6.0f - 2.5f * (i % 3), 25.0f});
    m->transform().SetLocalScale(Vector3(0.8f + 0.2f * (i % 3)));
    MeteorVisuals::Add(*m);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* w = GameObject::Create("weener");
    w->transform().SetPosition({-4.0f + 4.0f * i, 0.5f * i, 25.0f});
    WeenerVisuals::Add(*w);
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
  Picture p = Shot("play");
  ASSERT_GT(p.width, 0);
}

}  // namespace

#include "game/assets/CatVisuals.h"
#include "game/gameplay/Cat.h"

namespace {

TEST_F(AssetLookTest, CatGesturesSeenUpClose) {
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
  Picture p = Shot("cat_gestures");
  ASSERT_GT(p.width, 0);
}

}  // namespace
