#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Camera.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/base/Trace.h"
#include "engine/render/GlContext.h"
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

// Mesa's rasterizers on the CPU: their threads work on what was flushed while the main thread
// sets up the rest (on a GPU, and most of all a phone's, a flush mid-frame only costs).
bool SoftwareRasterizer(const std::string& renderer) {
  return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

using SteadyTime = std::chrono::steady_clock;

// Rows of the back buffer compared to tell whether the window kept its picture since it was drawn.
constexpr int kKeptRows = 6;
// Frames in a row that found the picture gone before every frame is drawn whole for good (a
// window that swaps between two or three buffers misses once or twice, then finds its own).
constexpr int kKeptMisses = 3;

struct State {
  RenderContext context;
  // What the last drawn frame of screen elements alone looked like (0: not such a frame).
  uint64_t shown = 0;
  // Screens whose models turn (the shop): the look of the last whole frame with its models
  // counted by their rects, and its rows outside the models as that frame left them. A frame of
  // the same look finding those rows in the back buffer draws only inside the models' rects.
  uint64_t kept = 0;
  std::vector<uint8_t> keptRows, readRows;
  std::vector<ScreenRect> moving;
  int keptMisses = 0;
  bool keepOff = false;
  bool drawn = true;
  FrameTimes drawTimes;
  FrameTimes intervals;
  SteadyTime::time_point lastFrameStart{};
  bool haveLastFrame = false;
};

std::unique_ptr<State> gState;
ScreenDrawSource gScreenSource;
FrameTimes gEmptyTimes;

// The kept rows of the back buffer as they stand, the models' rects blanked (they are drawn
// anew every frame).
void ReadRows(const RenderContext& c, const std::vector<ScreenRect>& moving, std::vector<uint8_t>& rows) {
  const size_t stride = static_cast<size_t>(c.width) * 4;
  rows.assign(stride * kKeptRows, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int k = 0; k < kKeptRows; ++k) {
    const int y = (2 * k + 1) * c.height / (2 * kKeptRows);
    uint8_t* row = rows.data() + stride * k;
    glReadPixels(0, y, c.width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row);
    for (const ScreenRect& r : moving) {
      if (y + 1 < r.y || y > r.yMax() + 1) continue;
      const int x0 = std::clamp(static_cast<int>(std::floor(r.x)) - 1, 0, c.width);
      const int x1 = std::clamp(static_cast<int>(std::ceil(r.xMax())) + 1, 0, c.width);
      if (x1 > x0) std::memset(row + x0 * 4, 0, static_cast<size_t>(x1 - x0) * 4);
    }
  }
}

// Whether the back buffer still holds the last whole frame's picture outside the models.
bool PictureKept(State& s) {
  if (s.keepOff || s.kept == 0) return false;
  ReadRows(s.context, s.moving, s.readRows);
  if (s.readRows == s.keptRows) {
    s.keptMisses = 0;
    return true;
  }
  if (++s.keptMisses >= kKeptMisses) {
    s.keepOff = true;
    Log::Info("The window does not keep its picture from one frame to the next: every frame is drawn whole");
  }
  return false;
}

// Only the models' rects, a pixel around each, are drawn: the scissor holds their bounds.
void ClipToModels(RenderContext& c, const std::vector<ScreenRect>& moving) {
  float x0 = static_cast<float>(c.width), y0 = static_cast<float>(c.height), x1 = 0.0f, y1 = 0.0f;
  for (const ScreenRect& r : moving) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.xMax());
    y1 = std::max(y1, r.yMax());
  }
  c.clipX = std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, c.width);
  c.clipY = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, c.height);
  c.clipWidth = std::clamp(static_cast<int>(std::ceil(x1)) + 1, 0, c.width) - c.clipX;
  c.clipHeight = std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, c.height) - c.clipY;
  // An empty box would mean "the whole frame": one pixel instead.
  c.clipWidth = std::max(1, c.clipWidth);
  c.clipHeight = std::max(1, c.clipHeight);
}

// False when the frame would show what the last one shows.
bool DrawScene(bool always) {
  State& s = *gState;
  RenderContext& c = s.context;
  c.width = std::max(1, Screen::width());
  c.height = std::max(1, Screen::height());
  Camera* camera = World::Exists() ? Camera::main() : nullptr;
  const Color bg = camera ? camera->backgroundColor : Color{0.02f, 0.02f, 0.08f, 1.0f};
  if (gScreenSource && World::Exists()) gScreenSource(c.width, c.height, c.screen);
  else c.screen.Clear();
  // Menus that stand still cost nothing to show again. (Worlds without a camera draw nothing.)
  s.moving.clear();
  const bool world = camera && WorldPass::HasAnything(c.screen.screenRoots);
  const uint64_t look = world ? 0 : ScreenLook(c.screen, c.width, c.height, bg, s.moving);
  bool part = false;
  if (s.moving.empty()) {
    if (!always && look != 0 && look == s.shown) return false;
    s.shown = look;
    s.kept = 0;
  } else {
    // A turning model changes its rect alone: the rest stays as the back buffer holds it.
    s.shown = 0;
    part = !always && look == s.kept && PictureKept(s);
  }
  c.clipWidth = 0;
  if (part) ClipToModels(c, s.moving);

  c.counts = {};
  c.batch.quads = 0;
  c.batch.drawCalls = 0;
  GpuUploads::EmptyTrash();
  glViewport(0, 0, c.width, c.height);
  if (c.clipped()) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(c.clipX, c.clipY, c.clipWidth, c.clipHeight);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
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
  if (c.clipped()) {
    glDisable(GL_SCISSOR_TEST);
    c.clipWidth = 0;
  } else if (!s.moving.empty() && !s.keepOff) {
    // What the next frames compare the back buffer with.
    ReadRows(c, s.moving, s.keptRows);
    s.kept = look;
  }
  return true;
}

}  // namespace

bool Renderer::Install(Engine& engine) {
  if (!gState) {
    if (!GlContext::current()) {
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
    const std::string rendererName = renderer ? reinterpret_cast<const char*>(renderer) : "?";
    Log::Info("Renderer: " + rendererName + ", " + (version ? reinterpret_cast<const char*>(version) : "?"));
    gState->context.sendInParts = SoftwareRasterizer(rendererName);
  }
  engine.AddRenderHook([] { DrawFrame(); });
  return true;
}

bool Renderer::installed() { return gState != nullptr; }

bool Renderer::frameDrawn() { return !gState || gState->drawn; }

void Renderer::Invalidate() {
  if (!gState) return;
  gState->shown = 0;
  gState->kept = 0;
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

void Renderer::Clear(int width, int height, const Color& colour) {
  glViewport(0, 0, width, height);
  glClearColor(colour.r, colour.g, colour.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
