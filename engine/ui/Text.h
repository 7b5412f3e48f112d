#pragma once
// A text label. Every set is traced as "text" {object, text}, also when the text is the same.
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/UiElement.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text final : public UiElement {
 public:
  const std::string& text() const { return text_; }
  void SetText(const std::string& text);

  float fontSize = 48.0f;  // in canvas units
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  bool bold = false;
  // True makes the label catch the pointer like an image with raycastTarget.
  bool raycastTarget = false;

 private:
  std::string text_;
};

}  // namespace engine
