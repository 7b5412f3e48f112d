// The eight sounds are synthesized at start; this keeps that quick (target: all eight < 50 ms).
#include <benchmark/benchmark.h>

#include "game/assets/SoundClips.h"

// Each pass also times the release of the previous set's clips, since the result lives inside the
// loop body.
static void BM_SynthesizeAllSoundClips(benchmark::State& state) {
  for (auto _ : state) {
    auto all = SoundClips::Synthesize();
    benchmark::DoNotOptimize(all.gameAmbience->data().data());
  }
}
BENCHMARK(BM_SynthesizeAllSoundClips)->Unit(benchmark::kMillisecond);

template <SoundClips::Clip (*Make)()>
static void BM_SynthesizeOne(benchmark::State& state) {
  for (auto _ : state) {
    auto clip = Make();
    // Asking for the data matters: a lazy clip makes its samples only then.
    benchmark::DoNotOptimize(clip->data().data());
  }
}
// The given names share a prefix, so one benchmark filter can select the single-clip runs.
BENCHMARK_TEMPLATE(BM_SynthesizeOne, SoundClips::MainMenuAmbience)->Name("BM_Synthesize/MainMenuAmbience")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SynthesizeOne, SoundClips::GameAmbience)->Name("BM_Synthesize/GameAmbience")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SynthesizeOne, SoundClips::Explosion)->Name("BM_Synthesize/Explosion")->Unit(benchmark::kMillisecond);
