#include "assets/gen/Sounds.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "assets/gen/Sink.h"

namespace zelkor::gen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small xorshift generator: the same noise on every machine and every build, so the sounds
// only change when this code does.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  // Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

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

// Turns a signal in roughly [-1, 1] into 8-bit unsigned PCM. tanh rounds off the loudest peaks
// instead of clipping them, and short fades at both ends start and stop the sound at silence
// (128) so the speaker does not click.
std::vector<std::uint8_t> ToPcm8(const std::vector<double>& signal, double rate) {
  const int n = static_cast<int>(signal.size());
  const int fadeIn = static_cast<int>(0.002 * rate);
  const int fadeOut = static_cast<int>(0.025 * rate);
  std::vector<std::uint8_t> pcm(signal.size());
  for (int i = 0; i < n; ++i) {
    double gain = 1.0;
    if (i < fadeIn) gain = static_cast<double>(i) / fadeIn;
    const int fromEnd = n - 1 - i;
    if (fromEnd < fadeOut) gain = std::min(gain, static_cast<double>(fromEnd) / fadeOut);
    const double v = std::tanh(signal[i] * 1.1) * gain;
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
  if (body.size() % 2) out += '\0';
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
  Noise noise(0x5EA7B0A7u);
  LowPass body;
  LowPass rumble;
  LowPass crackleTone;
  std::vector<double> out(count);
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = i / rate;
    const double thudFreq = 38.0 + 80.0 * std::exp(-t / 0.05);
    phase += kTwoPi * thudFreq / rate;
    const double thud = std::sin(phase) * std::exp(-t / 0.09) * std::min(1.0, t / 0.004);

    const double white = noise.Next();
    const double bright = body.Step(white, Alpha(300.0 + 3200.0 * std::exp(-t / 0.04), rate));
    const double low = rumble.Step(white, Alpha(180.0, rate));
    const double attack = std::min(1.0, t / 0.006);
    const double blast =
        attack * (1.5 * bright * std::exp(-t / 0.07) + 3.2 * low * std::exp(-t / 0.16));

    double crackle = 0.0;
    if (t > 0.06 && noise.Next() > 0.985) crackle = noise.Next() * std::exp(-t / 0.12);
    crackle = crackleTone.Step(crackle * 4.0, Alpha(2000.0, rate));

    out[i] = 0.75 * thud + blast + crackle;
  }
  return out;
}

// A shell falling into the sea: the sharp slap of the impact, a hiss of spray that rises and
// falls back, and the rising chirps of a few bubbles.
std::vector<double> Splash(int count, double rate) {
  Noise noise(0x0C3A5u);
  LowPass spray;
  LowPass sprayLow;
  LowPass slapTone;
  std::vector<double> out(count);
  struct Bubble {
    double start, freq, length;
  };
  const Bubble bubbles[] = {
      {0.015, 520.0, 0.05}, {0.07, 760.0, 0.04}, {0.12, 640.0, 0.045}, {0.17, 900.0, 0.035}};
  for (int i = 0; i < count; ++i) {
    const double t = i / rate;
    const double white = noise.Next();
    // High-passed noise: what the low-pass leaves out.
    const double hiss = white - sprayLow.Step(white, Alpha(900.0, rate));
    const double sprayEnv = std::min(1.0, t / 0.02) * std::exp(-t / 0.075);
    const double sprayed = spray.Step(hiss, Alpha(3000.0, rate)) * sprayEnv * 1.8;

    const double slap = slapTone.Step(white, Alpha(700.0, rate)) * std::exp(-t / 0.012) * 2.5;

    double bubbling = 0.0;
    for (const Bubble& b : bubbles) {
      const double u = t - b.start;
      if (u < 0 || u > b.length) continue;
      const double freq = b.freq * (1.0 + 1.5 * u / b.length);
      const double env = std::sin(std::numbers::pi * u / b.length);
      bubbling += 0.35 * env * env * std::sin(kTwoPi * freq * u * (1.0 + 0.75 * u / b.length));
    }
    out[i] = sprayed + slap + bubbling;
  }
  return out;
}

}  // namespace

void GenerateSounds(Sink& sink) {
  constexpr int kHitRate = 11025;
  constexpr int kHitSamples = 3583;
  constexpr int kMissRate = 8000;
  constexpr int kMissSamples = 2153;
  sink.Add("WAVE", "HIT",
           WaveFile(kHitRate, ToPcm8(Explosion(kHitSamples, kHitRate), kHitRate), InfoList()));
  sink.Add("WAVE", "MISS",
           WaveFile(kMissRate, ToPcm8(Splash(kMissSamples, kMissRate), kMissRate), {}));
}

}  // namespace zelkor::gen
