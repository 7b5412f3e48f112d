#include "game/scenes/MenuScenes.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/math/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/assets/ShopVisuals.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/BuyableId.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/UIManagerMainMenu.h"
#include "game/menus/UIManagerSettings.h"
#include "game/shop/BuyablesManager.h"
#include "game/shop/PageSwiper.h"
#include "game/shop/UIManagerBuyables.h"

using namespace engine;

namespace MenuScenes {
namespace {
const Color kPanel{0.10f, 0.10f, 0.22f, 1.0f};
const Color kButton{0.95f, 0.55f, 0.15f, 1.0f};
const Color kLoadbar{0.30f, 0.85f, 0.40f, 1.0f};

void AddCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
}

GameObject* Child(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform());
  RectTransform::Of(*go);
  return go;
}

GameObject* MakeCanvas() {
  GameObject* go = GameObject::Create("Canvas");
  go->AddComponent<Canvas>();
  return go;
}

// Anchored at a point of the parent (a fraction of it), with a size and an offset in canvas units.
RectTransform& Place(GameObject* go, Vector2 anchor, Vector2 size, Vector2 position = Vector2(0.0f)) {
  RectTransform& rt = RectTransform::Of(*go);
  rt.Place(anchor, size, position);
  return rt;
}

Text* AddLabel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
               const std::string& text, float fontSize) {
  GameObject* go = Child(parent, name);
  Place(go, anchor, size, position);
  Text* label = go->AddComponent<Text>();
  label->fontSize = fontSize;
  if (!text.empty()) label->SetText(text);
  return label;
}

// A button with its label on its first child.
Button* AddButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
                  const std::string& text, const std::string& labelName = "Text") {
  GameObject* go = Child(parent, name);
  Place(go, anchor, size, position);
  Image* background = go->AddComponent<Image>();
  background->color = kButton;
  Button* button = go->AddComponent<Button>();
  GameObject* labelObject = Child(go, labelName);
  RectTransform::Of(*labelObject).Stretch();
  Text* label = labelObject->AddComponent<Text>();
  label->fontSize = 56.0f;
  if (!text.empty()) label->SetText(text);
  return button;
}

// The progress bar of a scene load, along the bottom edge; empty until a load starts.
Image* AddLoadbar(GameObject* canvas) {
  GameObject* go = Child(canvas, "loadbar");
  RectTransform& rt = RectTransform::Of(*go);
  rt.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f));
  rt.pivot = Vector2(0.5f, 0.0f);
  rt.sizeDelta = Vector2(0.0f, 24.0f);
  rt.anchoredPosition = Vector2(0.0f);
  Image* bar = go->AddComponent<Image>();
  bar->color = kLoadbar;
  bar->SetFillAmount(0.0f);
  return bar;
}

void AddBackdrop(GameObject* canvas) {
  GameObject* go = Child(canvas, "Background");
  RectTransform::Of(*go).Stretch();
  Image* sky = go->AddComponent<Image>();
  sky->sprite = "ui/backdrop";
}

Slider* AddVolumeSlider(GameObject* parent, const std::string& name, Vector2 position) {
  GameObject* go = Child(parent, name);
  Place(go, Vector2(0.5f, 0.5f), Vector2(760.0f, 80.0f), position);
  go->AddComponent<Image>()->color = Color{0.25f, 0.25f, 0.40f, 1.0f};
  Slider* slider = go->AddComponent<Slider>();
  slider->minValue = -80.0f;
  slider->maxValue = 0.0f;
  GameObject* fill = Child(go, "Fill");
  RectTransform::Of(*fill).Stretch();
  Image* fillImage = fill->AddComponent<Image>();
  fillImage->color = kLoadbar;
  slider->fill = fillImage;
  GameObject* handle = Child(go, "Handle");
  RectTransform& handleRect = RectTransform::Of(*handle);
  handleRect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
  handleRect.sizeDelta = Vector2(48.0f, 24.0f);
  handle->AddComponent<Image>()->color = Color::White();
  slider->handle = &handleRect;
  slider->SetValueWithoutNotify(slider->minValue);
  return slider;
}
}  // namespace

void BuildMainMenu() {
  AddCamera();
  GameObject* canvas = MakeCanvas();
  AddBackdrop(canvas);
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  AddLabel(canvas, "tmpTitle", top, Vector2(1000.0f, 160.0f), Vector2(0.0f, -180.0f), "UFO Cat", 120.0f);
  Text* topScore = AddLabel(canvas, "tmpTopScore", top, Vector2(1000.0f, 90.0f), Vector2(0.0f, -330.0f),
                            "Score - Level - Meteors -", 52.0f);
  Button* easy = AddButton(canvas, "btnEasy", centre, Vector2(640.0f, 150.0f), Vector2(0.0f, 300.0f), "Easy");
  Button* medium = AddButton(canvas, "btnMedium", centre, Vector2(640.0f, 150.0f), Vector2(0.0f, 120.0f), "Medium");
  Button* hard = AddButton(canvas, "btnHard", centre, Vector2(640.0f, 150.0f), Vector2(0.0f, -60.0f), "Hard");
  Button* shop = AddButton(canvas, "btnShop", centre, Vector2(300.0f, 130.0f), Vector2(-170.0f, -260.0f), "Shop");
  Button* settings =
      AddButton(canvas, "btnSettings", centre, Vector2(300.0f, 130.0f), Vector2(170.0f, -260.0f), "Settings");
  // The remove-ads label is the button's own label.
  Button* adsWatched = AddButton(canvas, "btnAdsWatched", centre, Vector2(640.0f, 130.0f), Vector2(0.0f, -460.0f),
                                 "Play without ads", "tmpBtnAdWatched");
  // Empty also after the second advert: a later visit in that launch shows it so.
  Text* adsRemain =
      AddLabel(canvas, "tmpAdsRemain", centre, Vector2(1000.0f, 70.0f), Vector2(0.0f, -570.0f), "", 40.0f);
  Image* loadbar = AddLoadbar(canvas);

  GameObject* uiObject = GameObject::Create("UIManagerMainMenu");
  UIManagerMainMenu* ui = uiObject->AddComponent<UIManagerMainMenu>();
  ui->loadbar = loadbar;
  ui->tmpTopScore = topScore;
  ui->tmpBtnAdWatched = adsWatched->transform().children().front()->gameObject().GetComponent<Text>();
  ui->tmpAdsRemain = adsRemain;
  ui->btnAdsWatched = adsWatched;

  GameObject* managerObject = GameObject::Create("MainMenuManager");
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

namespace {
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

void BuildBuyables() {
  AddCamera();
  GameObject* canvas = MakeCanvas();
  AddBackdrop(canvas);
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  Text* weener = AddLabel(canvas, "weener", top, Vector2(700.0f, 100.0f), Vector2(0.0f, -100.0f), "Weener", 64.0f);

  // The strip of pages fills the middle band; each page is one screen wide.
  GameObject* strip = Child(canvas, "pages");
  RectTransform::Of(*strip).Stretch(Vector2(0.0f, 340.0f), Vector2(0.0f, -340.0f));
  PageSwiper* swiper = strip->AddComponent<PageSwiper>();
  swiper->canvas = canvas->GetComponent<Canvas>();
  swiper->totalPages = static_cast<int>(std::size(kShopPages));

  BuyablesManager* manager = nullptr;
  GameObject* managerObject = GameObject::Create("BuyablesManager");
  std::vector<BuyableShopItem> items;
  int index = 0;
  for (const ShopPage& page : kShopPages) {
    const std::string id = ToString(page.id);
    GameObject* pageObject = Child(strip, "page_" + id);
    RectTransform::Of(*pageObject).Stretch();
    Image* pageImage = pageObject->AddComponent<Image>();
    pageImage->color = kPanel;
    pageImage->raycastTarget = true;  // a drag anywhere on the page turns it
    swiper->slides.emplace_back(pageObject->GetComponent<RectTransform>());

    AddLabel(pageObject, "tmpName_" + id, top, Vector2(900.0f, 100.0f), Vector2(0.0f, -60.0f), page.title, 72.0f);
    // What stands in the model's place until it is owned.
    GameObject* placeHolder = Child(pageObject, "placeholder_" + id);
    Place(placeHolder, centre, Vector2(600.0f, 600.0f), Vector2(0.0f, 80.0f));
    Image* silhouette = placeHolder->AddComponent<Image>();
    silhouette->color = Color{0.22f, 0.22f, 0.38f, 1.0f};
    silhouette->sprite = "placeholder_ufo";
    GameObject* mark = Child(placeHolder, "tmpLocked_" + id);
    RectTransform::Of(*mark).Stretch();
    mark->AddComponent<Text>()->fontSize = 240.0f;
    mark->GetComponent<Text>()->SetText("?");
    // The model's display: the renderer dresses the object named after the model with its 3D ship.
    GameObject* display = Child(pageObject, "display_" + id);
    Place(display, centre, Vector2(600.0f, 600.0f), Vector2(0.0f, 80.0f));
    GameObject* model = Child(display, id);
    RectTransform::Of(*model).Stretch();
    ShopVisuals::AddModel(*model, page.id);
    display->SetActive(false);

    Button* button = AddButton(pageObject, "btnItem_" + id, centre, Vector2(520.0f, 140.0f), Vector2(0.0f, -500.0f),
                               "", "tmpItem_" + id);
    BuyableShopItem item;
    item.BuyableId = page.id;
    item.PlaceHolder = placeHolder;
    item.Buyable = display;
    item.button = button;
    items.push_back(item);

    // One marker a page; the strip shows the first when it starts.
    GameObject* hook = Child(canvas, "choosedHook_" + id);
    Place(hook, Vector2(0.5f, 0.0f), Vector2(32.0f, 32.0f), Vector2(-60.0f + 60.0f * static_cast<float>(index), 290.0f));
    hook->AddComponent<Image>()->color = Color::White();
    hook->SetActive(false);
    swiper->choosedHooks.emplace_back(hook);
    ++index;
  }

  Ref<PageSwiper> pages = swiper;
  Button* prev = AddButton(canvas, "btnPagePrev", Vector2(0.0f, 0.5f), Vector2(120.0f, 200.0f), Vector2(70.0f, 50.0f), "<");
  Button* next = AddButton(canvas, "btnPageNext", Vector2(1.0f, 0.5f), Vector2(120.0f, 200.0f), Vector2(-70.0f, 50.0f), ">");
  prev->AddListener([pages] {
    if (pages) pages->ButtonPress(false);
  });
  next->AddListener([pages] {
    if (pages) pages->ButtonPress(true);
  });
  Button* getWeener =
      AddButton(canvas, "btnGetWeener", top, Vector2(640.0f, 120.0f), Vector2(0.0f, -220.0f), "+250 Weener (ad)");
  Button* back = AddButton(canvas, "btnBack", Vector2(0.0f, 0.0f), Vector2(300.0f, 130.0f), Vector2(180.0f, 130.0f), "Back");
  Image* loadbar = AddLoadbar(canvas);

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

void BuildSettings() {
  AddCamera();
  GameObject* canvas = MakeCanvas();
  AddBackdrop(canvas);
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  AddLabel(canvas, "tmpTitle", top, Vector2(1000.0f, 160.0f), Vector2(0.0f, -180.0f), "Settings", 100.0f);

  AddLabel(canvas, "tmpSfxCaption", centre, Vector2(760.0f, 70.0f), Vector2(-100.0f, 470.0f), "Effects", 52.0f);
  Text* sfxValue = AddLabel(canvas, "tmpSfxValue", centre, Vector2(200.0f, 70.0f), Vector2(330.0f, 470.0f), "", 52.0f);
  Slider* sfx = AddVolumeSlider(canvas, "sliSfxVolume", Vector2(0.0f, 380.0f));
  AddLabel(canvas, "tmpSoundCaption", centre, Vector2(760.0f, 70.0f), Vector2(-100.0f, 230.0f), "Ambience", 52.0f);
  Text* soundValue =
      AddLabel(canvas, "tmpSoundValue", centre, Vector2(200.0f, 70.0f), Vector2(330.0f, 230.0f), "", 52.0f);
  Slider* sound = AddVolumeSlider(canvas, "sliSoundVolume", Vector2(0.0f, 140.0f));

  Button* web = AddButton(canvas, "btnWeb", centre, Vector2(560.0f, 120.0f), Vector2(0.0f, -80.0f), "Our web site");
  Button* terms = AddButton(canvas, "btnTerms", centre, Vector2(560.0f, 120.0f), Vector2(0.0f, -230.0f), "Terms of use");
  Button* tikTok = AddButton(canvas, "btnTikTok", centre, Vector2(270.0f, 120.0f), Vector2(-145.0f, -380.0f), "TikTok");
  Button* facebook =
      AddButton(canvas, "btnFacebook", centre, Vector2(270.0f, 120.0f), Vector2(145.0f, -380.0f), "Facebook");
  Button* back = AddButton(canvas, "btnBack", Vector2(0.0f, 0.0f), Vector2(300.0f, 130.0f), Vector2(180.0f, 130.0f), "Back");
  Image* loadbar = AddLoadbar(canvas);

  GameObject* uiObject = GameObject::Create("UIManagerSettings");
  UIManagerSettings* ui = uiObject->AddComponent<UIManagerSettings>();
  ui->loadbar = loadbar;
  ui->sliSfxVolume = sfx;
  ui->sliSoundVolume = sound;
  ui->tmpSfxValue = sfxValue;
  ui->tmpSoundValue = soundValue;

  GameObject* managerObject = GameObject::Create("SettingsManager");
  Ref<SettingsManager> settings = managerObject->AddComponent<SettingsManager>();
  back->AddListener([settings] {
    if (settings) settings->GoToMainmenu();
  });
  terms->AddListener([settings] {
    if (settings) settings->OnTermsOfUseClicked();
  });
  web->AddListener([settings] {
    if (settings) settings->OnWebClicked();
  });
  tikTok->AddListener([settings] {
    if (settings) settings->OnTikTokClicked();
  });
  facebook->AddListener([settings] {
    if (settings) settings->OnFacebookClicked();
  });
}

}  // namespace MenuScenes
