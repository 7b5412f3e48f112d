/*
 * Makes the objects a screen consists of, each helper building on a smaller one: Child makes a
 * parented object, Element and Stretched place it, Face and AddText put an image or letters on it,
 * and Label and AddButton combine these. MakeMenuScreen sets up the camera, canvas, backdrop and
 * safe area in one call, and a menu then adds its own elements to the returned area. The helpers
 * keep no state between calls.
 */
#include "game/scenes/UiKit.h"

#include "engine/runtime/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/BannerSafeArea.h"

using namespace engine;

namespace UiKit {
namespace {
const Color kLoadbar{0.30f, 0.85f, 0.40f, 1.0f};
}  // namespace

GameObject* MainCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  return cam;
}

GameObject* MakeCanvas() {
  GameObject* go = GameObject::Create("Canvas");
  go->AddComponent<Canvas>();
  return go;
}

GameObject* Child(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform());
  // The result is dropped on purpose: the call is made so that the element has its layout
  // rectangle from the start.
  RectTransform::Of(*go);
  return go;
}

GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position) {
  GameObject* go = Child(parent, name);
  RectTransform::Of(*go).Place(anchor, size, position);
  return go;
}

GameObject* Stretched(GameObject* parent, const std::string& name) {
  GameObject* go = Child(parent, name);
  RectTransform::Of(*go).Stretch();
  return go;
}

Image* Face(GameObject* go, const std::string& sprite, const Color& color) {
  Image* image = go->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

Text* AddText(GameObject* go, const std::string& text, float fontSize, const Color& color, TextAlign align, bool bold) {
  Text* t = go->AddComponent<Text>();
  t->fontSize = fontSize;
  t->color = color;
  t->align = align;
  t->bold = bold;
  if (!text.empty()) t->SetText(text);
  return t;
}

Text* Label(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
            const std::string& text, float fontSize, const Color& color, TextAlign align, bool bold) {
  return AddText(Element(parent, name, anchor, size, position), text, fontSize, color, align, bold);
}

Button* AddButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
                  const std::string& text, const ButtonLook& look, float fontSize, const std::string& labelName) {
  GameObject* go = Element(parent, name, anchor, size, position);
  Face(go, look.sprite, look.color);
  Button* button = go->AddComponent<Button>();
  // The label has to stay the button's first child: LabelOf and BuyableShopItem::Label look only
  // there, so a child added before it would hide it from both.
  AddText(Stretched(go, labelName), text, fontSize, look.labelColor, TextAlign::Center, look.bold);
  return button;
}

Text* LabelOf(Button& button) {
  const auto& children = button.transform().children();
  // Null for a button without children, and also when its first child carries no Text.
  return children.empty() ? nullptr : children.front()->gameObject().GetComponent<Text>();
}

Image* Loadbar(GameObject* parent, const std::string& name) {
  GameObject* go = Child(parent, name);
  RectTransform& rt = RectTransform::Of(*go);
  // Anchored to both bottom corners, so a width delta of zero spans the parent; the pivot on the
  // lower edge makes the 24 units of height grow upwards.
  rt.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f));
  rt.pivot = Vector2(0.5f, 0.0f);
  rt.sizeDelta = Vector2(0.0f, 24.0f);
  rt.anchoredPosition = Vector2(0.0f);
  Image* bar = Face(go, "", kLoadbar);
  bar->SetFillAmount(0.0f);
  return bar;
}

GameObject* SafeArea(GameObject* parent) {
  GameObject* go = Child(parent, "SafeArea");
  go->AddComponent<BannerSafeArea>();
  return go;
}

MenuScreen MakeMenuScreen() {
  MainCamera();
  GameObject* canvas = MakeCanvas();
  // The backdrop hangs on the canvas and not on the safe area, so it also fills the strip kept
  // free for the banner.
  Face(Stretched(canvas, "Background"), "ui/backdrop", Color::White());
  return {canvas, SafeArea(canvas)};
}

Button* BackButton(GameObject* area) {
  return AddButton(area, "btnBack", Vector2(0.0f, 0.0f), Vector2(300.0f, kButtonHeight), Vector2(40.0f, 30.0f), "Back",
                   kMenuButton);
}

}  // namespace UiKit
