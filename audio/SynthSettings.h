#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/Output.h"
#include "audio/Smf.h"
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

// Lets the synthesizer load soundfonts cut down to the presets a piece uses (LoadSoundfont).
// Once for each synthesizer, before it loads any soundfont.
void UseSoundfontSubsets(fluid_settings_t* settings, fluid_synth_t* synth);
// Loads the soundfont at `path`: cut down to the presets given when they are known and it can
// be, whole otherwise. The soundfont's id, or FLUID_FAILED.
int LoadSoundfont(fluid_synth_t* synth, const std::string& path,
                  const std::optional<std::vector<PiecePreset>>& presets);

// Fills `frames` interleaved 16-bit stereo frames at the output's rate with what the
// synthesizer plays next, through the upsampler that belongs to this synthesizer.
void RenderSynth(fluid_synth_t* synth, HalfRateUpsampler& upsampler, int16_t* out, int frames);

}  // namespace zelkor::audio
