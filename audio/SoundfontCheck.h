// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIODevice>
#include <cstdint>

#include "audio/Smf.h"

namespace zelkor::audio {

// The most zones (of presets and instruments together) a soundfont may have for the game to
// load it. The synthesizer's own reader checks a soundfont's structure, but keeps about 2.3 KB for
// each zone whatever the zone holds: 16,384 zones take it about 38 MB. A General MIDI soundfont
// has a few thousand.
constexpr int64_t kMostZones = 16384;

// The most presets, instruments and samples each: the synthesizer keeps an object for each, and
// a soundfont's fields can name no more than 65,536 of them.
constexpr int64_t kMostHeaders = 65536;

// The most bytes of samples a piece's presets may take. The synthesizer reads the samples of every
// preset a channel selects whole, 2 bytes a frame (3 with 24-bit samples), and decodes a
// compressed sample whole to 2 bytes a frame; with this the game stays within 150 MB whatever
// the soundfont.
constexpr uint64_t kMostSampleBytes = uint64_t{96} << 20;

// The most compressed samples a piece's presets may lead to. The synthesizer sets up a decoder
// for each before it decodes any, about 0.7 ms of work for a sample of Debian's compressed General
// MIDI soundfonts; the game's piece leads to 139 and 660 of theirs, and 1,024 of them would
// decode to more than the memory for samples in either.
constexpr int64_t kMostCompressedSamples = 1024;

// Why the game does not hand the soundfont in `file` to the synthesizer, as the end of a sentence
// about it ("has more zones than ..."), or nullptr when it may. Reads the chunk headers (at most a
// few dozen), then the preset, instrument and sample headers and the zones that lead from the
// presets `piece` can select to their samples (at most a few MB, once each), and adds up the
// bytes of those samples, reading the first and last 64 KB of each compressed one for the
// length it decodes to. Anything else about the file, and any table whose size does not add up,
// is the synthesizer's to judge.
const char* WhyNotLoaded(QIODevice& file, const PiecePresets& piece);

}  // namespace zelkor::audio
