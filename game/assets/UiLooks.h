#pragma once
// The look of the screen elements: rounded, softly shaded buttons, panels with a light edge, and
// pill-shaped bars. Registers the sprites "ui/button", "ui/panel", "ui/bar", "ui/round" and
// "ui/glow", and makes buttons and bars that name no sprite use "ui/button" and "ui/bar".
class UiLooks {
 public:
  static void Install();
};
