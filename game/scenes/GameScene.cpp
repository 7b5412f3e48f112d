#include "game/scenes/GameScene.h"

#include <string>

#include "engine/path/PathCreator.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
#include "game/scenes/HideUnderPanels.h"
#include "game/scenes/ScreenPanel.h"
#include "game/scenes/UiKit.h"

using namespace engine;
using namespace UiKit;

namespace GameScene {
namespace {
const Color kOrange{0.95f, 0.55f, 0.15f, 1.0f};
const Color kBlue{0.30f, 0.46f, 0.88f, 1.0f};
const Color kGold{1.0f, 0.84f, 0.35f, 1.0f};
const Color kSky{0.70f, 0.84f, 1.0f, 1.0f};
// Dark glass: the stars show through, the letters stay readable.
const Color kGlass{0.04f, 0.05f, 0.16f, 0.62f};
const Color kPanelFace{0.12f, 0.13f, 0.32f, 0.97f};
const Color kDim{0.0f, 0.0f, 0.03f, 0.55f};
// The row of labels along the top: its top edge's distance from the screen's, and its height
// (the letters' own, at the labels' sizes).
constexpr float kBarTop = 10.0f;
constexpr float kBarHeight = 54.0f;

// A button of the play screen, calling one operation of the play manager.
Button* ButtonFor(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
                  const std::string& text, const Color& color, Ref<PlayManager> pm, void (PlayManager::*op)(),
                  float fontSize = 56.0f) {
  Button* b = AddButton(parent, name, anchor, size, position, text, {"ui/button", color, Color::White(), true}, fontSize);
  b->AddListener([pm, op] {
    if (PlayManager* p = pm.get()) (p->*op)();
  });
  return b;
}

// A full-screen panel over a dimmed view: the body is a framed card in the middle that the
// panel's states slide; the dim catches the pointer, so the play screen takes no clicks beneath.
ScreenPanel* Panel(GameObject* canvas, const std::string& name, Vector2 bodySize, GameObject*& body) {
  GameObject* root = Stretched(canvas, name);
  root->AddComponent<CanvasGroup>();
  Face(Stretched(root, "Dim"), "", kDim)->raycastTarget = true;
  body = Element(root, ScreenPanel::kBody, Vector2(0.5f), bodySize);
  Face(body, "ui/panel", kPanelFace)->raycastTarget = true;
  return root->AddComponent<ScreenPanel>();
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

// Portrait, 1080 x 1920 canvas units: a row of labels along the top edge, the x2 and pause
// buttons in the bottom corners, the countdown above the ship's resting place, and the two panels
// over everything, closed.
void BuildScreens(UIManagerPlay& ui, Ref<PlayManager> manager) {
  GameObject* canvas = MakeCanvas();
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  const Vector2 bottom(0.5f, 0.0f);
  const Vector2 left(0.0f, 0.5f);
  const Vector2 right(1.0f, 0.5f);

  // ------ Play Screen ------
  GameObject* playScreen = Stretched(canvas, "PlayScreen");
  // The ship's highest reach comes up under the top edge: the bar is one thin row of letters with
  // nothing behind them. Each label has a third of the row, wide enough for the longest text the
  // game can give it (Score 9999999, Level 999, Weeners 999999).
  GameObject* bar = Child(playScreen, "Hud");
  RectTransform& barRect = RectTransform::Of(*bar);
  barRect.SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
  barRect.pivot = Vector2(0.5f, 1.0f);
  barRect.sizeDelta = Vector2(0.0f, kBarHeight);
  barRect.anchoredPosition = Vector2(0.0f, -kBarTop);
  ui.tmpScore = Label(bar, "tmpScore", left, Vector2(395.0f, kBarHeight), Vector2(28.0f, 0.0f), "Score 0",
                      45.0f, Color::White(), TextAlign::Left, true);
  ui.tmpLevelText = Label(bar, "tmpLevelText", centre, Vector2(210.0f, kBarHeight), Vector2(0.0f), "Level 1", 42.0f,
                          kSky, TextAlign::Center);
  ui.tmpWeeners = Label(bar, "tmpWeeners", right, Vector2(395.0f, kBarHeight), Vector2(-28.0f, 0.0f),
                        "Weeners 0", 42.0f, kGold, TextAlign::Right);
  // The bottom band is never reached by the ship (its lowest reach is 9 units above the edge);
  // the buttons stand above the banner's strip, which the pause menu and the game-over screen
  // bring.
  GameObject* corners = SafeArea(playScreen);
  ui.btnAdx2 = ButtonFor(corners, "btnAdx2", Vector2(0.0f, 0.0f), Vector2(230.0f, 160.0f), Vector2(40.0f, 40.0f),
                         "Score\nx2", kOrange, manager, &PlayManager::ScoreX2, 50.0f);
  ButtonFor(corners, "btnPause", Vector2(1.0f, 0.0f), Vector2(160.0f, 160.0f), Vector2(-40.0f, 40.0f), "II", kBlue,
            manager, &PlayManager::OpenMenu, 72.0f);

  // The big number on a dark disc; the countdown shows and hides the object, disc and all.
  GameObject* count = Element(playScreen, "tmpCountDown", centre, Vector2(380.0f, 380.0f), Vector2(0.0f, 480.0f));
  Face(count, "ui/round", kGlass);
  ui.tmpCountDown = AddText(count, "3", 260.0f, kGold, TextAlign::Center, true);
  count->SetActive(false);

  // ------ Gameover Screen ------
  GameObject* card = nullptr;
  ScreenPanel* gameOver = Panel(canvas, "GameOverScreen", Vector2(860.0f, 1180.0f), card);
  Label(card, "GameOverTitle", top, Vector2(800.0f, 140.0f), Vector2(0.0f, -60.0f), "Game Over", 110.0f, kOrange,
        TextAlign::Center, true);
  ui.tmpGameOverScreenScore = Label(card, "tmpGameOverScreenScore", top, Vector2(800.0f, 110.0f),
                                    Vector2(0.0f, -230.0f), "Score 0", 84.0f, Color::White(), TextAlign::Center, true);
  ui.tmpLevel = Label(card, "tmpLevel", top, Vector2(800.0f, 80.0f), Vector2(0.0f, -360.0f), "Level 1", 58.0f, kSky);
  ui.tmpMeteorsPassed =
      Label(card, "tmpMeteorsPassed", top, Vector2(800.0f, 80.0f), Vector2(0.0f, -450.0f), "Meteors 0", 58.0f, kSky);
  ButtonFor(card, "btnRestart", bottom, Vector2(620.0f, 160.0f), Vector2(0.0f, 330.0f), "Play again", kOrange,
            manager, &PlayManager::RestartGame, 64.0f);
  ButtonFor(card, "btnMainMenu", bottom, Vector2(620.0f, 150.0f), Vector2(0.0f, 130.0f), "Main menu", kBlue, manager,
            &PlayManager::MainMenu);
  gameOver->Setup("OpenGameOverScreen", "CloseGameOverScreen");
  ui.anmGameOverScreen = gameOver;

  // ------ Menu Screen ------
  ScreenPanel* menu = Panel(canvas, "MenuScreen", Vector2(860.0f, 1060.0f), card);
  Label(card, "MenuTitle", top, Vector2(800.0f, 140.0f), Vector2(0.0f, -60.0f), "Paused", 110.0f, kSky,
        TextAlign::Center, true);
  ui.tmpCurrentScore = Label(card, "tmpCurrentScore", top, Vector2(800.0f, 100.0f), Vector2(0.0f, -220.0f),
                             "Score 0", 76.0f, Color::White(), TextAlign::Center, true);
  ButtonFor(card, "btnResume", bottom, Vector2(620.0f, 160.0f), Vector2(0.0f, 470.0f), "Resume", kOrange, manager,
            &PlayManager::ResumeGame, 64.0f);
  ButtonFor(card, "btnRestartFromMenu", bottom, Vector2(620.0f, 150.0f), Vector2(0.0f, 290.0f), "Restart", kBlue,
            manager, &PlayManager::RestartGameFromMenu);
  ButtonFor(card, "btnMainMenuFromPause", bottom, Vector2(620.0f, 150.0f), Vector2(0.0f, 110.0f), "Main menu", kBlue,
            manager, &PlayManager::MainMenu);
  menu->Setup("OpenGameOverScreen", "CloseGameOverScreen");
  ui.anmMenuScreen = menu;

  // The countdown of a new game waits for the game-over screen to have faded away.
  count->AddComponent<HideUnderPanels>()->panels = {gameOver, menu};

  // The progress of the load of the main menu, along the bottom edge over everything, so it
  // shows from the pause menu too; empty until a load starts.
  ui.imgLoad = Loadbar(canvas, "imgLoad");
}
}  // namespace

void Build() {
  MainCamera();  // looking at the play plane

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
  BuildScreens(*ui, Ref<PlayManager>(pm));
}

}  // namespace GameScene
