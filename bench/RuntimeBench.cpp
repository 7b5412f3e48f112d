/*
 * Measures two costs of the runtime: a frame over many updating behaviours with some sleeping
 * routines, and the start of routines that end at once. Both set up an engine on a virtual clock,
 * which moves only when the bench advances it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {
class Spinner : public Behaviour {
 public:
  float angle = 0.0f;
  void Update() override { angle += 0.01f; }
};

// A wait of 1,000 virtual seconds lasts about 60,000 frames of 1/60, so a routine hardly ever
// wakes.
Routine Sleeper() {
  while (true) co_await Seconds(1000.0);
}

Routine Quick() { co_return; }
}  // namespace

// A frame with 1,000 active behaviours and 100 suspended routines.
static void BM_FrameWith1000Behaviours(benchmark::State& state) {
  VirtualClock clock;
  Engine engine(clock);
  std::vector<Spinner*> spinners;
  for (int i = 0; i < 1000; ++i) spinners.push_back(GameObject::Create("s")->AddComponent<Spinner>());
  for (int i = 0; i < 100; ++i) spinners[i]->StartRoutine(Sleeper());
  clock.Advance(1.0 / 60);
  // One untimed frame keeps first-frame work out of the loop.
  engine.Frame();
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    engine.Frame();
  }
  benchmark::DoNotOptimize(spinners[0]->angle);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

// Starting and finishing 100,000 routines.
static void BM_Start100kRoutines(benchmark::State& state) {
  VirtualClock clock;
  Engine engine(clock);
  auto* host = GameObject::Create("h")->AddComponent<Spinner>();
  for (auto _ : state) {
    // One iteration is the whole batch, so a reported 1 ms means 10 ns per routine.
    for (int i = 0; i < 100000; ++i) host->StartRoutine(Quick());
  }
}
BENCHMARK(BM_Start100kRoutines)->Unit(benchmark::kMillisecond);
