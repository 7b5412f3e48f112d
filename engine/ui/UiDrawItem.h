#pragma once
// One element as the renderer sees it: where it lands on screen and how it looks right now.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Slider;
class Text;

struct UiDrawItem {
  GameObject* object = nullptr;
  int order = 0;            // draw order, 0 first; later ones cover earlier ones
  int depth = 0;            // 0 for a canvas's direct children
  Rect screenRect;          // screen pixels, origin bottom-left
  Rect canvasRect;          // canvas units
  float canvasScale = 1.0f; // screen pixels per canvas unit
  Vector2 scale{1.0f};      // the element's own scale times its ancestors'
  float alpha = 1.0f;       // product of the canvas groups above (and on) the element

  const Image* image = nullptr;
  Color imageColor;         // image colour x button look (when the object has a button) x alpha
  float fillAmount = 1.0f;  // horizontal fill from the left, 0 to 1

  const Text* text = nullptr;
  Color textColor;          // text colour x alpha
  float fontSizePixels = 0.0f;

  const Button* button = nullptr;
  const Slider* slider = nullptr;
};

}  // namespace engine
