#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

// Mesa's software rasterizer (a machine without a GPU) starts a thread a core. Past a few, the
// threads spend more time waiting on each other than drawing. Up to 540x960 the game's own
// thread draws (0: none of the rasterizer's own), at 60 frames a second for a tenth less CPU than
// with one beside it, which costs a hand-over a part; above, one for each 540x960 worth of
// pixels and one more. Uncapped, the player wants every frame the machine can draw: eight for
// each 540x960, leaving two cores to the game's own thread and the display's (with a thread a
// core the drawing waits on those two, and a small window's tiles do not share out among more).
// A count the player set stands.
void SoftwareRasterizerThreads(int width, int height, bool uncapped) {
  constexpr long long kSmall = 540 * 960;
  const long long pixels = static_cast<long long>(std::max(1, width)) * std::max(1, height);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  long long threads = 0;
  if (uncapped) threads = std::clamp(8 * pixels / kSmall, 1LL, static_cast<long long>(std::max(1, cores - 2)));
  else if (pixels > kSmall) threads = std::min<long long>(1 + pixels / kSmall, cores);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}  // namespace

Window::~Window() {
  if (context_) {
    GlContext::SetCurrent(false);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const std::string& title, int width, int height, std::string& error, bool vsync, int maxFps) {
  SoftwareRasterizerThreads(width, height, !vsync && maxFps == 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start its video: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Never a second copy of every pixel: the frame is drawn straight into the window's buffer.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    error = std::string("SDL could not open a window: ") + SDL_GetError();
    return false;
  }
  window_ = w;
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    error = std::string("SDL could not make an OpenGL 3.3 context: ") + SDL_GetError();
    return false;
  }
  context_ = ctx;
  GlContext::SetCurrent(true);
  const int interval = vsync && SDL_GL_SetSwapInterval(1) == 0 ? 1 : 0;
  if (!vsync) SDL_GL_SetSwapInterval(0);
  Screen::SetVSyncCount(interval);
  Screen::SetSize(drawableWidth(), drawableHeight());
  return true;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return h;
}

bool Window::PollEvents() {
  SDL_Window* w = static_cast<SDL_Window*>(window_);
  focusLost_ = false;
  exposed_ = false;
  int winW = 1, winH = 1;
  SDL_GetWindowSize(w, &winW, &winH);
  int drawW = drawableWidth(), drawH = drawableHeight();
  float sx = winW > 0 ? static_cast<float>(drawW) / winW : 1.0f;
  float sy = winH > 0 ? static_cast<float>(drawH) / winH : 1.0f;
  // SDL counts y from the top; the game counts from the bottom.
  auto toScreen = [&](int x, int y) { return Vector2(x * sx, (winH - y) * sy); };
  std::vector<Touch> touches = Input::touches();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (!inputToGame_ && e.type != SDL_QUIT) continue;
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          exposed_ = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          focusLost_ = true;
          Screen::SetFocused(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          Screen::SetFocused(true);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          Vector2 p = toScreen(e.motion.x, e.motion.y);
          Input::SetMousePosition(p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID) {
          Vector2 p = toScreen(e.button.x, e.button.y);
          Input::SetMousePosition(p.x, p.y);
          int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
          Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vector2 p(e.tfinger.x * drawW, (1.0f - e.tfinger.y) * drawH);
        int id = static_cast<int>(e.tfinger.fingerId);
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        if (it == touches.end()) {
          touches.push_back({id, p, phase});
        } else {
          it->position = p;
          it->phase = phase;
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE:
          case SDLK_AC_BACK: Input::PressKey(Key::Escape); break;
          case SDLK_SPACE: Input::PressKey(Key::Space); break;
          case SDLK_RETURN: Input::PressKey(Key::Return); break;
          case SDLK_LEFT: Input::PressKey(Key::Left); break;
          case SDLK_RIGHT: Input::PressKey(Key::Right); break;
          case SDLK_UP: Input::PressKey(Key::Up); break;
          case SDLK_DOWN: Input::PressKey(Key::Down); break;
          default: break;
        }
        break;
      default: break;
    }
  }
  if (inputToGame_) {
    Input::SetTouches(std::move(touches));
    Screen::SetSize(drawableWidth(), drawableHeight());
  }
  return open;
}

namespace {
long long NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void Window::PaceFrame(int maxFps) {
  const long long now = NowNanos();
  // How long the frame took by itself, without the wait this call added last time.
  if (paceEnd_ != 0) busyNanos_[frames_++ % 16] = now - paceEnd_;
  const int rate = maxFps < 0 ? refreshRate() : maxFps;
  if (rate <= 0) {
    deadline_ = 0;
    paceEnd_ = NowNanos();
    return;
  }
  const long long interval = 1000000000LL / rate;
  // Frames that take a whole interval by themselves are paced already: by a swap that waits
  // for the display (a 120 Hz or 144 Hz one at its own rate), or by their own work. A wait on
  // top would only fight the display's rhythm.
  bool paced = false;
  if (frames_ >= 16) {
    long long sorted[16];
    std::copy(std::begin(busyNanos_), std::end(busyNanos_), sorted);
    std::nth_element(sorted, sorted + 8, sorted + 16);
    paced = sorted[8] >= interval * 9 / 10;
  }
  // The next frame is due one interval after the last one was due; one that fell far behind
  // starts the count again rather than rushing to catch up.
  deadline_ = deadline_ == 0 || now - deadline_ > interval ? now : deadline_ + interval;
  if (!paced && deadline_ > now) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline_)));
  }
  paceEnd_ = NowNanos();
}

bool OpenUrlInBrowser(const std::string& url) {
#if SDL_VERSION_ATLEAST(2, 0, 14)
  return SDL_OpenURL(url.c_str()) == 0;
#else
  (void)url;
  return false;
#endif
}

}  // namespace engine
