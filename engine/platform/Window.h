#pragma once
// The game's window: a GL context to draw into, frame pacing, and its events turned into the
// engine's input (origin bottom left, y up). The build compiles one implementation: the desktop's
// over SDL2 with an OpenGL 3.3 core context (DesktopWindow.cpp), or the browser's over the page's
// canvas with WebGL 2 (web/platform/BrowserWindow.cpp).
#include <functional>
#include <string>

namespace engine {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // vsync: the swap waits for the display where the driver can. maxFps as PaceFrame takes it:
  // with no vsync and no cap (0) a software rasterizer is asked for more threads.
  bool Open(const std::string& title, int width, int height, std::string& error, bool vsync = true,
            int maxFps = -1);
  // Frame step 1: input, window size, focus. Returns false once the player closed the window.
  bool PollEvents();
  void Swap();
  // Keeps frames to at most maxFps a second (below 0: the display's refresh rate; 0: no cap) by
  // sleeping to an absolute deadline, so the frames neither drift nor spin. Where vsync already
  // makes the swap wait for the display, the swap paces the frames and this adds no wait.
  void PaceFrame(int maxFps);
  // The display's refresh rate in frames a second (60 where it does not say).
  int refreshRate() const;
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
  // The desktop's SDL_Window and SDL_GLContext; the browser's WebGL context handle in both.
  void* window_ = nullptr;
  void* context_ = nullptr;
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
