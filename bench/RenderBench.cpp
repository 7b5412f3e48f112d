// The drawing of one play frame at level 20, in a 540x960 window on SDL's offscreen driver: the
// star layers, the ship with its cat, a shower of meteors with their trails, weeners, a catch
// burst and the play screen's labels and buttons. Counters: the median and 95th percentile of
// the main thread's CPU time per frame (ms), and of the wall time with the GPU work finished.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Camera.h"
#include "engine/runtime/Transform.h"
#include "engine/base/Clock.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenDrawCollector.h"
#include "engine/ui/Text.h"
#include "game/assets/EffectVisuals.h"
#include "game/assets/MeteorVisuals.h"
#include "game/assets/ShipVisuals.h"
#include "game/assets/StarLayer.h"
#include "game/assets/UiLooks.h"
#include "game/assets/WeenerVisuals.h"

using namespace engine;

namespace {

// Counts the calling thread alone, so time spent blocked or used by other threads, such as a
// driver's workers, stays out.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Takes its own copy to sort and picks the nearest rank. For 300 samples, 0.95 gives 0.95 * 299 +
// 0.5 = 284.55, so entry 284; 0.5 gives entry 150. No samples give 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

GameObject& Ui(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent.transform());
  RectTransform::Of(*go).Place(anchor, size, pos);
  return *go;
}

void Label(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, const std::string& text) {
  Text* t = Ui(parent, name, anchor, {600.0f, 100.0f}, pos).AddComponent<Text>();
  t->SetText(text);
  t->fontSize = 64.0f;
  t->bold = true;
}

// Builds into the current world, so the engine must already exist.
void BuildLevel20Frame() {
  UiLooks::Install();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>();
  StarLayer::Add(*GameObject::Create("StarsBack"), false);
  StarLayer::Add(*GameObject::Create("StarsFront"), true);
  GameObject* ship = GameObject::Create("ship");
  ship->transform().SetPosition({0.0f, -9.0f, 25.0f});
  ShipVisuals::Add(*ship, BuyableId::watermelon_ship);
  // Far more meteors than level 20 keeps on screen at once, to leave room.
  for (int i = 0; i < 24; ++i) {
    GameObject* m = GameObject::Create("Meteor(Clone)");
    // The meteors form a diagonal from (-7, 14) down to (6.8, -11.3), spread over the view instead
    // of stacked on each other.
    m->transform().SetPosition({-7.0f + 0.6f * i, 14.0f - 1.1f * i, 25.0f});
    MeteorVisuals::Add(*m);
  }
  for (int i = 0; i < 6; ++i) {
    GameObject* w = GameObject::Create("Weener(Clone)");
    // The weeners slope the other way, from (6, 10) to (-5, -5), and cross the line of meteors.
    w->transform().SetPosition({6.0f - 2.2f * i, 10.0f - 3.0f * i, 25.0f});
    WeenerVisuals::Add(*w);
  }
  GameObject* burst = GameObject::Create("Catch(Clone)");
  burst->transform().SetPosition({1.0f, -6.0f, 25.0f});
  EffectVisuals::AddPickup(*burst);

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Label(*canvas, "Score", {0.5f, 1.0f}, {0.0f, -100.0f}, "48210");
  Label(*canvas, "Level", {0.0f, 1.0f}, {320.0f, -200.0f}, "Level 20");
  Label(*canvas, "Weeners", {1.0f, 1.0f}, {-320.0f, -200.0f}, "1234");
  GameObject& pause = Ui(*canvas, "BTNPause", {1.0f, 1.0f}, {140.0f, 140.0f}, {-100.0f, -100.0f});
  pause.AddComponent<Image>();
  pause.AddComponent<Button>();
  GameObject& x2 = Ui(*canvas, "BTNAdx2", {0.5f, 0.0f}, {360.0f, 130.0f}, {0.0f, 140.0f});
  x2.AddComponent<Image>()->color = {1.0f, 0.6f, 0.2f, 1.0f};
  x2.AddComponent<Button>();
  // The label is a child of the button, not of the canvas, so its centre anchor and zero offset
  // refer to the button.
  Label(x2, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, "Score x2");
}

void RenderLevel20Frame(benchmark::State& state) {
  // The last argument keeps a driver already chosen in the environment, so the bench can also be
  // run on a visible window. It has to be set before the window opens, because SDL reads it when
  // its video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetStderr(false);
  auto window = std::make_unique<DesktopWindow>();
  std::string error;
  if (!window->Open("bench", 540, 960, error)) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  // Uses the drawable size in pixels, which can differ from the requested 540x960 on a scaled
  // display. It is set before any canvas is built.
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  VirtualClock clock;
  {
    // The window is declared outside this block and outlives the engine, so the GL context is
    // still there when the renderer shuts down.
    Engine engine(clock);
    if (!Renderer::Install(engine)) {
      state.SkipWithError("the renderer did not start");
      return;
    }
    Renderer::SetScreenSource(&ScreenDrawCollector::Collect);
    BuildLevel20Frame();
    // Let the trails and the burst fill up, and everything upload once.
    for (int i = 0; i < 20; ++i) {
      // The virtual clock moves only here, so the warm-up is 20 / 60, a third of a second of scene
      // time, however slow the machine is.
      clock.Advance(1.0 / 60.0);
      engine.Frame();
    }
    // Waits for the warm-up's GPU work, which would otherwise be charged to the first wall sample.
    glFinish();
    std::vector<double> cpu, wall;
    for (auto _ : state) {
      double c0 = ThreadCpuMs();
      auto w0 = std::chrono::steady_clock::now();
      // Only the drawing is repeated: the loop neither advances the clock nor runs an engine
      // frame, so each sample draws the scene as the warm-up left it.
      Renderer::DrawFrame();
      // The CPU sample is taken before glFinish and so leaves out the wait for the GPU, while the
      // wall sample below is taken after it and includes that wait. The swap falls outside both.
      cpu.push_back(ThreadCpuMs() - c0);
      glFinish();
      wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
      window->Swap();
    }
    // These are the last frame's counts, read before the renderer shuts down.
    Renderer::FrameCounts counts = Renderer::lastCounts();
    state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
    state.counters["cpu_p95_ms"] = Percentile(cpu, 0.95);
    state.counters["wall_median_ms"] = Percentile(wall, 0.5);
    state.counters["wall_p95_ms"] = Percentile(wall, 0.95);
    state.counters["meshes"] = counts.meshes;
    state.counters["particles"] = counts.particles;
    state.counters["draw_calls"] = counts.drawCalls;
    Renderer::Shutdown();
  }
}
// Fixing the iterations gives the percentiles 300 samples. The library's own time per iteration
// also covers the swap, so it can exceed the wall counters.
BENCHMARK(RenderLevel20Frame)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace
