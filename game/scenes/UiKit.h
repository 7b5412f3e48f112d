#pragma once
// The pieces the game's screens are built from: elements under a canvas, placed on their parent
// (anchors, sizes and offsets in canvas units), with their images, labels and buttons. The play
// scene, the menus and the advert overlay are all put together from these, so that an element of
// one is made as the same element of another.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace UiKit {

// A button's face, and its label's colour and weight.
struct ButtonLook {
  std::string sprite;  // empty: the look's plain button
  engine::Color color;
  engine::Color labelColor;
  bool bold;
};

// The menus' buttons: orange on the look's plain button, the label in plain white letters.
inline const ButtonLook kMenuButton{"", engine::Color{0.95f, 0.55f, 0.15f, 1.0f}, engine::Color::White(), false};
// Every menu button is at least this tall: 48 CSS pixels on a phone 360 pixels wide.
inline constexpr float kButtonHeight = 150.0f;

// "Main Camera", tagged as the main camera, at the origin looking along +z.
engine::GameObject* MainCamera();
// "Canvas": the root of a scene's screen elements.
engine::GameObject* MakeCanvas();

// A screen element below `parent`, with its layout rectangle.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name);
// Anchored at a point of the parent (a fraction of it), with a size and an offset.
engine::GameObject* Element(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 size, engine::Vector2 position = engine::Vector2(0.0f));
// Filling the parent.
engine::GameObject* Stretched(engine::GameObject* parent, const std::string& name);

// An image on the element: a named sprite (empty: the plain colour) in a colour.
engine::Image* Face(engine::GameObject* go, const std::string& sprite, const engine::Color& color);
// Letters on the element. An empty text is left unset: setting a label is traced.
engine::Text* AddText(engine::GameObject* go, const std::string& text, float fontSize,
                      const engine::Color& color = engine::Color::White(),
                      engine::TextAlign align = engine::TextAlign::Center, bool bold = false);
// A placed element with letters.
engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 size,
                    engine::Vector2 position, const std::string& text, float fontSize,
                    const engine::Color& color = engine::Color::White(),
                    engine::TextAlign align = engine::TextAlign::Center, bool bold = false);
// A placed button with its label on its first child, which fills it.
engine::Button* AddButton(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                          engine::Vector2 size, engine::Vector2 position, const std::string& text,
                          const ButtonLook& look, float fontSize = 56.0f, const std::string& labelName = "Text");
// The label of a button made by AddButton.
engine::Text* LabelOf(engine::Button& button);

// The progress bar of a scene load, along the parent's bottom edge; empty until a load starts.
engine::Image* Loadbar(engine::GameObject* parent, const std::string& name);
// "SafeArea": the parent but for the banner's strip along the bottom edge.
engine::GameObject* SafeArea(engine::GameObject* parent);

// A menu's screen: the camera, the canvas with the starry backdrop, and the safe area that holds
// everything else.
struct MenuScreen {
  engine::GameObject* canvas;
  engine::GameObject* area;
};
MenuScreen MakeMenuScreen();
// "btnBack", the way back to the main menu, in a menu's bottom left corner.
engine::Button* BackButton(engine::GameObject* area);

}  // namespace UiKit
