#include "app/AdOverlayView.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"
#include "services/ads/SandboxAds.h"

using namespace engine;

namespace {
const Color kBackdrop{0.02f, 0.02f, 0.06f, 0.96f};
const Color kCard{0.16f, 0.16f, 0.30f, 1.0f};
const Color kClose{0.95f, 0.95f, 0.95f, 1.0f};
const Color kBannerColor{0.93f, 0.93f, 0.88f, 1.0f};
const Color kDarkText{0.10f, 0.10f, 0.14f, 1.0f};
const Color kTag{0.98f, 0.80f, 0.25f, 1.0f};

// The overlay's objects are made by code for the engine's own use, the whole tree.
void HideTree(GameObject& go) {
  go.SetHidden(true);
  for (Transform* child : go.transform().children()) HideTree(child->gameObject());
}

// Only on a change: every set of a label is traced.
void SetText(Text* text, const std::string& value) {
  if (text->text() != value) text->SetText(value);
}

void SetActive(GameObject* go, bool active) {
  if (go->activeSelf() != active) go->SetActive(active);
}

// A screen-pixel rect (origin bottom left) as a child of the full-screen canvas.
void PlacePixels(GameObject* go, const services::PixelRect& r, float scale) {
  RectTransform& rt = RectTransform::Of(*go);
  rt.SetAnchors(Vector2(0.0f), Vector2(0.0f));
  rt.pivot = Vector2(0.0f);
  rt.anchoredPosition = Vector2(r.x / scale, r.y / scale);
  rt.sizeDelta = Vector2(r.width / scale, r.height / scale);
}

std::string Countdown(const services::AdOverlayState& s) {
  if (s.closeButtonVisible) return "";
  int seconds = static_cast<int>(std::ceil(s.secondsLeft));
  if (seconds < 1) seconds = 1;  // the countdown's end comes with the close button
  return (s.format == services::AdFormat::Rewarded ? "Reward in " : "Close in ") + std::to_string(seconds);
}
}  // namespace

AdOverlayView* AdOverlayView::Create(std::shared_ptr<services::SandboxAds> sandbox) {
  GameObject* go = GameObject::Create("AdOverlay");
  go->SetHidden(true);
  Canvas* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  AdOverlayView* view = go->AddComponent<AdOverlayView>();
  view->sandbox_ = std::move(sandbox);
  view->Build();
  DontDestroyOnLoad(go);  // once the children are there: it keeps the whole tree
  view->Mirror();
  Ref<AdOverlayView> ref(view);
  Engine::Current().AddPausedFrameHook([ref] {
    if (AdOverlayView* v = ref.get()) v->PausedFrame();
  });
  return view;
}

void AdOverlayView::Build() {
  using namespace UiKit;
  GameObject* root = &gameObject();

  // The full-screen advert. Its backdrop catches the pointer, so nothing under it is clicked.
  screen_ = Stretched(root, "AdScreen");
  Face(screen_, "", kBackdrop)->raycastTarget = true;

  GameObject* card = Element(screen_, "AdCard", Vector2(0.5f), Vector2(900.0f, 900.0f));
  Face(card, "ui/panel", kCard);
  title_ = Label(card, "AdTitle", Vector2(0.5f, 1.0f), Vector2(820.0f, 140.0f), Vector2(0.0f, -110.0f), "", 84.0f, kTag,
                 TextAlign::Center, true);
  text_ = Label(card, "AdText", Vector2(0.5f), Vector2(780.0f, 320.0f), Vector2(0.0f, 20.0f), "", 48.0f);
  countdown_ = Label(card, "AdCountdown", Vector2(0.5f, 0.0f), Vector2(820.0f, 120.0f), Vector2(0.0f, 130.0f), "", 64.0f,
                     Color::White(), TextAlign::Center, true);

  // The two buttons are placed where the overlay puts them, once they show. The close button
  // stands above the backdrop, so it is the topmost element at its place.
  const Vector2 unplaced(100.0f);
  Button* close = AddButton(screen_, kCloseButton, Vector2(0.5f), unplaced, Vector2(0.0f), "",
                            {"ui/button", kClose, kDarkText, true}, 30.0f);
  close->AddListener([this] {
    if (auto* overlay = Overlay()) overlay->Click(closeRect_.x + closeRect_.width / 2.0, closeRect_.y + closeRect_.height / 2.0);
  });
  closeButton_ = &close->gameObject();
  closeLabel_ = LabelOf(*close);

  // The banner strip: a button only while it shows, so a hidden one takes no clicks.
  Button* bannerButton =
      AddButton(root, kBanner, Vector2(0.5f), unplaced, Vector2(0.0f), "", {"", kBannerColor, kDarkText, false}, 40.0f);
  bannerButton->AddListener([this] {
    if (auto* overlay = Overlay()) overlay->Click(bannerRect_.x + bannerRect_.width / 2.0, bannerRect_.y + bannerRect_.height / 2.0);
  });
  banner_ = &bannerButton->gameObject();
  bannerLabel_ = LabelOf(*bannerButton);
  HideTree(*root);
}

services::AdOverlay* AdOverlayView::Overlay() const {
  auto sandbox = sandbox_.lock();
  return sandbox ? &sandbox->overlay() : nullptr;
}

void AdOverlayView::Mirror() {
  services::AdOverlayState s;
  if (auto* overlay = Overlay()) s = overlay->State();
  float scale = GetComponent<Canvas>()->scaleFactor();

  SetActive(screen_, s.fullScreen);
  if (s.fullScreen) {
    SetText(title_, s.title);
    SetText(text_, s.text);
    SetText(countdown_, Countdown(s));
    SetActive(closeButton_, s.closeButtonVisible);
    if (s.closeButtonVisible) {
      closeRect_ = s.closeButton;
      PlacePixels(closeButton_, closeRect_, scale);
      SetText(closeLabel_, s.closeLabel);
    }
  }

  // Under a full-screen advert the strip would only be covered; it goes with it.
  bool bannerShown = s.bannerVisible && !s.fullScreen;
  SetActive(banner_, bannerShown);
  if (bannerShown) {
    bannerRect_ = s.banner;
    PlacePixels(banner_, bannerRect_, scale);
    SetText(bannerLabel_, s.bannerText);
  }
}

void AdOverlayView::Update() { Mirror(); }

void AdOverlayView::PausedFrame() {
  auto* overlay = Overlay();
  if (overlay) {
    // The event system is the game's and rests with it; a release is a tap on the advert.
    if (Input::GetKeyDown(Key::Escape)) {
      overlay->Back();
    } else if (Input::GetMouseButtonUp(0)) {
      Vector3 at = Input::mousePosition();
      overlay->Click(at.x, at.y);
    } else {
      for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Ended) overlay->Click(t.position.x, t.position.y);
      }
    }
  }
  Mirror();
}

void AdOverlayView::LateUpdate() {
  auto* overlay = Overlay();
  if (overlay && overlay->FullScreenShowing() && Input::GetKeyDown(Key::Escape)) overlay->Back();
  Mirror();
}
