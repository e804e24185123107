// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelkor::audio {

// One sample of the synthesizer's float output as 16-bit: in the synthesizer's own scale for
// 16-bit output, so that the music keeps its level, rounded, and held at full scale.
int16_t SynthToPcm(float sample);

// Doubles the sample rate of interleaved stereo: the synthesizer renders the music at half the
// output's rate, which halves its work, and this brings it up to the output's rate. Each input
// frame gives two output frames: the input frame itself, delayed by the filter's half length,
// and the frame half-way to the next one, interpolated by a windowed-sinc filter. The response
// is flat (within 0.01 dB) to 9 kHz of a 44.1 kHz output, and the mirror images of what the
// input holds below that are 69 dB down.
//
// Input is in the synthesizer's float scale (1.0 is full scale); output is 16-bit, rounded and
// held at full scale rather than wrapped. A call may ask for an odd number of output frames:
// the second frame of the last pair is kept for the next call.
class HalfRateUpsampler {
 public:
  // Taps on either side of the interpolated point.
  static constexpr int kHalfTaps = 12;
  // Input frames taken in one pass: each pass runs the filter over all of them at once, one
  // tap after another, so that the compiler computes several frames in each vector register.
  static constexpr int kBlock = 256;

  HalfRateUpsampler();

  // Input frames the next `frames` output frames take.
  int InputFramesFor(int frames) const { return (frames - (carry_ ? 1 : 0) + 1) / 2; }
  // Writes `frames` output frames from InputFramesFor(frames) input frames.
  void Run(const float* in, int16_t* out, int frames);
  // Forgets all input so far: the output starts again from silence.
  void Reset();

 private:
  static constexpr size_t kWindow = size_t{2} * kHalfTaps;

  // Takes `frames` (at most kBlock) input frames and writes their copied and interpolated
  // output frames to copied_ and between_.
  void Pass(const float* in, int frames);

  // Each channel on its own: the last kWindow - 1 input frames, oldest first, then the frames
  // of the pass.
  std::array<float, kWindow - 1 + kBlock> left_{};
  std::array<float, kWindow - 1 + kBlock> right_{};
  // A pass's output frames, interleaved: the input frames themselves, and those half-way on.
  std::array<int16_t, size_t{2} * kBlock> copied_{};
  std::array<int16_t, size_t{2} * kBlock> between_{};
  bool carry_ = false;
  std::array<int16_t, 2> carried_{};
};

}  // namespace zelkor::audio
