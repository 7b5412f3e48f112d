/*
 * Builds the main menu, shop and settings screens out of game objects, with small local helpers
 * for labels, buttons, sliders and the progress bar. Each builder works in the same order: camera,
 * canvas, backdrop, safe area, widgets, then a UI manager that is handed pointers to the widgets,
 * and last the manager that acts on clicks. Button listeners hold that last manager as a Ref and
 * test it before the call. The shop's pages come from one table, so its strip, dots, markers and
 * shop items stay in the same order.
 */
#include "game/scenes/MenuScenes.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/math/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/BannerSafeArea.h"
#include "game/assets/ShopVisuals.h"
#include "game/core/BuyableId.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/UIManagerMainMenu.h"
#include "game/menus/UIManagerSettings.h"
#include "game/shop/BuyablesManager.h"
#include "game/shop/PageControls.h"
#include "game/shop/PageSwiper.h"
#include "game/shop/UIManagerBuyables.h"

using namespace engine;

namespace MenuScenes {
namespace {
const Color kPanel{0.10f, 0.10f, 0.22f, 1.0f};
const Color kButton{0.95f, 0.55f, 0.15f, 1.0f};
// Shared by the progress bar and the filled part of the volume sliders, so a change here recolours
// both.
const Color kLoadbar{0.30f, 0.85f, 0.40f, 1.0f};
const Color kPageDot{1.0f, 1.0f, 1.0f, 0.3f};
// Every button is at least this tall: 48 CSS pixels on a phone 360 pixels wide.
constexpr float kButtonHeight = 150.0f;

void AddCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
}

// Parents the new object first and then calls RectTransform::Of for its effect, dropping the
// result. The helpers below build on this: BuildBuyables, for one, later fetches a page's
// RectTransform with GetComponent.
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
  // Empty text is not set at all, so a label made with "" keeps whatever a new Text starts with.
  // The volume values and the remaining-adverts line are made this way and handed to their UI
  // managers.
  if (!text.empty()) label->SetText(text);
  return label;
}

// A button with its label on its first child.
Button* AddButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
                  const std::string& text, const std::string& labelName = "Text", float fontSize = 56.0f) {
  GameObject* go = Child(parent, name);
  Place(go, anchor, size, position);
  Image* background = go->AddComponent<Image>();
  background->color = kButton;
  Button* button = go->AddComponent<Button>();
  // The label has to be the first child made under the button: BuildMainMenu finds it again
  // through children().front(). A child added before it, such as an icon, would be taken for the
  // label there.
  GameObject* labelObject = Child(go, labelName);
  RectTransform::Of(*labelObject).Stretch();
  Text* label = labelObject->AddComponent<Text>();
  label->fontSize = fontSize;
  if (!text.empty()) label->SetText(text);
  return button;
}

// The progress bar of a scene load, along the bottom edge; empty until a load starts.
Image* AddLoadbar(GameObject* parent) {
  GameObject* go = Child(parent, "loadbar");
  RectTransform& rt = RectTransform::Of(*go);
  // Anchored to both bottom corners, so the width follows the parent and the zero in sizeDelta
  // adds nothing to it. With the pivot on the bottom edge, the 24 units of height rise from that
  // edge instead of straddling it.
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
  // Stretched over the canvas itself, not the safe area, so the picture also lies behind the
  // banner's strip. The builders call this before AddSafeArea, which makes the backdrop the
  // earlier sibling.
  RectTransform::Of(*go).Stretch();
  Image* sky = go->AddComponent<Image>();
  sky->sprite = "ui/backdrop";
}

// Everything of a menu screen but its backdrop: clear of the banner's strip at the bottom.
GameObject* AddSafeArea(GameObject* canvas) {
  GameObject* go = Child(canvas, "SafeArea");
  go->AddComponent<BannerSafeArea>();
  return go;
}

// The slider's own rect is where a finger takes it, a button's height; the track runs along its
// middle, and the handle travels a track inset by half its width, so it never overhangs the ends.
Slider* AddVolumeSlider(GameObject* parent, const std::string& name, Vector2 position) {
  constexpr float kWidth = 760.0f, kTrack = 80.0f, kHandleWidth = 48.0f, kHandleHeight = 104.0f;
  GameObject* go = Child(parent, name);
  Place(go, Vector2(0.5f, 0.5f), Vector2(kWidth, kButtonHeight), position);
  Slider* slider = go->AddComponent<Slider>();
  slider->minValue = -80.0f;
  slider->maxValue = 0.0f;
  // Makes a strip across the slider at half its height. The anchors span the full width and the
  // negative sizeDelta takes the inset off both ends: an inset of 24 on a slider 760 wide leaves
  // 712, while 0 leaves all 760.
  auto band = [&](const std::string& partName, float height, float inset) {
    GameObject* part = Child(go, partName);
    RectTransform& rt = RectTransform::Of(*part);
    rt.SetAnchors(Vector2(0.0f, 0.5f), Vector2(1.0f, 0.5f));
    rt.sizeDelta = Vector2(-2.0f * inset, height);
    return part;
  };
  band("Track", kTrack, 0.0f)->AddComponent<Image>()->color = Color{0.25f, 0.25f, 0.40f, 1.0f};
  Image* fillImage = band("Fill", kTrack, 0.0f)->AddComponent<Image>();
  fillImage->color = kLoadbar;
  // The slider is given the fill's Image, but the handle's RectTransform further down; both parts
  // have to exist before they can be assigned.
  slider->fill = fillImage;
  // The handle is a child of the inset strip, not of the slider. The strip starts 24 units in, so
  // a handle 48 wide centred on its left end just touches the slider's own edge at 0, and likewise
  // at 760 on the right.
  GameObject* handle = Child(band("HandleSlideArea", kHandleHeight, kHandleWidth * 0.5f), "Handle");
  RectTransform& handleRect = RectTransform::Of(*handle);
  // Both anchors sit on the strip's left end and span its height, so the handle's height comes
  // from the strip, 104 units, and only its width is given in sizeDelta.
  handleRect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
  handleRect.sizeDelta = Vector2(kHandleWidth, 0.0f);
  handle->AddComponent<Image>()->color = Color::White();
  slider->handle = &handleRect;
  // Comes last, once the range, the fill and the handle are in place. It starts the slider at its
  // lowest value, -80, without notifying, so building the screen does not count as the player
  // moving it.
  slider->SetValueWithoutNotify(slider->minValue);
  return slider;
}
}  // namespace

// Has the same elements, positions and wiring as MainMenuScene::Build, but uses the helpers and
// colours of this file. A change to one layout does not reach the other.
void BuildMainMenu() {
  AddCamera();
  GameObject* canvas = MakeCanvas();
  AddBackdrop(canvas);
  GameObject* area = AddSafeArea(canvas);
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  const Vector2 wide(640.0f, kButtonHeight);
  const Vector2 half(300.0f, kButtonHeight);
  AddLabel(area, "tmpTitle", top, Vector2(1000.0f, 160.0f), Vector2(0.0f, -180.0f), "UFO Cat", 120.0f);
  Text* topScore = AddLabel(area, "tmpTopScore", top, Vector2(1000.0f, 90.0f), Vector2(0.0f, -330.0f),
                            "Score - Level - Meteors -", 52.0f);
  // Rows are 180 apart and 150 tall, which leaves 30 between them: Easy ends at 300 - 75 = 225 and
  // Medium begins at 120 + 75 = 195.
  Button* easy = AddButton(area, "btnEasy", centre, wide, Vector2(0.0f, 300.0f), "Easy");
  Button* medium = AddButton(area, "btnMedium", centre, wide, Vector2(0.0f, 120.0f), "Medium");
  Button* hard = AddButton(area, "btnHard", centre, wide, Vector2(0.0f, -60.0f), "Hard");
  Button* shop = AddButton(area, "btnShop", centre, half, Vector2(-170.0f, -260.0f), "Shop");
  Button* settings = AddButton(area, "btnSettings", centre, half, Vector2(170.0f, -260.0f), "Settings");
  // The remove-ads label is the button's own label.
  Button* adsWatched =
      AddButton(area, "btnAdsWatched", centre, wide, Vector2(0.0f, -450.0f), "Play without ads", "tmpBtnAdWatched");
  // Empty also after the second advert: a later visit in that launch shows it so.
  Text* adsRemain = AddLabel(area, "tmpAdsRemain", centre, Vector2(1000.0f, 70.0f), Vector2(0.0f, -575.0f), "", 40.0f);
  Image* loadbar = AddLoadbar(area);

  GameObject* uiObject = GameObject::Create("UIManagerMainMenu");
  UIManagerMainMenu* ui = uiObject->AddComponent<UIManagerMainMenu>();
  ui->loadbar = loadbar;
  ui->tmpTopScore = topScore;
  // Relies on AddButton having made the label as the button's first child; the name
  // "tmpBtnAdWatched" plays no part in finding it.
  ui->tmpBtnAdWatched = adsWatched->transform().children().front()->gameObject().GetComponent<Text>();
  ui->tmpAdsRemain = adsRemain;
  ui->btnAdsWatched = adsWatched;

  GameObject* managerObject = GameObject::Create("MainMenuManager");
  Ref<MainMenuManager> menu = managerObject->AddComponent<MainMenuManager>();
  // The argument is the difficulty's number, counted from 0 in the order of the rows. The lambda
  // copies the Ref, so it does not depend on the local variable that goes away when the builder
  // returns.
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
// One page of the shop. The id names the page's objects and ties its shop item and model to the
// buyable; the title is only what the player reads.
struct ShopPage {
  BuyableId id;
  const char* title;
};
// The order here is the order of the pages from the first on. BuildBuyables takes the page count,
// the dots and the shop items from this table, so a new row brings all of them along.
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
  GameObject* area = AddSafeArea(canvas);
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  const Vector2 bottom(0.5f, 0.0f);
  Text* weener = AddLabel(area, "weener", top, Vector2(700.0f, 100.0f), Vector2(0.0f, -90.0f), "Weener", 64.0f);
  Button* getWeener = AddButton(area, "btnGetWeener", top, Vector2(640.0f, kButtonHeight), Vector2(0.0f, -220.0f),
                                "+250 Weener (ad)");

  // The strip of pages fills the middle band, between the balance above and the page markers and
  // the back button below; each page is one screen wide.
  const Vector2 stripMin(0.0f, 260.0f), stripMax(0.0f, -400.0f);
  GameObject* strip = Child(area, "pages");
  // The offsets keep the strip 260 units above the area's bottom and 400 below its top. The
  // arrows' parent is stretched with the same two values, so both bands change together.
  RectTransform::Of(*strip).Stretch(stripMin, stripMax);
  PageSwiper* swiper = strip->AddComponent<PageSwiper>();
  swiper->canvas = canvas->GetComponent<Canvas>();
  // Taken from the table, so it matches the number of slides and markers that the loop below adds.
  swiper->totalPages = static_cast<int>(std::size(kShopPages));

  BuyablesManager* manager = nullptr;
  GameObject* managerObject = GameObject::Create("BuyablesManager");
  std::vector<BuyableShopItem> items;
  const float dotStep = 64.0f;
  // Centres the row of dots on the screen. With three pages it is -0.5 * 64 * 2 = -64, so the dots
  // stand at -64, 0 and 64; a single page would give 0.
  const float firstDot = -0.5f * dotStep * static_cast<float>(std::size(kShopPages) - 1);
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
    // The same size and offset as the display made below, so the ship appears exactly where the
    // silhouette stood when one replaces the other.
    Place(placeHolder, centre, Vector2(600.0f, 600.0f), Vector2(0.0f, 40.0f));
    Image* silhouette = placeHolder->AddComponent<Image>();
    silhouette->color = Color{0.22f, 0.22f, 0.38f, 1.0f};
    silhouette->sprite = "placeholder_ufo";
    GameObject* mark = Child(placeHolder, "tmpLocked_" + id);
    RectTransform::Of(*mark).Stretch();
    mark->AddComponent<Text>()->fontSize = 240.0f;
    mark->GetComponent<Text>()->SetText("?");
    // The model's display: the renderer dresses the object named after the model with its 3D ship.
    GameObject* display = Child(pageObject, "display_" + id);
    Place(display, centre, Vector2(600.0f, 600.0f), Vector2(0.0f, 40.0f));
    GameObject* model = Child(display, id);
    RectTransform::Of(*model).Stretch();
    ShopVisuals::AddModel(*model, page.id);
    // Each page starts in its locked look, with the placeholder active and the display hidden.
    // Both objects go into the shop item, which gives BuyablesManager what it needs to swap them.
    display->SetActive(false);

    // Wide enough for its longest label, "not enough weener", on one line.
    Button* button = AddButton(pageObject, "btnItem_" + id, bottom, Vector2(640.0f, kButtonHeight),
                               Vector2(0.0f, 80.0f), "", "tmpItem_" + id);
    // Bundles what belongs to one page for BuyablesManager. The button's label was made with empty
    // text, so nothing is written on the button at this point.
    BuyableShopItem item;
    item.BuyableId = page.id;
    item.PlaceHolder = placeHolder;
    item.Buyable = display;
    item.button = button;
    items.push_back(item);

    // One dot a page, and over it the page's marker, lit while the page is on show.
    Vector2 dotAt(firstDot + dotStep * static_cast<float>(index), 205.0f);
    // Dot and marker are children of the safe area, not of the page, so they stay put while the
    // strip moves.
    GameObject* dot = Child(area, "pageDot_" + id);
    Place(dot, bottom, Vector2(30.0f, 30.0f), dotAt);
    Image* dotImage = dot->AddComponent<Image>();
    dotImage->sprite = "ui/round";
    dotImage->color = kPageDot;
    GameObject* hook = Child(area, "choosedHook_" + id);
    // Placed exactly over the dot and made after it. Being opaque white, it covers the faint dot
    // once it is active.
    Place(hook, bottom, Vector2(30.0f, 30.0f), dotAt);
    Image* hookImage = hook->AddComponent<Image>();
    hookImage->sprite = "ui/round";
    hookImage->color = Color::White();
    hook->SetActive(false);
    // Slides and markers are added once each per turn of the loop, so the same index in both lists
    // means the same page. Skipping one of them for a page would shift the markers of those after
    // it.
    swiper->choosedHooks.emplace_back(hook);
    ++index;
  }

  // The arrows stand over the strip's band but do not move with it.
  Ref<PageSwiper> pages = swiper;
  GameObject* arrows = Child(area, "pageArrows");
  RectTransform::Of(*arrows).Stretch(stripMin, stripMax);
  // The arrows are anchored to the left and right ends of the band and raised by 40, the same
  // offset as the ship's display, so they line up with its middle.
  Button* prev = AddButton(arrows, "btnPagePrev", Vector2(0.0f, 0.5f), Vector2(120.0f, 200.0f), Vector2(30.0f, 40.0f), "<");
  Button* next = AddButton(arrows, "btnPageNext", Vector2(1.0f, 0.5f), Vector2(120.0f, 200.0f), Vector2(-30.0f, 40.0f), ">");
  // ButtonPress takes the direction: false for the page before, true for the one after.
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
  Button* back = AddButton(area, "btnBack", Vector2(0.0f, 0.0f), Vector2(300.0f, kButtonHeight), Vector2(40.0f, 30.0f),
                           "Back");
  Image* loadbar = AddLoadbar(area);

  GameObject* uiObject = GameObject::Create("UIManagerBuyables");
  UIManagerBuyables* ui = uiObject->AddComponent<UIManagerBuyables>();
  ui->weener = weener;
  ui->loadbar = loadbar;
  ui->btnGetWeener = getWeener;

  // The component is added only now, though its object was made before the loop, so the pages and
  // the UI manager already exist. The items are assigned complete, after the loop has filled the
  // list.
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

// Lays out two volume groups over four link buttons, then hands the sliders and value labels to
// UIManagerSettings and the clicks to SettingsManager. The sliders get no listener here.
void BuildSettings() {
  AddCamera();
  GameObject* canvas = MakeCanvas();
  AddBackdrop(canvas);
  GameObject* area = AddSafeArea(canvas);
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  AddLabel(area, "tmpTitle", top, Vector2(1000.0f, 160.0f), Vector2(0.0f, -120.0f), "Settings", 100.0f);

  // A caption rests right on its slider's touch area: the caption spans 435 to 505 and the slider,
  // 150 tall around 360, ends at 435. The second group repeats this at 235 and 125, which leaves
  // 15 units between the groups.
  AddLabel(area, "tmpSfxCaption", centre, Vector2(760.0f, 70.0f), Vector2(-100.0f, 470.0f), "Effects", 52.0f);
  Text* sfxValue = AddLabel(area, "tmpSfxValue", centre, Vector2(200.0f, 70.0f), Vector2(330.0f, 470.0f), "", 52.0f);
  Slider* sfx = AddVolumeSlider(area, "sliSfxVolume", Vector2(0.0f, 360.0f));
  AddLabel(area, "tmpSoundCaption", centre, Vector2(760.0f, 70.0f), Vector2(-100.0f, 235.0f), "Ambience", 52.0f);
  Text* soundValue = AddLabel(area, "tmpSoundValue", centre, Vector2(200.0f, 70.0f), Vector2(330.0f, 235.0f), "", 52.0f);
  Slider* sound = AddVolumeSlider(area, "sliSoundVolume", Vector2(0.0f, 125.0f));

  // The links' labels are a little smaller than the menus', with room to spare at both ends.
  const float linkFont = 52.0f;
  // Matches the pair of half buttons below: 300 wide at -160 and 160, they reach from -310 to 310
  // with 20 between them. The rows are 170 apart, which also leaves 20.
  const Vector2 wide(620.0f, kButtonHeight);
  const Vector2 half(300.0f, kButtonHeight);
  Button* web = AddButton(area, "btnWeb", centre, wide, Vector2(0.0f, -70.0f), "Our web site", "Text", linkFont);
  Button* terms = AddButton(area, "btnTerms", centre, wide, Vector2(0.0f, -240.0f), "Terms of use", "Text", linkFont);
  Button* tikTok = AddButton(area, "btnTikTok", centre, half, Vector2(-160.0f, -410.0f), "TikTok", "Text", linkFont);
  Button* facebook = AddButton(area, "btnFacebook", centre, half, Vector2(160.0f, -410.0f), "Facebook", "Text", linkFont);
  Button* back = AddButton(area, "btnBack", Vector2(0.0f, 0.0f), Vector2(300.0f, kButtonHeight), Vector2(40.0f, 30.0f),
                           "Back");
  Image* loadbar = AddLoadbar(area);

  GameObject* uiObject = GameObject::Create("UIManagerSettings");
  UIManagerSettings* ui = uiObject->AddComponent<UIManagerSettings>();
  ui->loadbar = loadbar;
  ui->sliSfxVolume = sfx;
  ui->sliSoundVolume = sound;
  ui->tmpSfxValue = sfxValue;
  ui->tmpSoundValue = soundValue;

  GameObject* managerObject = GameObject::Create("SettingsManager");
  // One Ref is copied into all five listeners, and each tests it before calling, so a click
  // without a live manager does nothing.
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
