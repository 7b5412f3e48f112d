#pragma once
// Whether a window's GL context is current: the renderer installs itself only then, so a headless
// run makes no GL call. The platform's window says so when it makes its context and when it lets
// it go; the renderer never asks the windowing library.
namespace engine {

class GlContext {
 public:
  static void SetCurrent(bool current);
  static bool current();
};

}  // namespace engine
