// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Upsampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelkor::audio {
namespace {

constexpr size_t kWindow = size_t{2} * HalfRateUpsampler::kHalfTaps;
constexpr float kFullScale = 32766.0F;

// Zeroth-order modified Bessel function of the first kind, for the Kaiser window.
double BesselI0(double x) {
  double sum = 1;
  double term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

// The interpolating filter: a sinc at the half-way points, Kaiser-windowed (beta 7), scaled so
// that the interpolated frames pass a constant exactly as the copied ones do. Each coefficient
// is there twice, once for each channel of an interleaved frame.
std::array<float, 2 * kWindow> Coefficients() {
  constexpr double kBeta = 7.0;
  std::array<double, kWindow> c{};
  double sum = 0;
  for (size_t j = 0; j < kWindow; ++j) {
    const double x = static_cast<double>(j) - HalfRateUpsampler::kHalfTaps + 0.5;  // -11.5 .. 11.5
    const double r = x / HalfRateUpsampler::kHalfTaps;
    const double window = BesselI0(kBeta * std::sqrt(1 - r * r)) / BesselI0(kBeta);
    c[j] = window * std::sin(M_PI * x) / (M_PI * x);
    sum += c[j];
  }
  std::array<float, 2 * kWindow> out{};
  for (size_t j = 0; j < c.size(); ++j) {
    out[2 * j] = out[2 * j + 1] = static_cast<float>(c[j] / sum);
  }
  return out;
}

const std::array<float, 2 * kWindow>& Filter() {
  static const std::array<float, 2 * kWindow> filter = Coefficients();
  return filter;
}

// The synthesizer's float sample as 16-bit: scaled, held at full scale, and rounded to the
// nearest integer (ties to even) as lrint does, with one processor instruction where there is
// one rather than a call into the mathematics library.
int16_t ToPcm(float sample) {
  const float scaled = std::clamp(sample * kFullScale, -32768.0F, 32767.0F);
#if defined(__SSE2__)
  return static_cast<int16_t>(_mm_cvtss_si32(_mm_set_ss(scaled)));
#else
  return static_cast<int16_t>(std::lrint(scaled));
#endif
}

// The interpolated frames of one channel: frame k is half-way between x[k + kHalfTaps - 1] and
// x[k + kHalfTaps], from x[k] .. x[k + kWindow - 1]. The even taps and the odd taps are summed
// apart, each in order of the taps, and then added, so every frame comes out the same whether
// it is computed alone or beside others.
void Interpolate(const float* x, int frames, float* out) {
  const std::array<float, 2 * kWindow>& filter = Filter();
  constexpr auto kBlock = static_cast<size_t>(HalfRateUpsampler::kBlock);
  std::array<float, kBlock> even{};
  std::array<float, kBlock> odd{};
  const auto n = static_cast<size_t>(frames);
  for (size_t j = 0; j < kWindow; j += 2) {
    // The filter holds each coefficient twice, once for each channel.
    const float ce = filter[2 * j];
    const float co = filter[2 * (j + 1)];
    for (size_t k = 0; k < n; ++k) {
      even[k] += ce * x[k + j];
      odd[k] += co * x[k + j + 1];
    }
  }
  for (size_t k = 0; k < n; ++k) out[k] = even[k] + odd[k];
}

}  // namespace

int16_t SynthToPcm(float sample) { return ToPcm(sample); }

HalfRateUpsampler::HalfRateUpsampler() { Filter(); }

void HalfRateUpsampler::Reset() {
  left_.fill(0);
  right_.fill(0);
  carry_ = false;
}

void HalfRateUpsampler::Pass(const float* in, int frames) {
  const auto n = static_cast<size_t>(frames);
  for (size_t k = 0; k < n; ++k) {
    left_[kWindow - 1 + k] = in[2 * k];
    right_[kWindow - 1 + k] = in[2 * k + 1];
  }
  std::array<float, kBlock> left{};
  std::array<float, kBlock> right{};
  Interpolate(left_.data(), frames, left.data());
  Interpolate(right_.data(), frames, right.data());
  for (size_t k = 0; k < n; ++k) {
    // The copied frame is the first of the middle pair of the frame's window.
    copied_[2 * k] = ToPcm(left_[k + kHalfTaps - 1]);
    copied_[2 * k + 1] = ToPcm(right_[k + kHalfTaps - 1]);
    between_[2 * k] = ToPcm(left[k]);
    between_[2 * k + 1] = ToPcm(right[k]);
  }
  // The last frames of the window stay for the next pass.
  std::copy(left_.begin() + static_cast<std::ptrdiff_t>(n),
            left_.begin() + static_cast<std::ptrdiff_t>(n + kWindow - 1), left_.begin());
  std::copy(right_.begin() + static_cast<std::ptrdiff_t>(n),
            right_.begin() + static_cast<std::ptrdiff_t>(n + kWindow - 1), right_.begin());
}

void HalfRateUpsampler::Run(const float* in, int16_t* out, int frames) {
  if (frames > 0 && carry_) {
    out[0] = carried_[0];
    out[1] = carried_[1];
    out += 2;
    --frames;
    carry_ = false;
  }
  while (frames > 0) {
    const int taken = std::min((frames + 1) / 2, kBlock);
    Pass(in, taken);
    in += static_cast<ptrdiff_t>(2) * taken;
    for (size_t k = 0; k < static_cast<size_t>(taken); ++k) {
      out[0] = copied_[2 * k];
      out[1] = copied_[2 * k + 1];
      if (frames >= 2) {
        out[2] = between_[2 * k];
        out[3] = between_[2 * k + 1];
        out += 4;
        frames -= 2;
      } else {
        carried_ = {between_[2 * k], between_[2 * k + 1]};
        carry_ = true;
        frames = 0;
      }
    }
  }
}

}  // namespace zelkor::audio
