// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <string>

#include "audio/Output.h"
#include "audio/Upsampler.h"

namespace zelkor::audio {

// The synthesizer renders at half the output's rate, and RenderSynth doubles it: rendered at the
// output's rate, the piece holds a mere -41 dB of its energy above 10 kHz, and at half the rate
// every voice costs half as much.
constexpr int kSynthRate = kOutputRate / 2;

// Sets up the software synthesizer the music plays through: its rate, the music's level and
// every setting chosen for this music. The synthesizer benchmark renders the piece with the
// same settings.
void ConfigureSynth(fluid_settings_t* settings);

// Loads the soundfont at `path` whole, by the synthesizer's own reader, which reads its samples
// only when a preset that plays them is first chosen. The soundfont's id, or FLUID_FAILED.
int LoadSoundfont(fluid_synth_t* synth, const std::string& path);

// Fills `frames` interleaved 16-bit stereo frames at the output's rate with what the
// synthesizer plays next, through the upsampler that belongs to this synthesizer.
void RenderSynth(fluid_synth_t* synth, HalfRateUpsampler& upsampler, int16_t* out, int frames);

}  // namespace zelkor::audio
