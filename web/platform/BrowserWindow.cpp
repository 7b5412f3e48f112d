// The window in the browser build: the page's canvas with a WebGL 2 context, its mouse, touch
// and key events turned into the engine's input (origin bottom left, y up). The program opens it
// as it opens the desktop's; the page's animation frame paces the frames and presents them, so
// Swap and PaceFrame have nothing to do (and --vsync and --max-fps do not apply).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// Events arrive between frames; the frame takes them in order at its first step, as SDL's
// queue does on the desktop.
struct PendingEvent {
  enum Kind { MouseMove, MouseButton, TouchChange, KeyDown, Focus, Blur } kind;
  float x = 0.0f, y = 0.0f;  // CSS pixels from the page's top left
  int button = 0;
  bool down = false;
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Key key = Key::Escape;
};

std::vector<PendingEvent>& Pending() {
  static std::vector<PendingEvent> events;
  return events;
}

void Push(PendingEvent e) { Pending().push_back(e); }

// Where the canvas stands on the page, in CSS pixels.
EM_JS(void, CanvasRect, (double* left, double* top, double* width, double* height), {
  var r = document.querySelector('#canvas').getBoundingClientRect();
  HEAPF64[left >> 3] = r.left;
  HEAPF64[top >> 3] = r.top;
  HEAPF64[width >> 3] = r.width;
  HEAPF64[height >> 3] = r.height;
});

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  PendingEvent ev{};
  ev.x = static_cast<float>(e->clientX);
  ev.y = static_cast<float>(e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    ev.kind = PendingEvent::MouseMove;
  } else {
    ev.kind = PendingEvent::MouseButton;
    // The browser counts 0 left, 1 middle, 2 right; the game 0 primary, 1 right, 2 middle.
    ev.button = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
    ev.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  }
  Push(ev);
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? TouchPhase::Began
                     : type == EMSCRIPTEN_EVENT_TOUCHEND ? TouchPhase::Ended
                     : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? TouchPhase::Canceled
                                                            : TouchPhase::Moved;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    PendingEvent ev{};
    ev.kind = PendingEvent::TouchChange;
    ev.x = static_cast<float>(t.clientX);
    ev.y = static_cast<float>(t.clientY);
    ev.fingerId = static_cast<int>(t.identifier);
    ev.phase = phase;
    Push(ev);
  }
  // Handled here: the browser makes no mouse events of its own from the touch.
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
  if (e->repeat) return EM_FALSE;
  struct Name {
    const char* key;
    Key k;
  };
  static const Name names[] = {{"Escape", Key::Escape},   {" ", Key::Space},         {"Enter", Key::Return},
                               {"ArrowLeft", Key::Left},   {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
                               {"ArrowDown", Key::Down},   {"BrowserBack", Key::Escape}};
  for (const Name& n : names) {
    if (std::strcmp(e->key, n.key) == 0) {
      PendingEvent ev{};
      ev.kind = PendingEvent::KeyDown;
      ev.key = n.k;
      Push(ev);
      return EM_TRUE;  // no page scrolling on arrows and space
    }
  }
  return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
  PendingEvent ev{};
  ev.kind = type == EMSCRIPTEN_EVENT_BLUR ? PendingEvent::Blur : PendingEvent::Focus;
  Push(ev);
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  PendingEvent ev{};
  ev.kind = e->hidden ? PendingEvent::Blur : PendingEvent::Focus;
  Push(ev);
  return EM_FALSE;
}

// The canvas's backing store follows its size on the page times the display's pixel ratio.
void FitCanvas() {
  double cssW = 0.0, cssH = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  double ratio = emscripten_get_device_pixel_ratio();
  int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  int curW = 0, curH = 0;
  emscripten_get_canvas_element_size(kCanvas, &curW, &curH);
  if (w != curW || h != curH) emscripten_set_canvas_element_size(kCanvas, w, h);
}

}  // namespace

Window::~Window() {
  auto ctx = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_));
  if (ctx) {
    GlContext::SetCurrent(false);
    emscripten_webgl_destroy_context(ctx);
  }
}

bool Window::Open(const std::string&, int, int, std::string& error, bool, int) {
  // The page decides the canvas's size and keeps its own title.
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_TRUE;
  attrs.premultipliedAlpha = EM_FALSE;
  FitCanvas();
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  if (ctx <= 0) {
    error = "The browser gives no WebGL 2 context";
    return false;
  }
  emscripten_webgl_make_context_current(ctx);
  context_ = reinterpret_cast<void*>(static_cast<intptr_t>(ctx));
  window_ = context_;
  GlContext::SetCurrent(true);

  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  // Moves and releases outside the canvas still belong to a drag that began on it.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);

  Screen::SetVSyncCount(1);  // the animation frame keeps to the display
  Screen::SetSize(drawableWidth(), drawableHeight());
  return true;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return h;
}

bool Window::PollEvents() {
  focusLost_ = false;
  FitCanvas();
  int drawW = drawableWidth(), drawH = drawableHeight();
  double left = 0.0, top = 0.0, cssW = 1.0, cssH = 1.0;
  CanvasRect(&left, &top, &cssW, &cssH);
  float sx = cssW > 0.0 ? static_cast<float>(drawW / cssW) : 1.0f;
  float sy = cssH > 0.0 ? static_cast<float>(drawH / cssH) : 1.0f;
  // The page counts y from the top; the game from the bottom.
  auto toScreen = [&](float x, float y) {
    return Vector2((x - static_cast<float>(left)) * sx, static_cast<float>(cssH - (y - top)) * sy);
  };
  std::vector<Touch> touches = Input::touches();
  std::vector<PendingEvent> events;
  events.swap(Pending());
  for (const PendingEvent& e : events) {
    switch (e.kind) {
      case PendingEvent::MouseMove: {
        Vector2 p = toScreen(e.x, e.y);
        Input::SetMousePosition(p.x, p.y);
        break;
      }
      case PendingEvent::MouseButton: {
        Vector2 p = toScreen(e.x, e.y);
        Input::SetMousePosition(p.x, p.y);
        Input::SetMouseButton(e.button, e.down);
        break;
      }
      case PendingEvent::TouchChange: {
        Vector2 p = toScreen(e.x, e.y);
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (it == touches.end()) {
          touches.push_back({e.fingerId, p, e.phase});
        } else {
          it->position = p;
          it->phase = e.phase;
        }
        break;
      }
      case PendingEvent::KeyDown: Input::PressKey(e.key); break;
      case PendingEvent::Blur:
        focusLost_ = true;
        Screen::SetFocused(false);
        break;
      case PendingEvent::Focus: Screen::SetFocused(true); break;
    }
  }
  Input::SetTouches(std::move(touches));
  Screen::SetSize(drawW, drawH);
  return true;  // a page is closed with its tab, never from inside
}

void Window::Swap() {}

// The browser's animation frame keeps to the display: nothing to wait for here.
void Window::PaceFrame(int) {}

int Window::refreshRate() const { return 60; }

bool OpenUrlInBrowser(const std::string& url) {
  // With "noopener" the browser hands back no window even when it opened the page.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  return true;
}

}  // namespace engine

// The page covers the game (the "turn your phone" screen) or uncovers it: to the game it is the
// focus lost or back, as when the page is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void ufocat_page_focus(int focused) {
  engine::PendingEvent ev{};
  ev.kind = focused ? engine::PendingEvent::Focus : engine::PendingEvent::Blur;
  engine::Push(ev);
}
