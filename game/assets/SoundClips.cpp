#include "game/assets/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/assets/SoundSynth.h"

using namespace SoundSynth;

namespace {

constexpr float kPeak = 0.89f;  // about -1 dB
constexpr int kBlock = 32;      // control values change every 32 samples, in between they glide

SoundClips::Clip MakeClip(const char* name, const Buffer& b, float peak = kPeak) {
  return engine::AudioClip::Create(name, kRate, b.ToPcm(peak));
}

int At(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

float Lerp(float a, float b, float u) { return a + (b - a) * u; }

// Raised-cosine rise from 0 to 1 over x in [0, 1].
float Ease(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return 0.5f - 0.5f * std::cos(3.14159265f * x);
}

// Adds an event of `len` seconds at `start`. gain(t) runs once a block (and may retune the
// signal); signal() gives the next raw sample.
template <class Gain, class Signal>
void Render(Buffer& b, float start, float len, Gain&& gain, Signal&& signal) {
  int s0 = At(start);
  int count = At(len);
  float g0 = gain(0.0f);
  for (int block = 0; block < count; block += kBlock) {
    int m = std::min(kBlock, count - block);
    float g1 = gain(static_cast<float>(block + m) / kRate);
    const float dg = (g1 - g0) / static_cast<float>(m);
    float samples[kBlock];
    for (int k = 0; k < m; ++k) samples[k] = (g0 + dg * static_cast<float>(k)) * signal();
    b.Runs(s0 + block, m, [&](float* out, int first, int run) {
      for (int k = 0; k < run; ++k) out[k] += samples[first + k];
    });
    g0 = g1;
  }
}

// Attack, hold and a short release at the end of an event of length `len`.
float Envelope(float t, float attack, float release, float len) {
  float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
  float r = release > 0.0f ? std::clamp((len - t) / release, 0.0f, 1.0f) : 1.0f;
  return a * r;
}

// A decaying tone: the pitch glides from f0 to f1 over `glide` seconds.
void Tone(Buffer& b, Wave wave, float start, float len, float f0, float f1, float glide, float level,
          float attack, float decay) {
  const float* table = Table(wave);
  Phase phase = 0, step = Step(f0);
  Render(
      b, start, len,
      [&](float t) {
        if (glide > 0.0f) step = Step(Lerp(f0, f1, std::min(1.0f, t / glide)));
        return level * Envelope(t, attack, 0.01f, len) * (decay > 0.0f ? std::exp(-t / decay) : 1.0f);
      },
      [&] {
        float v = Read(table, phase);
        phase += step;
        return v;
      });
}

// A sustained chord: every note fades in and out slowly and swells gently at its own rate.
struct PadVoice {
  float freq, level, swellHz, swellPhase;
};
template <std::size_t N>
void PadChord(Buffer& b, float start, float len, float fade, const PadVoice (&notes)[N]) {
  const float* table = Table(Wave::Soft);
  Phase phase[N] = {}, step[N];
  for (std::size_t v = 0; v < N; ++v) step[v] = Step(notes[v].freq);
  auto gains = [&](float t, float (&g)[N]) {
    float env = Ease(t / fade) * Ease((len - t) / fade);
    for (std::size_t v = 0; v < N; ++v) {
      g[v] = notes[v].level * env * (1.0f + 0.15f * Sine(notes[v].swellHz * t + notes[v].swellPhase));
    }
  };
  int s0 = At(start);
  int count = At(len);
  float g0[N], g1[N];
  gains(0.0f, g0);
  for (int block = 0; block < count; block += kBlock) {
    int m = std::min(kBlock, count - block);
    gains(static_cast<float>(block + m) / kRate, g1);
    float samples[kBlock] = {};
    for (std::size_t v = 0; v < N; ++v) {
      const float dg = (g1[v] - g0[v]) / static_cast<float>(m);
      Phase p = phase[v];
      for (int k = 0; k < m; ++k) {
        samples[k] += (g0[v] + dg * static_cast<float>(k)) * Read(table, p);
        p += step[v];
      }
      phase[v] = p;
      g0[v] = g1[v];
    }
    b.Runs(s0 + block, m, [&](float* out, int first, int run) {
      for (int k = 0; k < run; ++k) out[k] += samples[first + k];
    });
  }
}

// A burst of filtered noise: `mode` 0 low-pass, 1 band-pass, 2 high-pass.
void NoiseHit(Buffer& b, Noise& noise, float start, float len, float cutoff, float q, int mode, float level,
              float decay) {
  Svf f;
  f.Set(cutoff, q);
  Render(
      b, start, len, [&](float t) { return level * Envelope(t, 0.002f, 0.01f, len) * std::exp(-t / decay); },
      [&] {
        f.Process(noise.Next());
        return mode == 0 ? f.low : mode == 1 ? f.band : f.high;
      });
}

// A voice made of harmonics of f0 shaped by three formants, with keyframes in time.
struct VoiceKey {
  float t, f0, amp, f1, f2, f3, nasal;
};

void RenderVoice(Buffer& b, const std::vector<VoiceKey>& keys, float vibratoHz, float vibratoDepth) {
  constexpr int kMaxHarmonics = 24;
  const float* sine = Table(Wave::Sine);
  float len = keys.back().t;
  int n = std::min(At(len), b.size());
  Phase phase = 0, step = 0;
  std::size_t k = 0;
  // Harmonic levels glide across each block so the formant moves make no zipper noise.
  float amps[kMaxHarmonics] = {};
  float glide[kMaxHarmonics] = {};
  int harmonics = 0;
  float amp = 0.0f;
  for (int i = 0; i < n; ++i) {
    if (i % kBlock == 0) {
      float t = static_cast<float>(i) / kRate;
      while (k + 2 < keys.size() && keys[k + 1].t <= t) ++k;
      const VoiceKey& a = keys[k];
      const VoiceKey& c = keys[k + 1];
      float u = Ease(c.t > a.t ? (t - a.t) / (c.t - a.t) : 1.0f);
      float f0 = Lerp(a.f0, c.f0, u) * (1.0f + vibratoDepth * Sine(vibratoHz * t));
      amp = Lerp(a.amp, c.amp, u);
      step = Step(f0);
      const float open = 1.0f - Lerp(a.nasal, c.nasal, u);
      const float formant[3][3] = {{Lerp(a.f1, c.f1, u), 110.0f, 1.0f},
                                   {Lerp(a.f2, c.f2, u), 160.0f, 0.7f * open},
                                   {Lerp(a.f3, c.f3, u), 240.0f, 0.3f * open}};
      int count = std::min(kMaxHarmonics, static_cast<int>(0.45f * kRate / f0));
      // A harmonic that drops out above the top fades out over the block.
      for (int h = count; h < harmonics; ++h) glide[h] = -amps[h] / kBlock;
      for (int h = 0; h < count; ++h) {
        float fh = f0 * static_cast<float>(h + 1);
        float g = 0.0f;
        for (const auto& fm : formant) {
          float d = (fh - fm[0]) / (fm[1] * 0.5f);
          g += fm[2] / (1.0f + d * d);
        }
        float target = amp * g / std::sqrt(static_cast<float>(h + 1));
        glide[h] = (target - amps[h]) / kBlock;
      }
      harmonics = std::max(harmonics, count);
    }
    float v = 0.0f;
    for (int h = 0; h < harmonics; ++h) {
      amps[h] += glide[h];
      v += amps[h] * Read(sine, phase * static_cast<Phase>(h + 1));
    }
    b[i] += v;
    phase += step;
  }
}

}  // namespace

SoundClips::Clip SoundClips::CountDown() {
  Buffer b(0.16f, false);
  Tone(b, Wave::Soft, 0.0f, 0.16f, 880.0f, 880.0f, 0.0f, 1.0f, 0.004f, 0.0f);
  // Soften the tail so the beep ends clean.
  for (int i = 0; i < b.size(); ++i) b[i] *= Ease((b.size() - i) / (0.04f * kRate));
  return MakeClip("CountDown", b);
}

SoundClips::Clip SoundClips::Explosion() {
  const float len = 1.8f;
  Buffer b(len, false);
  Noise noise(0x5eed01);
  Svf blast, rumble;
  rumble.Set(140.0f, 0.7f);
  const float* sine = Table(Wave::Sine);
  Phase thumpPhase = 0;
  float crackle = 0.0f;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0) blast.Set(180.0f + 3800.0f * std::exp(-t / 0.22f), 0.8f);
    float fade = Envelope(t, 0.004f, 0.25f, len);
    blast.Process(noise.Next());
    rumble.Process(noise.Next());
    float v = 0.9f * blast.low * std::exp(-t / 0.45f);
    v += 1.6f * rumble.low * std::exp(-t / 0.9f);
    float thumpHz = 38.0f + 90.0f * std::exp(-t / 0.08f);
    v += 0.8f * Read(sine, thumpPhase) * std::exp(-t / 0.25f);
    thumpPhase += Step(thumpHz);
    // Debris: sparse clicks that thin out.
    if (noise.Next() > 1.0f - 0.004f * std::exp(-t / 0.4f)) crackle = noise.Next() > 0.0f ? 1.0f : -1.0f;
    v += 0.35f * crackle * std::fabs(noise.Next());
    crackle *= 0.9f;
    b[i] = v * fade;
  }
  return MakeClip("Explosion", b);
}

SoundClips::Clip SoundClips::MainMenuAmbience() {
  const float slot = 4.0f;
  Buffer b(4 * slot, true);
  // Cmaj7, Am7, Fmaj7, G6: slow, warm, each chord fading into the next.
  const float chords[4][4] = {{48, 55, 59, 64}, {45, 52, 55, 60}, {41, 48, 52, 57}, {43, 50, 52, 59}};
  for (int c = 0; c < 4; ++c) {
    PadVoice notes[4];
    for (int v = 0; v < 4; ++v) notes[v] = {Midi(chords[c][v]), v == 0 ? 0.22f : 0.15f, 0.2f + 0.03f * v, 0.25f * v};
    PadChord(b, c * slot - 1.0f, slot + 2.0f, 1.6f, notes);
  }
  // A bell now and then, two octaves up, from the chord that sounds.
  Noise pick(0xbe11);
  for (int i = 0; i < 16; ++i) {
    float t = i * 1.0f + 0.5f;
    const float* chord = chords[static_cast<int>(t / slot) % 4];
    int v = static_cast<int>((pick.Next() * 0.5f + 0.5f) * 3.99f);
    if (i % 4 == 3) continue;  // room to breathe
    Tone(b, Wave::Sine, t, 2.0f, Midi(chord[v] + 24), Midi(chord[v] + 24), 0.0f, 0.1f, 0.01f, 0.45f);
  }
  return MakeClip("MainMenuAmbience", b, 0.7f);
}

SoundClips::Clip SoundClips::GameAmbience() {
  const float beat = 0.4f;  // 150 beats a minute
  const int bars = 8;
  Buffer b(bars * 4 * beat, true);
  Noise noise(0x9a3e);
  // Am Am F F C C G G.
  const float roots[4] = {45, 41, 48, 43};
  const float arps[4][4] = {{57, 60, 64, 69}, {53, 57, 60, 65}, {55, 60, 64, 67}, {55, 59, 62, 67}};
  const int bassPattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
  const int arpPattern[8] = {0, 1, 2, 3, 2, 1, 3, 2};
  for (int bar = 0; bar < bars; ++bar) {
    int chord = bar / 2;
    float barStart = bar * 4 * beat;
    for (int q = 0; q < 4; ++q) {
      float t = barStart + q * beat;
      // Kick on every beat, clap on two and four, hats between.
      Tone(b, Wave::Sine, t, 0.25f, 160.0f, 50.0f, 0.06f, 0.7f, 0.002f, 0.12f);
      if (q % 2 == 1) NoiseHit(b, noise, t, 0.15f, 1800.0f, 1.2f, 1, 0.5f, 0.06f);
      NoiseHit(b, noise, t + beat * 0.5f, 0.05f, 4000.0f, 0.8f, 2, 0.18f, 0.02f);
    }
    for (int e = 0; e < 8; ++e) {
      float t = barStart + e * beat * 0.5f;
      float f = Midi(roots[chord] + bassPattern[e]);
      Tone(b, Wave::Saw, t, 0.19f, f, f, 0.0f, 0.32f, 0.005f, 0.12f);
    }
    for (int s = 0; s < 16; ++s) {
      float t = barStart + s * beat * 0.25f;
      float f = Midi(arps[chord][arpPattern[(s + bar) % 8]] + 12);
      Tone(b, Wave::Square, t, 0.1f, f, f, 0.0f, 0.1f, 0.003f, 0.06f);
    }
    if (bar % 2 == 0) {
      PadVoice notes[3];
      for (int v = 0; v < 3; ++v) notes[v] = {Midi(arps[chord][v]), 0.05f, 0.5f, 0.3f * v};
      PadChord(b, barStart, 8 * beat, 0.4f, notes);
    }
  }
  return MakeClip("GameAmbience", b, 0.7f);
}

SoundClips::Clip SoundClips::UfoFly() {
  const float len = 1.6f, peakAt = 1.0f;
  Buffer b(len, false);
  Noise noise(0x0f0);
  Svf air;
  const float* sine = Table(Wave::Sine);
  Phase hum = 0;
  for (int i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float rise = std::min(1.0f, t / peakAt);
    float fall = t > peakAt ? (t - peakAt) / (len - peakAt) : 0.0f;
    if (i % 32 == 0) air.Set(t < peakAt ? 300.0f * std::pow(10.0f, rise) : Lerp(3000.0f, 1100.0f, fall), 3.0f);
    float env = t < peakAt ? rise * rise : std::pow(1.0f - fall, 1.5f);
    air.Process(noise.Next());
    float v = air.band * env;
    float humHz = (600.0f + 700.0f * t / len) * (1.0f + 0.06f * Sine(9.0f * t));
    v += 0.22f * env * Read(sine, hum);
    hum += Step(humHz);
    b[i] = v;
  }
  return MakeClip("UfoFly", b);
}

SoundClips::Clip SoundClips::Miau() {
  // m - i - a - u: the pitch climbs, then sinks as the mouth closes.
  Buffer b(0.75f, false);
  RenderVoice(b,
              {{0.00f, 500, 0.0f, 300, 1200, 2600, 1.0f},
               {0.06f, 540, 0.45f, 300, 1300, 2700, 0.9f},
               {0.14f, 650, 1.0f, 380, 2300, 3000, 0.1f},
               {0.30f, 780, 1.0f, 850, 1500, 2800, 0.0f},
               {0.50f, 640, 0.8f, 700, 1100, 2600, 0.0f},
               {0.75f, 470, 0.0f, 380, 750, 2400, 0.2f}},
              5.5f, 0.015f);
  return MakeClip("Miau", b);
}

SoundClips::Clip SoundClips::OhNo() {
  // "Oh" held, a nasal "n", then "no" sliding all the way down.
  Buffer b(1.25f, false);
  RenderVoice(b,
              {{0.00f, 290, 0.0f, 500, 850, 2500, 0.0f},
               {0.05f, 290, 1.0f, 500, 850, 2500, 0.0f},
               {0.38f, 255, 0.9f, 480, 820, 2450, 0.0f},
               {0.46f, 262, 0.1f, 270, 1000, 2400, 1.0f},
               {0.55f, 268, 0.15f, 270, 1000, 2400, 1.0f},
               {0.62f, 262, 1.0f, 500, 860, 2500, 0.0f},
               {1.05f, 150, 0.75f, 430, 760, 2400, 0.0f},
               {1.25f, 118, 0.0f, 400, 720, 2350, 0.0f}},
              5.0f, 0.02f);
  return MakeClip("OhNo", b);
}

SoundClips::Clip SoundClips::SuckWeener() {
  // A quick slurp up into a ringing high note.
  Buffer b(0.4f, false);
  Tone(b, Wave::Soft, 0.0f, 0.07f, 700.0f, Midi(88), 0.04f, 0.6f, 0.003f, 0.0f);   // E6
  Tone(b, Wave::Soft, 0.07f, 0.33f, Midi(95), Midi(95), 0.0f, 1.0f, 0.002f, 0.12f);  // B6
  return MakeClip("SuckWeener", b);
}

namespace {
SoundClips::Clip Lazily(const char* name, float seconds, SoundClips::Clip (*make)()) {
  return engine::AudioClip::CreateLazy(name, kRate, At(seconds), [make] { return make()->data(); });
}
}  // namespace

SoundClips::All SoundClips::Lazy() {
  // The lengths are the ones each clip's buffer is made with.
  return {Lazily("CountDown", 0.16f, CountDown),   Lazily("Explosion", 1.8f, Explosion),
          Lazily("MainMenuAmbience", 16.0f, MainMenuAmbience), Lazily("GameAmbience", 12.8f, GameAmbience),
          Lazily("UfoFly", 1.6f, UfoFly),         Lazily("Miau", 0.75f, Miau),
          Lazily("OhNo", 1.25f, OhNo),            Lazily("SuckWeener", 0.4f, SuckWeener)};
}

SoundClips::All SoundClips::Synthesize() {
  return {CountDown(), Explosion(), MainMenuAmbience(), GameAmbience(), UfoFly(), Miau(), OhNo(), SuckWeener()};
}
