#include "engine/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/runtime/Camera.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/base/Trace.h"
#include "engine/render/GpuTrash.h"
#include "engine/render/GpuUploads.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/ScreenLook.h"
#include "engine/render/StarFieldPass.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldPass.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/World.h"

namespace engine {

Lighting Renderer::lighting;

namespace {

using SteadyTime = std::chrono::steady_clock;

struct State {
  RenderContext context;
  // What the last drawn frame of screen elements alone looked like (0: not such a frame).
  uint64_t shown = 0;
  bool drawn = true;
  FrameTimes drawTimes;
  FrameTimes intervals;
  SteadyTime::time_point lastFrameStart{};
  bool haveLastFrame = false;
};

std::unique_ptr<State> gState;
ScreenDrawSource gScreenSource;
FrameTimes gEmptyTimes;

bool ContextIsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

// False when the frame would show what the last one shows.
bool DrawScene(bool always) {
  RenderContext& c = gState->context;
  c.width = std::max(1, Screen::width());
  c.height = std::max(1, Screen::height());
  Camera* camera = World::Exists() ? Camera::main() : nullptr;
  const Color bg = camera ? camera->backgroundColor : Color{0.02f, 0.02f, 0.08f, 1.0f};
  if (gScreenSource && World::Exists()) gScreenSource(c.width, c.height, c.screen);
  else c.screen.Clear();
  // Menus that stand still cost nothing to show again. (Worlds without a camera draw nothing.)
  const uint64_t look = camera && WorldPass::HasAnything() ? 0 : ScreenLook(c.screen, c.width, c.height, bg);
  if (!always && look != 0 && look == gState->shown) return false;
  gState->shown = look;

  c.counts = {};
  c.batch.quads = 0;
  c.batch.drawCalls = 0;
  GpuUploads::EmptyTrash();
  glViewport(0, 0, c.width, c.height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  c.clearColour = Color{bg.r, bg.g, bg.b, 1.0f};
  c.nothingDrawn = true;
  glClear(GL_COLOR_BUFFER_BIT);
  // The world is x right, y up, z away: a mirror of GL's own, so front faces wind clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (camera) {
    const bool depth = WorldPass::Draw(c, *camera, c.screen.screenRoots);
    ParticlePass::Draw(c, *camera, depth);
  }
  const int worldQuads = c.batch.quads;
  UiPass::Draw(c);
  glBindVertexArray(0);
  c.counts.uiQuads = c.batch.quads - worldQuads;
  c.counts.drawCalls += c.batch.drawCalls;
  if (c.text) c.text->EndFrame();
  return true;
}

}  // namespace

bool Renderer::Install(Engine& engine) {
  if (!gState) {
    if (!ContextIsCurrent()) {
      Log::Info("No GL context: nothing is drawn");
      return false;
    }
    auto s = std::make_unique<State>();
    s->context.es = !epoxy_is_desktop_gl();
    std::string error;
    if (!s->context.programs.Build(s->context.es, error)) {
      Log::Error("The renderer's shaders do not build: " + error);
      return false;
    }
    s->context.batch.Create();
    s->context.text = std::make_unique<TextCache>();
    gState = std::move(s);
    GpuTrash::SetLive(true);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    Log::Info(std::string("Renderer: ") + (renderer ? reinterpret_cast<const char*>(renderer) : "?") + ", " +
              (version ? reinterpret_cast<const char*>(version) : "?"));
  }
  engine.AddRenderHook([] { DrawFrame(); });
  return true;
}

bool Renderer::installed() { return gState != nullptr; }

bool Renderer::frameDrawn() { return !gState || gState->drawn; }

void Renderer::Invalidate() {
  if (gState) gState->shown = 0;
}

void Renderer::SetScreenSource(ScreenDrawSource source) { gScreenSource = std::move(source); }

void Renderer::Shutdown() {
  if (!gState) return;
  RenderContext& c = gState->context;
  c.text.reset();
  GpuUploads::EmptyTrash();
  StarFieldPass::Release();
  c.programs.Release();
  c.batch.Release();
  GpuTrash::SetLive(false);
  gState.reset();
}

void Renderer::DrawFrame() {
  if (!gState) return;
  State& s = *gState;
  SteadyTime::time_point start = SteadyTime::now();
  if (s.haveLastFrame) {
    s.intervals.Add(std::chrono::duration<double, std::milli>(start - s.lastFrameStart).count());
  }
  s.lastFrameStart = start;
  s.haveLastFrame = true;
  s.drawn = DrawScene(false);
  // Nothing to show anew: the frame leaves no draw time (and the texts' pictures do not age).
  if (!s.drawn) return;
  s.drawTimes.Add(std::chrono::duration<double, std::milli>(SteadyTime::now() - start).count());
}

bool Renderer::Screenshot(const std::string& path) {
  if (!gState) {
    Log::Error("screenshot " + path + ": nothing is drawn without a window");
    return false;
  }
  DrawScene(true);
  // What is in the back buffer now is this picture, not the one on show.
  gState->shown = 0;
  const int width = std::max(1, Screen::width());
  const int height = std::max(1, Screen::height());
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (!PngWriter::Write(path, width, height, PngWriter::FromGlRows(width, height, pixels))) return false;
  Log::Info("screenshot " + path);
  return true;
}

const FrameTimes& Renderer::drawTimes() { return gState ? gState->drawTimes : gEmptyTimes; }
const FrameTimes& Renderer::frameIntervals() { return gState ? gState->intervals : gEmptyTimes; }

Renderer::FrameCounts Renderer::lastCounts() {
  if (!gState) return {};
  const RenderCounts& c = gState->context.counts;
  return {c.meshes, c.culled, c.particles, c.uiQuads, c.drawCalls};
}

void Renderer::LogFrameTimes() {
  if (!gState) return;
  const FrameTimes& d = gState->drawTimes;
  const FrameTimes& f = gState->intervals;
  double frameMedian = f.Median();
  double fps = frameMedian > 0.0 ? 1000.0 / frameMedian : 0.0;
  char line[256];
  std::snprintf(line, sizeof line,
                "render: %zu frames, draw median %.2f ms (p95 %.2f, max %.2f), frame median %.2f ms (%.1f fps)",
                d.total(), d.Median(), d.Percentile(0.95), d.Max(), frameMedian, fps);
  Log::Info(line);
  TraceEvent("frametimes")
      .Int("frames", static_cast<long long>(d.total()))
      .Num("drawMedianMs", d.Median())
      .Num("drawP95Ms", d.Percentile(0.95))
      .Num("frameMedianMs", frameMedian)
      .Num("fps", fps)
      .Send();
}

}  // namespace engine
