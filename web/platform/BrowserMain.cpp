// The program in the browser: the page passes its arguments (web/glue.js makes them from the
// address's query), and the browser's animation frame calls one frame at a time. A few calls
// let a page or a test ask where a button is and how the game stands.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/math/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Autoplay.h"
#include "game/gameplay/PlayManager.h"
#include "game/gameplay/Ufo.h"

namespace {

GameApp* gApp = nullptr;
// How long the last frames took to compute and draw, in milliseconds (the page's figures).
std::vector<double> gFrameMs;
size_t gFrameNext = 0;
constexpr size_t kFramesKept = 600;
int gFrames = 0;

void Frame() {
  if (!gApp) return;
  ++gFrames;
  double start = emscripten_get_now();
  gApp->Frame();
  double ms = emscripten_get_now() - start;
  if (gFrameMs.size() < kFramesKept) {
    gFrameMs.push_back(ms);
  } else {
    gFrameMs[gFrameNext] = ms;
  }
  gFrameNext = (gFrameNext + 1) % kFramesKept;
  if (gApp->ended()) {
    int code = gApp->exitCode();
    emscripten_cancel_main_loop();
    delete gApp;  // writes the trace's last line
    gApp = nullptr;
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
  }
}

void Fail(const std::string& error) {
  engine::Log::Error(error);
  EM_ASM({ if (Module.onGameError) Module.onGameError(UTF8ToString($0)); }, error.c_str());
}

}  // namespace

extern "C" {

// The screen point (pixels from the bottom left) of a UI element; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int ufocat_point_of(const char* name, float* xy) {
  if (!gApp) return 0;
  auto p = engine::EventSystem::ScreenPointOf(name);
  if (!p) return 0;
  xy[0] = p->x;
  xy[1] = p->y;
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* ufocat_game_state() { return GameStateName(GameManager::gameState); }

// The ship's position in the play scene; 0 outside it.
EMSCRIPTEN_KEEPALIVE int ufocat_ship_position(float* xyz) {
  PlayManager* pm = gApp ? engine::FindObjectOfType<PlayManager>() : nullptr;
  engine::GameObject* ship = pm ? pm->ufo.get() : nullptr;
  if (!ship) return 0;
  engine::Vector3 p = ship->transform().position();
  xyz[0] = p.x;
  xyz[1] = p.y;
  xyz[2] = p.z;
  return 1;
}

// The screen rectangle (pixels from the bottom left: x, y, width, height) of the ship's collider,
// and the screen's width and height; 0 outside the play scene.
EMSCRIPTEN_KEEPALIVE int ufocat_ship_screen_rect(float* out) {
  PlayManager* pm = gApp ? engine::FindObjectOfType<PlayManager>() : nullptr;
  engine::GameObject* ship = pm ? pm->ufo.get() : nullptr;
  Ufo* ufo = ship ? ship->GetComponent<Ufo>() : nullptr;
  engine::MeshCollider* collider = ufo ? ufo->mc.get() : nullptr;
  engine::Camera* cam = engine::Camera::main();
  if (!collider || !cam) return 0;
  // The box's eight corners lie at different depths: each is projected.
  engine::Bounds b = collider->bounds();
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int corner = 0; corner < 8; ++corner) {
    engine::Vector3 c(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                      corner & 4 ? b.max().z : b.min().z);
    engine::Vector3 p = cam->WorldToScreenPoint(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  out[0] = x0;
  out[1] = y0;
  out[2] = x1 - x0;
  out[3] = y1 - y0;
  out[4] = static_cast<float>(engine::Screen::width());
  out[5] = static_cast<float>(engine::Screen::height());
  return 1;
}

// The bot that plays through the input path, on or off.
EMSCRIPTEN_KEEPALIVE void ufocat_autoplay(int on) { Autoplay::SetEnabled(on != 0); }

// Frames run since the start.
EMSCRIPTEN_KEEPALIVE int ufocat_frame_count() { return gFrames; }

// Frames measured, median and 95th percentile of their time in ms, over the last 600 frames.
EMSCRIPTEN_KEEPALIVE int ufocat_frame_times(double* medianAndP95) {
  if (gFrameMs.empty()) return 0;
  std::vector<double> sorted = gFrameMs;
  std::sort(sorted.begin(), sorted.end());
  medianAndP95[0] = sorted[sorted.size() / 2];
  medianAndP95[1] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  return static_cast<int>(sorted.size());
}

// The renderer's own figures: CPU ms per draw (median, p95) and ms between frames (median).
EMSCRIPTEN_KEEPALIVE int ufocat_draw_times(double* out) {
  const engine::FrameTimes& draw = engine::Renderer::drawTimes();
  if (draw.total() == 0) return 0;
  out[0] = draw.Median();
  out[1] = draw.Percentile(0.95);
  out[2] = engine::Renderer::frameIntervals().Median();
  return static_cast<int>(draw.total());
}

}  // extern "C"

int main(int argc, char** argv) {
  std::string error;
  auto options = ParseCommandLine(argc, argv, error);
  if (!options) {
    Fail("ufocat: " + error);
    return 2;
  }
  // The page always draws; the store lives in the folder the page keeps in IndexedDB.
  options->headless = false;
  if (options->dataDir.empty()) options->dataDir = "/ufocat";
  gApp = new GameApp(*options);
  if (!gApp->Init(error)) {
    delete gApp;
    gApp = nullptr;
    Fail(error);
    return error.rfind("script line", 0) == 0 ? 1 : 2;
  }
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
