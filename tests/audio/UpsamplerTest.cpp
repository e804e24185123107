// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/Upsampler.h"

namespace zelkor::audio {
namespace {

constexpr double kInRate = 22050;
constexpr double kOutRate = 2 * kInRate;

// Interleaved stereo at the input's rate: a sine on the left, the same at a quarter of the level
// with the opposite sign on the right.
std::vector<float> Sine(double hertz, double amplitude, int frames) {
  std::vector<float> in(2 * static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2 * M_PI * hertz * i / kInRate);
    in[2 * static_cast<size_t>(i)] = static_cast<float>(v);
    in[2 * static_cast<size_t>(i) + 1] = static_cast<float>(-v / 4);
  }
  return in;
}

std::vector<int16_t> Upsample(const std::vector<float>& in) {
  HalfRateUpsampler upsampler;
  const int frames = static_cast<int>(in.size() / 2) * 2;
  std::vector<int16_t> out(2 * static_cast<size_t>(frames));
  EXPECT_EQ(upsampler.InputFramesFor(frames), frames / 2);
  upsampler.Run(in.data(), out.data(), frames);
  return out;
}

// Least-squares fit of one channel to a sine of the given frequency at the output's rate, over
// the frames from `from` on: the fitted amplitude and what the fit leaves, in dB below it.
struct Fit {
  double Amplitude = 0;
  double ResidualDb = 0;
};
Fit FitSine(const std::vector<int16_t>& out, int channel, double hertz, size_t from) {
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (size_t i = from; 2 * i + 1 < out.size(); ++i) {
    const double s = std::sin(2 * M_PI * hertz * static_cast<double>(i) / kOutRate);
    const double c = std::cos(2 * M_PI * hertz * static_cast<double>(i) / kOutRate);
    const double y = out[2 * i + static_cast<size_t>(channel)];
    ss += s * s, sc += s * c, cc += c * c, ys += y * s, yc += y * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det;
  const double b = (yc * ss - ys * sc) / det;
  double residual = 0;
  for (size_t i = from; 2 * i + 1 < out.size(); ++i) {
    const double fit = a * std::sin(2 * M_PI * hertz * static_cast<double>(i) / kOutRate) +
                       b * std::cos(2 * M_PI * hertz * static_cast<double>(i) / kOutRate);
    const double d = out[2 * i + static_cast<size_t>(channel)] - fit;
    residual += d * d;
  }
  const double amplitude = std::hypot(a, b);
  const size_t frames = out.size() / 2 - from;
  const auto samples = static_cast<double>(frames);
  return {amplitude, 10 * std::log10(residual / samples / (amplitude * amplitude / 2))};
}

TEST(HalfRateUpsampler, KeepsTonesUpToNineKilohertzAndNothingElse) {
  // Everything the output holds besides the tone itself (its mirror image above half the
  // input's rate, and the rounding to 16 bits) is far below it; the level is the input's.
  constexpr double kAmplitude = 0.5;
  for (double hertz : {50.0, 440.0, 2500.0, 6000.0, 9000.0}) {
    SCOPED_TRACE(hertz);
    const std::vector<int16_t> out = Upsample(Sine(hertz, kAmplitude, 8000));
    const Fit left = FitSine(out, 0, hertz, 100);
    const Fit right = FitSine(out, 1, hertz, 100);
    EXPECT_NEAR(20 * std::log10(left.Amplitude / (kAmplitude * 32766)), 0, 0.02);
    EXPECT_NEAR(20 * std::log10(right.Amplitude / (kAmplitude / 4 * 32766)), 0, 0.02);
    EXPECT_LT(left.ResidualDb, -60);
    EXPECT_LT(right.ResidualDb, -55);
  }
}

TEST(HalfRateUpsampler, OutputInAnyPiecesIsTheOutputInOne) {
  const std::vector<float> in = Sine(1234, 0.7, 1500);
  const std::vector<int16_t> whole = Upsample(in);
  // Odd counts too: the second frame of a pair waits for the next call. And pieces longer than
  // the upsampler takes in one pass, ending at different places in it.
  for (const std::vector<int>& pieces :
       {std::vector<int>{1, 1, 1, 1},
        {3, 5, 2, 7},
        {1023, 1},
        {0, 2, 9, 0, 64},
        {600, 3, 1001},
        {2 * HalfRateUpsampler::kBlock, 2 * HalfRateUpsampler::kBlock + 1}}) {
    HalfRateUpsampler upsampler;
    std::vector<int16_t> out;
    size_t used = 0;
    for (size_t i = 0; used < in.size() / 2 && out.size() < whole.size(); ++i) {
      const int frames = pieces[i % pieces.size()];
      const int needed = upsampler.InputFramesFor(frames);
      if (used + static_cast<size_t>(needed) > in.size() / 2) break;
      std::vector<int16_t> piece(2 * static_cast<size_t>(frames));
      upsampler.Run(in.data() + 2 * used, piece.data(), frames);
      used += static_cast<size_t>(needed);
      out.insert(out.end(), piece.begin(), piece.end());
    }
    ASSERT_GT(out.size(), whole.size() / 2);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), whole.begin()));
  }
}

TEST(HalfRateUpsampler, SilenceStaysSilentAndLoudInputIsHeldAtFullScale) {
  const std::vector<int16_t> silent = Upsample(std::vector<float>(size_t{2} * 300, 0.0F));
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](int16_t s) { return s == 0; }));

  // A square wave at full scale, 40 input frames a half-period: the filter rings past its
  // edges, and the output is held at the limits there instead of wrapping round to the other
  // sign; away from the edges it is the input's level exactly.
  constexpr int kHalfPeriod = 40;
  std::vector<float> square(size_t{2} * 400);
  const auto level = [&](double frame) { return std::fmod(frame, 2 * kHalfPeriod) < kHalfPeriod; };
  for (size_t i = 0; i < square.size(); ++i) {
    const size_t frame = i / 2;
    square[i] = level(static_cast<double>(frame)) ? 1.0F : -1.0F;
  }
  const std::vector<int16_t> out = Upsample(square);
  const auto [low, high] = std::minmax_element(out.begin(), out.end());
  EXPECT_EQ(*high, 32767);
  EXPECT_EQ(*low, -32768);
  // Output frame o shows the input at o / 2 less the filter's delay.
  constexpr double kDelay = HalfRateUpsampler::kHalfTaps - 1;
  for (size_t o = size_t{2} * HalfRateUpsampler::kHalfTaps; o < out.size() / 2; ++o) {
    const double at = static_cast<double>(o) / 2 - kDelay;
    const double edge = std::fmod(at, kHalfPeriod);
    const double from_edge = std::min(edge, kHalfPeriod - edge);
    const int16_t expected = level(at) ? 32766 : -32766;
    for (size_t c = 0; c < 2; ++c) {
      const int16_t sample = out[2 * o + c];
      if (from_edge >= HalfRateUpsampler::kHalfTaps) {
        ASSERT_EQ(sample, expected) << "frame " << o;
      } else if (from_edge >= 1.5) {
        ASSERT_EQ(sample > 0, expected > 0) << "frame " << o << " wrapped round";
      }
    }
  }

  HalfRateUpsampler upsampler;
  std::vector<int16_t> tail(size_t{2} * 60);
  upsampler.Run(square.data(), tail.data(), 60);
  upsampler.Reset();
  std::vector<int16_t> after(size_t{2} * 60);
  const std::vector<float> zeros(size_t{2} * 30, 0.0F);
  upsampler.Run(zeros.data(), after.data(), 60);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }))
      << "a reset forgets the input before it";
}

}  // namespace
}  // namespace zelkor::audio
