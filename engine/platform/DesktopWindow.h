#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, vsync, and its events turned into
// the engine's input (origin bottom left, y up).
#include <functional>
#include <string>

namespace engine {

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  bool Open(const std::string& title, int width, int height, std::string& error);
  // Frame step 1: input, window size, focus. Returns false once the player closed the window.
  bool PollEvents();
  void Swap();
  // Where the driver does not wait for the display (no vsync), keeps frames to the given rate.
  void PaceFrame(int framesPerSecond);
  // Until a renderer draws, the frame is cleared to the backdrop colour.
  void Clear(float r, float g, float b);
  bool focusLost() const { return focusLost_; }
  // Off: the player's input, focus and window size do not reach the game (a replay plays its
  // own); closing the window still ends the run.
  void SetInputToGame(bool on) { inputToGame_ = on; }
  void* nativeWindow() const { return window_; }
  int drawableWidth() const;
  int drawableHeight() const;

 private:
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool focusLost_ = false;
  bool inputToGame_ = true;
  unsigned long long lastFrame_ = 0;
};

// Opens an address in the system's browser, without a shell.
bool OpenUrlInBrowser(const std::string& url);

}  // namespace engine
