// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIODevice>
#include <cstdint>

namespace zelkor::audio {

// The bytes read of a compressed sample at each end at most: the decoder's first look back from
// a stream's end, which holds a whole page of the largest size there is (65,307 bytes).
constexpr qint64 kCompressedWindow = 65536;

// What decoding a compressed sample of a soundfont can cost the synthesizer. Its decoder sets
// aside room for as many 16-bit frames as the granule position of the stream's last page names,
// less that of its first page of sound, before it decodes a byte: a stream made to decode to far
// more than its size (a second of silence takes a few bytes) is bounded by that length alone.
struct CompressedLength {
  enum class Kind {
    kNothing,  // the decoder cannot open it, or cannot set its frames aside: it plays silent
    kFrames,   // at most `Frames` frames
    kUnknown,  // not an Ogg Vorbis stream whose length its first and last 64 KB tell
  };
  Kind What = Kind::kNothing;
  uint64_t Frames = 0;
};

// The length of the compressed sample in the `size` bytes at `at` in `file`, read as the
// synthesizer's decoder reads it (libsndfile over libogg): the stream's first pages up to its
// first page of sound, and the pages of its last 64 KB. Reads at most two windows of
// kCompressedWindow bytes.
CompressedLength LengthOfCompressed(QIODevice& file, qint64 at, qint64 size);

}  // namespace zelkor::audio
