#pragma once
// Measurements on recorded or synthesized sound: level, dominant frequency, voice pitch.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace SignalProbe {

inline std::vector<float> ToFloat(const std::vector<int16_t>& pcm) {
  std::vector<float> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) out[i] = pcm[i] / 32768.0f;
  return out;
}

// The samples between two times, clamped to what exists.
inline std::vector<float> Slice(const std::vector<float>& s, int rate, double from, double to) {
  auto a = static_cast<size_t>(std::clamp(from * rate, 0.0, static_cast<double>(s.size())));
  auto b = static_cast<size_t>(std::clamp(to * rate, 0.0, static_cast<double>(s.size())));
  return std::vector<float>(s.begin() + static_cast<long>(a), s.begin() + static_cast<long>(std::max(a, b)));
}

inline double Rms(const std::vector<float>& s) {
  if (s.empty()) return 0.0;
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

// Power at one frequency (Goertzel over a Hann window).
inline double PowerAt(const std::vector<float>& s, int rate, double hz) {
  double w = 2.0 * M_PI * hz / rate, c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));
    double s0 = s[i] * hann + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The strongest frequency between lo and hi, found on a coarse grid and then refined.
inline double DominantFrequency(const std::vector<float>& s, int rate, double lo, double hi) {
  auto best = [&](double from, double to, double step) {
    double top = -1.0, at = from;
    for (double f = from; f <= to; f += step) {
      double p = PowerAt(s, rate, f);
      if (p > top) top = p, at = f;
    }
    return at;
  };
  double coarse = best(lo, hi, 10.0);
  return best(coarse - 10.0, coarse + 10.0, 0.5);
}

// Fundamental frequency of a voiced stretch by autocorrelation: the shortest lag whose peak is
// nearly as strong as the strongest (longer lags repeat the period).
inline double Pitch(const std::vector<float>& s, int rate, double lo, double hi) {
  int minLag = static_cast<int>(rate / hi), maxLag = static_cast<int>(rate / lo);
  int n = static_cast<int>(s.size());
  std::vector<double> r;
  for (int lag = minLag; lag <= maxLag && lag < n; ++lag) {
    double num = 0.0, e1 = 0.0, e2 = 0.0;
    for (int i = 0; i + lag < n; ++i) {
      num += s[i] * s[i + lag];
      e1 += s[i] * s[i];
      e2 += s[i + lag] * s[i + lag];
    }
    r.push_back(num / std::sqrt(e1 * e2 + 1e-12));
  }
  if (r.size() < 3) return 0.0;
  double top = *std::max_element(r.begin(), r.end());
  for (size_t i = 1; i + 1 < r.size(); ++i) {
    if (r[i] >= 0.9 * top && r[i] >= r[i - 1] && r[i] >= r[i + 1]) return static_cast<double>(rate) / (minLag + i);
  }
  return static_cast<double>(rate) / (minLag + (std::max_element(r.begin(), r.end()) - r.begin()));
}

}  // namespace SignalProbe
