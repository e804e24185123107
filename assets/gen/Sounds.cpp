// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/Sounds.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "assets/gen/Paint.h"
#include "assets/gen/Sink.h"

namespace zelkor::gen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One-pole low-pass filter; `Step` takes the smoothing factor per sample so it can sweep.
class LowPass {
 public:
  double Step(double in, double alpha) {
    y_ += alpha * (in - y_);
    return y_;
  }

 private:
  double y_ = 0.0;
};

double Alpha(double cutoffHz, double rate) { return 1.0 - std::exp(-kTwoPi * cutoffHz / rate); }

// Level of a signal: nearly every sample (all but the loudest few in a thousand) stays at or
// below it, so single spikes do not decide how loud the sound is.
double Level(const std::vector<double>& signal) {
  std::vector<double> magnitude(signal.size());
  std::transform(signal.begin(), signal.end(), magnitude.begin(),
                 [](double v) { return std::abs(v); });
  const auto at = magnitude.begin() + static_cast<std::ptrdiff_t>(magnitude.size() * 997 / 1000);
  std::nth_element(magnitude.begin(), at, magnitude.end());
  return std::max(*at, 1e-9);
}

// Linear up to the knee, then rounded off towards full scale instead of clipping.
double SoftLimit(double v) {
  constexpr double kKnee = 0.8;
  const double m = std::abs(v);
  if (m <= kKnee) {
    return v;
  }
  return std::copysign(kKnee + (1.0 - kKnee) * std::tanh((m - kKnee) / (1.0 - kKnee)), v);
}

// Turns a signal into 8-bit unsigned PCM, its level brought to `loudness` of full scale. Short
// fades at both ends start and stop the sound at silence (128) so the speaker does not click.
std::vector<std::uint8_t> ToPcm8(const std::vector<double>& signal, double rate, double loudness) {
  const int n = static_cast<int>(signal.size());
  const double gain = loudness / Level(signal);
  const int fadeIn = static_cast<int>(0.002 * rate);
  const int fadeOut = static_cast<int>(0.025 * rate);
  std::vector<std::uint8_t> pcm(signal.size());
  for (int i = 0; i < n; ++i) {
    double fade = 1.0;
    if (i < fadeIn) {
      fade = static_cast<double>(i) / fadeIn;
    }
    const int fromEnd = n - 1 - i;
    if (fromEnd < fadeOut) {
      fade = std::min(fade, static_cast<double>(fromEnd) / fadeOut);
    }
    const double v = SoftLimit(signal[i] * gain) * fade;
    pcm[i] = static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + 126.0 * v), 1L, 255L));
  }
  return pcm;
}

void PutU32(QByteArray& out, std::uint32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

void PutU16(QByteArray& out, std::uint16_t v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}

// A chunk with its id, size and body, padded to an even length as RIFF requires.
QByteArray Chunk(const char id[4], const QByteArray& body) {
  QByteArray out(id, 4);
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) {
    out += '\0';
  }
  return out;
}

QByteArray WaveFile(int rate, const std::vector<std::uint8_t>& pcm, const QByteArray& extra) {
  QByteArray fmt;
  PutU16(fmt, 1);  // PCM
  PutU16(fmt, 1);  // mono
  PutU32(fmt, static_cast<std::uint32_t>(rate));
  PutU32(fmt, static_cast<std::uint32_t>(rate));  // one byte a sample
  PutU16(fmt, 1);                                 // block alignment
  PutU16(fmt, 8);                                 // bits per sample
  const QByteArray data(reinterpret_cast<const char*>(pcm.data()),
                        static_cast<qsizetype>(pcm.size()));
  const QByteArray body = "WAVE" + Chunk("fmt ", fmt) + Chunk("data", data) + extra;
  return Chunk("RIFF", body);
}

// The sound editor's signature, as editors leave it in the files they save.
QByteArray InfoList() {
  QByteArray software = "Zelkor sound generator";
  software += '\0';
  return Chunk("LIST", "INFO" + Chunk("ISFT", software));
}

// A shell bursting on a ship: a falling low thud under a noisy blast whose brightness dies away
// faster than its rumble, with a few crackles of debris in the tail.
std::vector<double> Explosion(int count, double rate) {
  Rng rng(0x5EA7B0A7u);
  LowPass body;
  LowPass rumble;
  LowPass crackleTone;
  std::vector<double> out(count);
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = i / rate;
    const double thudFreq = 38.0 + 80.0 * std::exp(-t / 0.05);
    phase += kTwoPi * thudFreq / rate;
    const double thud = std::sin(phase) * std::exp(-t / 0.09) * std::min(1.0, t / 0.001);

    const double white = rng.Uniform(-1.0, 1.0);
    const double bright = body.Step(white, Alpha(300.0 + 3200.0 * std::exp(-t / 0.04), rate));
    const double low = rumble.Step(white, Alpha(180.0, rate));
    const double attack = std::min(1.0, t / 0.0015);
    const double blast =
        attack * (1.5 * bright * std::exp(-t / 0.07) + 3.2 * low * std::exp(-t / 0.16));

    double crackle = 0.0;
    if (t > 0.06 && rng.Uniform(-1.0, 1.0) > 0.985) {
      crackle = rng.Uniform(-1.0, 1.0) * std::exp(-t / 0.12);
    }
    crackle = crackleTone.Step(crackle * 4.0, Alpha(2000.0, rate));

    out[i] = 0.75 * thud + blast + crackle;
  }
  return out;
}

// A shell falling into the sea: the low plunge of the impact, a burst of spray made of many
// small splashes that thin out as the water falls back, and a few droplets ringing in the tail.
std::vector<double> Splash(int count, double rate) {
  Rng rng(0x0C3A5u);
  std::vector<double> out(count, 0.0);

  // Spray: band-limited noise shaped by many short decaying grains.
  std::vector<double> grains(count, 0.0);
  for (double t = 0.0; t < count / rate;) {
    const double density = 1400.0 * std::exp(-t / 0.05) + 90.0;  // grains a second
    t += -std::log(0.001 + 0.999 * rng.Uniform()) / density;
    const double tau = 0.002 + 0.004 * rng.Uniform();
    const double size = (0.4 + 0.6 * rng.Uniform()) * (0.3 + std::exp(-t / 0.08));
    const int from = static_cast<int>(t * rate);
    // Each grain swells in over half a millisecond: a sudden start would crackle.
    const double rise = 0.0005 * rate;
    for (int k = from; k < count && k < from + static_cast<int>(6 * tau * rate); ++k) {
      grains[k] +=
          size * std::min(1.0, (k - from + 1) / rise) * std::exp(-(k - from) / (tau * rate));
    }
  }
  // Two low-pass stages take the hard edge off the spray; what the third leaves is the rumble
  // of the plunge, which is its own tone below.
  LowPass soften;
  LowPass soften2;
  LowPass below;
  for (int i = 0; i < count; ++i) {
    const double white = rng.Uniform(-1.0, 1.0);
    const double soft = soften2.Step(soften.Step(white, Alpha(1000.0, rate)), Alpha(1000.0, rate));
    const double band = soft - below.Step(soft, Alpha(400.0, rate));
    const double t = i / rate;
    const double hiss = 0.5 * std::min(1.0, t / 0.01) * std::exp(-t / 0.07);
    out[i] += 2.2 * band * (std::min(grains[i], 1.6) + hiss);
  }

  // The plunge: a short falling tone.
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = i / rate;
    phase += kTwoPi * (110.0 + 200.0 * std::exp(-t / 0.025)) / rate;
    out[i] += 0.5 * std::sin(phase) * std::min(1.0, t / 0.002) * std::exp(-t / 0.04);
  }

  // Droplets: small rising chirps, as bubbles close at the surface.
  for (int d = 0; d < 7; ++d) {
    const double start = 0.04 + 0.028 * d + 0.012 * rng.Uniform(-1.0, 1.0);
    const double freq = 900.0 + 350.0 * rng.Uniform(-1.0, 1.0);
    const double length = 0.018 + 0.006 * rng.Uniform(-1.0, 1.0);
    const double level = 0.3 * std::exp(-start / 0.2);
    double p = 0.0;
    for (int i = static_cast<int>(start * rate); i < count; ++i) {
      const double u = i / rate - start;
      if (u > length) {
        break;
      }
      p += kTwoPi * freq * (1.0 + 0.8 * u / length) / rate;
      const double env = std::sin(std::numbers::pi * u / length);
      out[i] += level * env * env * std::sin(p);
    }
  }
  return out;
}

}  // namespace

void GenerateSounds(Sink& sink) {
  constexpr int kHitRate = 11025;
  constexpr int kHitSamples = 3583;
  constexpr int kMissRate = 8000;
  constexpr int kMissSamples = 2153;
  sink.Add(
      "WAVE", "HIT",
      WaveFile(kHitRate, ToPcm8(Explosion(kHitSamples, kHitRate), kHitRate, 0.85), InfoList()));
  sink.Add("WAVE", "MISS",
           WaveFile(kMissRate, ToPcm8(Splash(kMissSamples, kMissRate), kMissRate, 0.8), {}));
}

}  // namespace zelkor::gen
