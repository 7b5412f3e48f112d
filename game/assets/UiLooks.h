#pragma once
// The look of the screen elements: rounded, softly shaded buttons, panels with a light edge, and
// pill-shaped bars. Registers the sprites "ui/button", "ui/panel", "ui/bar", "ui/round",
// "ui/glow" and "ui/backdrop" (a starry night sky for full-screen backgrounds) and "placeholder_ufo" (a
// saucer's silhouette), and makes buttons and bars that name no sprite use "ui/button" and "ui/bar".
class UiLooks {
 public:
  static void Install();
};
