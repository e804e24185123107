#include "audio/Upsampler.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

int16_t SynthToPcm(float sample) {
  const float scaled = std::clamp(sample * kFullScale, -32768.0F, 32767.0F);
  return static_cast<int16_t>(std::lrint(scaled));
}

HalfRateUpsampler::HalfRateUpsampler() { Filter(); }

void HalfRateUpsampler::Reset() {
  history_.fill(0);
  at_ = 0;
  carry_ = false;
}

void HalfRateUpsampler::Push(const float* frame) {
  for (size_t c = 0; c < 2; ++c) {
    history_[2 * at_ + c] = frame[c];
    history_[2 * (at_ + kWindow) + c] = frame[c];
  }
  at_ = (at_ + 1) % kWindow;
}

// The frame half-way between the two frames in the middle of the window.
void HalfRateUpsampler::Interpolated(int16_t* out) const {
  const std::array<float, 2 * kWindow>& filter = Filter();
  const float* window = history_.data() + 2 * at_;
  // Four running sums, two frames' worth of both channels, which the compiler keeps in one
  // vector register.
  std::array<float, 4> sums{};
  for (size_t i = 0; i < filter.size(); i += sums.size()) {
    for (size_t lane = 0; lane < sums.size(); ++lane) {
      sums[lane] += filter[i + lane] * window[i + lane];
    }
  }
  out[0] = SynthToPcm(sums[0] + sums[2]);
  out[1] = SynthToPcm(sums[1] + sums[3]);
}

void HalfRateUpsampler::Run(const float* in, int16_t* out, int frames) {
  if (frames > 0 && carry_) {
    out[0] = carried_[0];
    out[1] = carried_[1];
    out += 2;
    --frames;
    carry_ = false;
  }
  for (; frames > 0; in += 2) {
    Push(in);
    // The window is oldest first from at_: its middle pair of samples is at kHalfTaps - 1 and
    // kHalfTaps, and the copied frame is the first of them.
    for (size_t c = 0; c < 2; ++c) {
      out[c] = SynthToPcm(history_[2 * (at_ + kHalfTaps - 1) + c]);
    }
    if (frames >= 2) {
      Interpolated(out + 2);
      out += 4;
      frames -= 2;
    } else {
      Interpolated(carried_.data());
      carry_ = true;
      frames = 0;
    }
  }
}

}  // namespace zelkor::audio
