#pragma once
// The game's icon for the desktop's menus: the orange ship with the cat waving from its dome,
// over the star field, drawn by the game's renderer in a window of its own (SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise, so no display is needed) and written as a PNG.
#include <string>

class AppIcon {
 public:
  static constexpr int kMinSize = 16;
  static constexpr int kMaxSize = 1024;
  // Returns the program's exit code: 0, or 1 with a log line when nothing could be drawn or
  // written.
  static int Render(int size, const std::string& file);
};
