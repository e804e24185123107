#pragma once

#include <QIODevice>
#include <cstdint>

namespace zelkor::audio {

// The most zones (of presets and instruments together) a soundfont may have for the game to
// load it. The synthesizer's own reader checks a soundfont's structure, but keeps about 2.3 KB for
// each zone whatever the zone holds: 16,384 zones take it about 38 MB. A General MIDI soundfont
// has a few thousand.
constexpr int64_t kMostZones = 16384;

// Why the game does not hand the soundfont in `file` to the synthesizer, as the end of a sentence
// about it ("has more zones than ..."), or nullptr when it may. Only the chunk headers of the
// file are read, at most a few dozen of them: anything else about the file, well-formed or not,
// is the synthesizer's to judge.
const char* WhyNotLoaded(QIODevice& file);

}  // namespace zelkor::audio
