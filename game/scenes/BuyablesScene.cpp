#include "game/scenes/BuyablesScene.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assets/ShopVisuals.h"
#include "game/core/BuyableId.h"
#include "game/gameplay/Cat.h"
#include "game/scenes/UiKit.h"
#include "game/shop/BuyablesManager.h"
#include "game/shop/PageControls.h"
#include "game/shop/PageSwiper.h"
#include "game/shop/UIManagerBuyables.h"

using namespace engine;
using namespace UiKit;

namespace BuyablesScene {
namespace {
const Color kPanel{0.10f, 0.10f, 0.22f, 1.0f};
const Color kPageDot{1.0f, 1.0f, 1.0f, 0.3f};

struct ShopPage {
  BuyableId id;
  const char* title;
};
const ShopPage kShopPages[] = {
    {BuyableId::orange_ship, "Orange Ship"},
    {BuyableId::watermelon_ship, "Watermelon Ship"},
    {BuyableId::banana_ship, "Banana Ship"},
};
}  // namespace

void Build() {
  MenuScreen screen = MakeMenuScreen();
  GameObject* canvas = screen.canvas;
  GameObject* area = screen.area;
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  const Vector2 bottom(0.5f, 0.0f);
  Text* weener = Label(area, "weener", top, Vector2(700.0f, 100.0f), Vector2(0.0f, -90.0f), "Weener", 64.0f);
  Button* getWeener = AddButton(area, "btnGetWeener", top, Vector2(640.0f, kButtonHeight), Vector2(0.0f, -220.0f),
                                "+250 Weener (ad)", kMenuButton);

  // The strip of pages fills the middle band, between the balance above and the page markers and
  // the back button below; each page is one screen wide.
  const Vector2 stripMin(0.0f, 260.0f), stripMax(0.0f, -400.0f);
  GameObject* strip = Child(area, "pages");
  RectTransform::Of(*strip).Stretch(stripMin, stripMax);
  PageSwiper* swiper = strip->AddComponent<PageSwiper>();
  swiper->canvas = canvas->GetComponent<Canvas>();
  swiper->totalPages = static_cast<int>(std::size(kShopPages));

  BuyablesManager* manager = nullptr;
  GameObject* managerObject = GameObject::Create("BuyablesManager");
  std::vector<BuyableShopItem> items;
  const float dotStep = 64.0f;
  const float firstDot = -0.5f * dotStep * static_cast<float>(std::size(kShopPages) - 1);
  int index = 0;
  for (const ShopPage& page : kShopPages) {
    const std::string id = ToString(page.id);
    GameObject* pageObject = Stretched(strip, "page_" + id);
    Face(pageObject, "", kPanel)->raycastTarget = true;  // a drag anywhere on the page turns it
    swiper->slides.emplace_back(pageObject->GetComponent<RectTransform>());

    Label(pageObject, "tmpName_" + id, top, Vector2(900.0f, 100.0f), Vector2(0.0f, -60.0f), page.title, 72.0f);
    // What stands in the model's place until it is owned.
    GameObject* placeHolder = Element(pageObject, "placeholder_" + id, centre, Vector2(600.0f, 600.0f), Vector2(0.0f, 40.0f));
    Face(placeHolder, "placeholder_ufo", Color{0.22f, 0.22f, 0.38f, 1.0f});
    AddText(Stretched(placeHolder, "tmpLocked_" + id), "?", 240.0f);
    // The model's display: the renderer dresses the object named after the model with its 3D ship.
    GameObject* display = Element(pageObject, "display_" + id, centre, Vector2(600.0f, 600.0f), Vector2(0.0f, 40.0f));
    GameObject* model = Stretched(display, id);
    GameObject& cat = ShopVisuals::AddModel(*model, page.id);
    cat.AddComponent<Cat>()->animator = cat.GetComponent<Animator>();
    display->SetActive(false);

    // Wide enough for its longest label, "not enough weener", on one line.
    Button* button = AddButton(pageObject, "btnItem_" + id, bottom, Vector2(640.0f, kButtonHeight),
                               Vector2(0.0f, 80.0f), "", kMenuButton, 56.0f, "tmpItem_" + id);
    BuyableShopItem item;
    item.BuyableId = page.id;
    item.PlaceHolder = placeHolder;
    item.Buyable = display;
    item.button = button;
    items.push_back(item);

    // One dot a page, and over it the page's marker, lit while the page is on show.
    Vector2 dotAt(firstDot + dotStep * static_cast<float>(index), 205.0f);
    Face(Element(area, "pageDot_" + id, bottom, Vector2(30.0f, 30.0f), dotAt), "ui/round", kPageDot);
    GameObject* hook = Element(area, "choosedHook_" + id, bottom, Vector2(30.0f, 30.0f), dotAt);
    Face(hook, "ui/round", Color::White());
    hook->SetActive(false);
    swiper->choosedHooks.emplace_back(hook);
    ++index;
  }

  // The arrows stand over the strip's band but do not move with it.
  Ref<PageSwiper> pages = swiper;
  GameObject* arrows = Child(area, "pageArrows");
  RectTransform::Of(*arrows).Stretch(stripMin, stripMax);
  Button* prev = AddButton(arrows, "btnPagePrev", Vector2(0.0f, 0.5f), Vector2(120.0f, 200.0f), Vector2(30.0f, 40.0f),
                           "<", kMenuButton);
  Button* next = AddButton(arrows, "btnPageNext", Vector2(1.0f, 0.5f), Vector2(120.0f, 200.0f), Vector2(-30.0f, 40.0f),
                           ">", kMenuButton);
  prev->AddListener([pages] {
    if (pages) pages->ButtonPress(false);
  });
  next->AddListener([pages] {
    if (pages) pages->ButtonPress(true);
  });
  PageControls* controls = strip->AddComponent<PageControls>();
  controls->swiper = swiper;
  controls->previous = &prev->gameObject();
  controls->next = &next->gameObject();
  prev->gameObject().SetActive(false);  // the strip opens on its first page
  Button* back = BackButton(area);
  Image* loadbar = Loadbar(area, "loadbar");

  GameObject* uiObject = GameObject::Create("UIManagerBuyables");
  UIManagerBuyables* ui = uiObject->AddComponent<UIManagerBuyables>();
  ui->weener = weener;
  ui->loadbar = loadbar;
  ui->btnGetWeener = getWeener;

  manager = managerObject->AddComponent<BuyablesManager>();
  manager->weenerAdAmount = 10;
  manager->buyableShopItem = items;
  Ref<BuyablesManager> shop = manager;
  getWeener->AddListener([shop] {
    if (shop) shop->GetWeeners();
  });
  back->AddListener([shop] {
    if (shop) shop->BackToMainMenu();
  });
}

}  // namespace BuyablesScene
