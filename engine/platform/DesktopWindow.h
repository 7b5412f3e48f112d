#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, vsync, frame pacing, and its events
// turned into the engine's input (origin bottom left, y up).
#include <functional>
#include <string>

namespace engine {

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // vsync: the swap waits for the display where the driver can.
  bool Open(const std::string& title, int width, int height, std::string& error, bool vsync = true);
  // Frame step 1: input, window size, focus. Returns false once the player closed the window.
  bool PollEvents();
  void Swap();
  // Keeps frames to at most maxFps a second (below 0: the display's refresh rate; 0: no cap) by
  // sleeping to an absolute deadline, so the frames neither drift nor spin. Where vsync already
  // makes the swap wait for the display, the swap paces the frames and this adds no wait.
  void PaceFrame(int maxFps);
  // The display's refresh rate in frames a second (60 where it does not say).
  int refreshRate() const;
  // Until a renderer draws, the frame is cleared to the backdrop colour.
  void Clear(float r, float g, float b);
  bool focusLost() const { return focusLost_; }
  // Off: the player's input, focus and window size do not reach the game (a replay plays its
  // own); closing the window still ends the run.
  void SetInputToGame(bool on) { inputToGame_ = on; }
  // The window was uncovered or resized since the last events: what it showed may be gone.
  bool exposed() const { return exposed_; }
  void* nativeWindow() const { return window_; }
  int drawableWidth() const;
  int drawableHeight() const;

 private:
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool focusLost_ = false;
  bool inputToGame_ = true;
  bool exposed_ = false;
  // Pacing, in steady-clock nanoseconds.
  long long deadline_ = 0;
  long long paceEnd_ = 0;
  long long busyNanos_[16] = {};
  int frames_ = 0;
};

// Opens an address in the system's browser, without a shell.
bool OpenUrlInBrowser(const std::string& url);

}  // namespace engine
