#pragma once
// Named pictures for screen elements. An image's sprite name picks one; a sprite with a border
// is drawn in nine pieces, so its corners keep their shape at any size.
#include <map>
#include <memory>
#include <string>

#include "engine/render/StarField.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture;
  // Border widths in texture pixels (left, bottom, right, top); 0 stretches the whole picture.
  float borderLeft = 0.0f, borderBottom = 0.0f, borderRight = 0.0f, borderTop = 0.0f;
  // How many canvas units one border pixel covers on screen.
  float borderScale = 1.0f;
  // Drawn instead of the texture where there is one (a night sky drawn, not sampled).
  std::shared_ptr<StarField> field;
  bool sliced() const { return borderLeft + borderBottom + borderRight + borderTop > 0.0f; }
};

class SpriteLibrary {
 public:
  static void Register(const std::string& name, Sprite sprite);
  // Null when nothing has that name.
  static const Sprite* Find(const std::string& name);
  static void Clear();

  // The sprite drawn for a button's image that names none; empty: a plain rectangle.
  static inline std::string defaultButtonSprite;
  // The same for a slider's own image and a filled bar (fill below 1 or a slider part).
  static inline std::string defaultBarSprite;
};

}  // namespace engine
