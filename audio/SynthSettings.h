#pragma once

#include <fluidsynth.h>

namespace zelkor::audio {

// Sets up the software synthesizer the music plays through: the output's rate, the music's
// level and every setting chosen for this music. The synthesizer benchmark renders the piece
// with the same settings.
void ConfigureSynth(fluid_settings_t* settings);

}  // namespace zelkor::audio
