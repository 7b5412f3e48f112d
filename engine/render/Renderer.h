#pragma once
// Draws the world seen by the main camera, the particles, then the screen elements of every
// canvas over it, with OpenGL 3.3 core kept to what OpenGL ES 3 also has. It runs only where a
// window made a GL context current: headless runs never install it and make no GL call.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/FrameTimes.h"
#include "engine/render/ScreenDrawList.h"

namespace engine {

class Engine;

struct Lighting {
  // Towards the light, in world space (from the upper left, in front of the scene).
  Vector3 direction{-0.45f, 0.7f, -0.55f};
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  Color ambient{0.32f, 0.32f, 0.42f, 1.0f};
};

class Renderer {
 public:
  // Call after the window opened. Puts the drawing at the engine's render step. False (with a
  // log line) where no GL context is current or the shaders do not build.
  static bool Install(Engine& engine);
  static bool installed();
  // Where the screen elements' draw list comes from each frame (the screen elements' system sets
  // it); without one only the world is drawn.
  static void SetScreenSource(ScreenDrawSource source);
  // Frees the GL objects; call while the context still lives.
  static void Shutdown();
  // Where the renderer could not be installed over a window's context (its shaders did not
  // build), the window still shows a colour: the whole drawable of this size cleared to it.
  static void Clear(int width, int height, const Color& colour);

  // One frame into the back buffer (the render step calls it). A frame that would show exactly
  // what the last one showed (screen elements only, none of them changed, no world drawn) is
  // not drawn again: frameDrawn() is then false and the window keeps what it shows. A frame in
  // which only screen models turn in their rects draws only those rects over the back buffer,
  // where the back buffer is found to keep the last frame's picture.
  static void DrawFrame();
  static bool frameDrawn();
  // The next frame is drawn whatever it shows (the window lost what it showed).
  static void Invalidate();
  // Draws the frame as it stands and writes it as a PNG, before any swap. False (with a log
  // line) headless or when the file cannot be written.
  static bool Screenshot(const std::string& path);

  static Lighting lighting;

  // CPU milliseconds spent in DrawFrame, and the time from one frame's drawing to the next.
  static const FrameTimes& drawTimes();
  static const FrameTimes& frameIntervals();
  // "render: ..." with the medians and the frame rate, as a log line and a "frametimes" trace
  // line.
  static void LogFrameTimes();

  // What the last frame drew.
  struct FrameCounts {
    int meshes = 0;
    int culled = 0;
    int particles = 0;
    int uiQuads = 0;
    int drawCalls = 0;
  };
  static FrameCounts lastCounts();
};

}  // namespace engine
