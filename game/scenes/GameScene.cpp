#include "game/scenes/GameScene.h"

#include <string>

#include "engine/math/Camera.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/C.h"
#include "game/gameplay/FollowUV.h"
#include "game/assets/StarLayer.h"
#include "game/gameplay/MeteorPassedTrigger.h"
#include "game/gameplay/PauseKeys.h"
#include "game/gameplay/PlayManager.h"
#include "game/gameplay/Spawnable.h"
#include "game/gameplay/UIManagerPlay.h"
#include "game/scenes/GameTemplates.h"

using namespace engine;

namespace GameScene {
namespace {
GameObject* Child(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform().SetParent(&parent->transform());
  return go;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text) {
  Text* t = Child(parent, name)->AddComponent<Text>();
  t->SetText(text);
  return t;
}

Button* ButtonFor(GameObject* parent, const std::string& name, Ref<PlayManager> pm, void (PlayManager::*op)()) {
  Button* b = Child(parent, name)->AddComponent<Button>();
  b->AddListener([pm, op] {
    if (PlayManager* p = pm.get()) (p->*op)();
  });
  return b;
}

Animator* Panel(GameObject* parent, const std::string& name) {
  Animator* a = Child(parent, name)->AddComponent<Animator>();
  a->AddState("OpenGameOverScreen", 0.5f);
  a->AddState("CloseGameOverScreen", 0.5f);
  return a;
}

GameObject* StarLayer(const std::string& name, float depth, float scale) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(Vector3(0.0f, 0.0f, depth));
  go->transform().SetLocalScale(Vector3(scale, scale * 1.8f, 1.0f));
  go->AddComponent<FollowUV>();
  ::StarLayer::Add(*go, name == "StarsFront");
  return go;
}

PathCreator* Path(const std::string& name, const std::string& tag, const std::vector<Vector3>& anchors) {
  GameObject* go = GameObject::Create(name);
  go->SetTag(tag);
  PathCreator* path = go->AddComponent<PathCreator>();
  path->SetBezierPath(BezierPath::ThroughAnchors(anchors));
  return path;
}
}  // namespace

void Build() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();  // at the origin, looking along +z at the play plane

  GameObject* starsBack = StarLayer("StarsBack", 90.0f, 120.0f);
  GameObject* starsFront = StarLayer("StarsFront", 60.0f, 80.0f);

  // From below the view up to the ship's rest at (0, 1.5, 25), inside the countdown.
  Path("FlyInPath", C::TAG_FLY_IN_PATH,
       {Vector3(-3.0f, -17.0f, 25.0f), Vector3(2.5f, -9.0f, 25.0f), Vector3(-1.0f, -3.0f, 25.0f),
        Vector3(0.0f, 1.5f, 25.0f)});
  // The flight off after a hit: its first anchor is moved to the ship when it starts.
  Path("GameOverPath", C::TAG_GO_PATH,
       {Vector3(0.0f, 0.0f, 13.0f), Vector3(3.0f, 3.5f, 8.0f), Vector3(0.0f, 6.3f, 3.7f)});

  // Across the view below the ship's lowest reach (9 - 14.4 = -5.4, less its half height).
  GameObject* passed = GameObject::Create("MeteorPassedTrigger");
  passed->transform().SetPosition(Vector3(0.0f, -10.0f, 25.0f));
  BoxCollider* volume = passed->AddComponent<BoxCollider>();
  volume->size = Vector3(40.0f, 1.0f, 10.0f);
  volume->SetTrigger(true);
  passed->AddComponent<MeteorPassedTrigger>();

  // The manager before the ship, so its scene start runs first.
  GameObject* managerObject = GameObject::Create("PlayManager");
  PlayManager* pm = managerObject->AddComponent<PlayManager>();
  managerObject->AddComponent<PauseKeys>();
  pm->ufoRotationSpeed = 1.0f;
  pm->secondsToWaitUnitlShipRotates = 1.0f;
  pm->SetWeenerSpawnTimeRange(6);
  pm->weenerGravityMin = 0.4f;
  pm->weenerGravityMax = 4.0f;
  pm->scoreScale = 1.0f;
  pm->startSpeedScale = 0.01f;
  pm->starsBack = starsBack;
  pm->starsFront = starsFront;
  pm->meteorDummy = GameTemplates::Meteor().GetComponent<Spawnable>();
  pm->rewardText = &GameTemplates::RewardTextTemplate();
  pm->ObjectsToSpawn = {GameTemplates::Meteor().GetComponent<Spawnable>(),
                        GameTemplates::Weener().GetComponent<Spawnable>()};

  // The scene's own ship: flown by the debug build and when the chosen model cannot be made.
  GameObject* ship = GameTemplates::OrangeShip().Instantiate();
  pm->ufo = ship;
  starsBack->GetComponent<FollowUV>()->SetupUfo(ship);
  starsFront->GetComponent<FollowUV>()->SetupUfo(ship);

  GameObject* uiObject = GameObject::Create("UIManagerPlay");
  UIManagerPlay* ui = uiObject->AddComponent<UIManagerPlay>();
  Ref<PlayManager> manager(pm);

  GameObject* playScreen = Child(uiObject, "PlayScreen");
  ui->tmpLevelText = Label(playScreen, "tmpLevelText", "Level 1");
  ui->tmpScore = Label(playScreen, "tmpScore", "Score 0");
  ui->tmpLevel = Label(playScreen, "tmpLevel", "Level 1");
  ui->tmpMeteorsPassed = Label(playScreen, "tmpMeteorsPassed", "Meteors 0");
  ui->tmpWeeners = Label(playScreen, "tmpWeeners", "Weeners 0");
  Text* countDown = Label(playScreen, "tmpCountDown", "3");
  countDown->gameObject().SetActive(false);
  ui->tmpCountDown = countDown;
  ui->btnAdx2 = ButtonFor(playScreen, "btnAdx2", manager, &PlayManager::ScoreX2);
  ButtonFor(playScreen, "btnPause", manager, &PlayManager::OpenMenu);

  Animator* gameOverScreen = Panel(uiObject, "GameOverScreen");
  GameObject* gameOver = &gameOverScreen->gameObject();
  ui->anmGameOverScreen = gameOverScreen;
  ui->tmpGameOverScreenScore = Label(gameOver, "tmpGameOverScreenScore", "Score 0");
  Image* load = Child(gameOver, "imgLoad")->AddComponent<Image>();
  load->SetFillAmount(0.0f);
  ui->imgLoad = load;
  ButtonFor(gameOver, "btnRestart", manager, &PlayManager::RestartGame);
  ButtonFor(gameOver, "btnMainMenu", manager, &PlayManager::MainMenu);

  Animator* menuScreen = Panel(uiObject, "MenuScreen");
  GameObject* menu = &menuScreen->gameObject();
  ui->anmMenuScreen = menuScreen;
  ui->tmpCurrentScore = Label(menu, "tmpCurrentScore", "Score 0");
  ButtonFor(menu, "btnResume", manager, &PlayManager::ResumeGame);
  ButtonFor(menu, "btnRestartFromMenu", manager, &PlayManager::RestartGameFromMenu);
  ButtonFor(menu, "btnMainMenuFromPause", manager, &PlayManager::MainMenu);
}

}  // namespace GameScene
