#pragma once
// Measurements on recorded or synthesized sound: level, dominant frequency, voice pitch.
#include <algorithm>
#include <cmath>
#include <complex>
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

// Magnitudes of the spectrum of a Hann-windowed stretch, zero-padded to `size` (a power of two).
inline std::vector<double> Spectrum(const std::vector<float>& s, size_t size) {
  std::vector<std::complex<double>> x(size);
  size_t n = std::min(s.size(), size);
  for (size_t i = 0; i < n; ++i) {
    double hann = n > 1 ? 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1)) : 1.0;
    x[i] = s[i] * hann;
  }
  // Iterative radix-2 FFT.
  for (size_t i = 1, j = 0; i < size; ++i) {
    size_t bit = size >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= size; len <<= 1) {
    std::complex<double> w(std::cos(-2.0 * M_PI / static_cast<double>(len)), std::sin(-2.0 * M_PI / static_cast<double>(len)));
    for (size_t i = 0; i < size; i += len) {
      std::complex<double> wk(1.0, 0.0);
      for (size_t k = 0; k < len / 2; ++k) {
        auto u = x[i + k], v = x[i + k + len / 2] * wk;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
  std::vector<double> mag(size / 2);
  for (size_t i = 0; i < size / 2; ++i) mag[i] = std::abs(x[i]);
  return mag;
}

// The strongest frequency between lo and hi.
inline double DominantFrequency(const std::vector<float>& s, int rate, double lo, double hi) {
  size_t size = 1;
  while (size < 4 * s.size()) size <<= 1;  // padding: finer bins to read the peak from
  auto mag = Spectrum(s, size);
  double binHz = static_cast<double>(rate) / static_cast<double>(size);
  size_t a = static_cast<size_t>(lo / binHz), b = std::min(mag.size() - 2, static_cast<size_t>(hi / binHz));
  size_t top = std::max<size_t>(a, 1);
  for (size_t i = top; i <= b; ++i) {
    if (mag[i] > mag[top]) top = i;
  }
  // Parabola through the peak and its neighbours.
  double l = mag[top - 1], c = mag[top], r = mag[top + 1];
  double shift = (l - 2.0 * c + r) != 0.0 ? 0.5 * (l - r) / (l - 2.0 * c + r) : 0.0;
  return (static_cast<double>(top) + shift) * binHz;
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
