#pragma once
// Where a label's letters land on the screen, laid out as the renderer lays them: on one line
// when they fit the rect, otherwise broken into lines of the rect's width; left, centred or right
// as the label says, and centred on the rect's middle vertically. Measured with the pictures of
// the game's own font, so it answers headless too.
#include <optional>
#include <string>

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class Camera;
class GameObject;

class TextMetrics {
 public:
  // False where the font cannot be had; every box is then empty.
  static bool Ready();
  // The box in screen pixels of the text drawn at the pixel size into the rect; nothing for an
  // empty text, a size too small to draw, or no font.
  static std::optional<Rect> Box(const std::string& text, float pixelSize, bool bold, TextAlign align,
                                 const Rect& rect);
  // The same for a label under a canvas, drawn at its rect in screen pixels.
  static std::optional<Rect> Box(const Text& text, float pixelSize, const Rect& screenRect);

  // A label that stands in the world rather than on a canvas (the floating reward texts): its
  // pixel size, from its fontSize in reference canvas units at the play plane's distance (25),
  // and the box of its letters, centred on its object's screen point. Nothing when the object
  // is behind the camera's near plane.
  static std::optional<float> WorldPixelSize(const GameObject& go, const Camera& camera);
  static std::optional<Rect> WorldBox(const GameObject& go, const Camera& camera);
};

}  // namespace engine
