#pragma once
// What the screen elements draw this frame, as plain items in draw order: faces (a named
// sprite or a flat colour, with a horizontal fill), labels and 3D models in a rect. The screen
// elements' side fills it (engine/ui); the renderer draws it and knows nothing of components.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

struct ScreenRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // screen pixels, origin bottom left
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
};

struct ScreenItem {
  enum class Kind { Face, Label, Model };
  // A face without a sprite of its own: a plain rectangle, or the default of its kind.
  enum class FaceDefault { Plain, Button, Bar };

  Kind kind = Kind::Face;
  ScreenRect rect;

  // Face.
  std::string sprite;
  FaceDefault faceDefault = FaceDefault::Plain;
  Color color;               // alpha included
  float fill = 1.0f;         // horizontal fill from the left, 0 to 1
  float canvasScale = 1.0f;  // screen pixels per canvas unit (sprite borders)

  // Label (colour above).
  std::string text;
  float fontPixels = 0.0f;
  bool bold = false;
  int align = 1;             // 0 left, 1 centre, 2 right
  bool oneLine = false;      // never broken to fit its rect
  float shadow = 0.0f;       // pixels of a soft dark copy below right; 0 none

  // Model: the meshes under root, framed by a camera of its own.
  const GameObject* root = nullptr;
  float radius = 1.0f;
  float pitchDegrees = 0.0f;
};

struct ScreenDrawList {
  std::vector<ScreenItem> items;
  // Objects whose meshes belong to the screen elements, not to the world.
  std::vector<const GameObject*> screenRoots;
  void Clear() {
    items.clear();
    screenRoots.clear();
  }
};

// Fills the list for a screen of the given size; set by the screen elements' system.
using ScreenDrawSource = std::function<void(int width, int height, ScreenDrawList& list)>;

}  // namespace engine
