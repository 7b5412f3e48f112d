/*
 * Lays out the main menu in code and wires it up in three steps. The labels, buttons and progress
 * bar are made first under the area that MakeMenuScreen returns. UIManagerMainMenu is then handed
 * the widgets it works with, and last comes MainMenuManager, which the six buttons call through
 * their listeners.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/UIManagerMainMenu.h"
#include "game/scenes/UiKit.h"

using namespace engine;
using namespace UiKit;

namespace MainMenuScene {

void Build() {
  GameObject* area = MakeMenuScreen().area;
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  const Vector2 wide(640.0f, kButtonHeight);
  const Vector2 half(300.0f, kButtonHeight);
  Label(area, "tmpTitle", top, Vector2(1000.0f, 160.0f), Vector2(0.0f, -180.0f), "UFO Cat", 120.0f);
  Text* topScore = Label(area, "tmpTopScore", top, Vector2(1000.0f, 90.0f), Vector2(0.0f, -330.0f),
                         "Score - Level - Meteors -", 52.0f);
  // The rows step down by 180 units, 300, 120 and -60; a row slipped in between means moving
  // everything below it.
  Button* easy = AddButton(area, "btnEasy", centre, wide, Vector2(0.0f, 300.0f), "Easy", kMenuButton);
  Button* medium = AddButton(area, "btnMedium", centre, wide, Vector2(0.0f, 120.0f), "Medium", kMenuButton);
  Button* hard = AddButton(area, "btnHard", centre, wide, Vector2(0.0f, -60.0f), "Hard", kMenuButton);
  // Two buttons 300 wide centred at -170 and 170 cover -320 to 320, the edges of the 640-wide
  // rows, with a gap of 40 between them.
  Button* shop = AddButton(area, "btnShop", centre, half, Vector2(-170.0f, -260.0f), "Shop", kMenuButton);
  Button* settings = AddButton(area, "btnSettings", centre, half, Vector2(170.0f, -260.0f), "Settings", kMenuButton);
  // The remove-ads label is the button's own label.
  Button* adsWatched = AddButton(area, "btnAdsWatched", centre, wide, Vector2(0.0f, -450.0f), "Play without ads",
                                 kMenuButton, 56.0f, "tmpBtnAdWatched");
  // Empty also after the second advert: a later visit in that launch shows it so.
  Text* adsRemain = Label(area, "tmpAdsRemain", centre, Vector2(1000.0f, 70.0f), Vector2(0.0f, -575.0f), "", 40.0f);
  Image* loadbar = Loadbar(area, "loadbar");

  GameObject* uiObject = GameObject::Create("UIManagerMainMenu");
  UIManagerMainMenu* ui = uiObject->AddComponent<UIManagerMainMenu>();
  ui->loadbar = loadbar;
  ui->tmpTopScore = topScore;
  ui->tmpBtnAdWatched = LabelOf(*adsWatched);
  ui->tmpAdsRemain = adsRemain;
  ui->btnAdsWatched = adsWatched;

  GameObject* managerObject = GameObject::Create("MainMenuManager");
  // Held as a Ref that each listener copies and tests before calling, since a click may come when
  // the manager is gone. The numbers passed to LoadGameScene follow the rows: 0 easy, 1 medium, 2
  // hard.
  Ref<MainMenuManager> menu = managerObject->AddComponent<MainMenuManager>();
  easy->AddListener([menu] {
    if (menu) menu->LoadGameScene(0);
  });
  medium->AddListener([menu] {
    if (menu) menu->LoadGameScene(1);
  });
  hard->AddListener([menu] {
    if (menu) menu->LoadGameScene(2);
  });
  shop->AddListener([menu] {
    if (menu) menu->LoadBuyablesScene();
  });
  settings->AddListener([menu] {
    if (menu) menu->LoadSettingsScene();
  });
  adsWatched->AddListener([menu] {
    if (menu) menu->RemoveAds();
  });
}

}  // namespace MainMenuScene
