// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "Streams.h"
#include "audio/CompressedSample.h"

namespace zelkor::audio {
namespace {

using namespace testing;
using Kind = CompressedLength::Kind;

// The length read of `stream` where it sits in a soundfont's sample data, between other bytes.
CompressedLength LengthOf(const QByteArray& stream) {
  QByteArray around = QByteArray(300, 'a') + stream + QByteArray(500, 'z');
  QBuffer file(&around);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return LengthOfCompressed(file, 300, stream.size());
}

constexpr int64_t kSecond = 44100;

// The frames the decoder sets room aside for: none when it does not open the stream, names no
// length (the largest there is, which cannot be set aside) or none at all.
uint64_t DecoderRoom(const QByteArray& stream) {
  const std::optional<int64_t> frames = DecoderFrames(stream);
  if (!frames || *frames <= 0 || *frames == std::numeric_limits<int64_t>::max()) return 0;
  return static_cast<uint64_t>(*frames);
}

// What the game reads never falls short of the room the decoder sets aside: it counts at least
// as many frames, or refuses the soundfont.
void ExpectBounds(const CompressedLength& length, uint64_t room) {
  if (room == 0 || length.What == Kind::kUnknown) return;
  EXPECT_EQ(length.What, Kind::kFrames) << "the decoder sets aside " << room << " frames";
  EXPECT_GE(length.Frames, room);
}

TEST(CompressedSample, ReadsTheLengthTheDecoderSetsAside) {
  struct Case {
    const char* name;
    QByteArray stream;
  };
  const QByteArray minutes = Encoded(100 * kSecond);
  ASSERT_GT(minutes.size(), 2 * kCompressedWindow) << "its two ends read apart";
  const auto pages = PagesOf(minutes);
  const Case cases[] = {
      {"a second", Encoded(kSecond)},
      {"a few frames", Encoded(5)},
      {"three minutes of silence in a few KB", Encoded(180 * kSecond, true)},
      {"a hundred seconds, longer than both ends", minutes},
      {"its last page cut off at a page's end", minutes.left(pages.back().At)},
      {"its last page another stream's",
       WithPages(
           minutes, [&](size_t i, const PagePlace&) { return i == pages.size() - 1; },
           SetSerial(0x5A5A5A5A))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<int64_t> decoder = DecoderFrames(c.stream);
    ASSERT_TRUE(decoder.has_value());
    ASSERT_GT(*decoder, 0);
    const CompressedLength length = LengthOf(c.stream);
    EXPECT_EQ(length.What, Kind::kFrames);
    EXPECT_EQ(length.Frames, static_cast<uint64_t>(*decoder));
  }
}

TEST(CompressedSample, BoundsWhatCraftedStreamsMakeTheDecoderSetAside) {
  const QByteArray minutes = Encoded(100 * kSecond);
  const auto pages = PagesOf(minutes);
  const size_t last = pages.size() - 1;
  const auto page = [](const std::function<bool(size_t)>& pick) {
    return [pick](size_t i, const PagePlace&) { return pick(i); };
  };
  constexpr int64_t kHuge = int64_t{1} << 40;

  // The last page names a length far past what the stream holds: the decoder takes it.
  const QByteArray claims =
      WithPages(minutes, page([&](size_t i) { return i == last; }), SetGranule(kHuge));
  EXPECT_GE(DecoderRoom(claims), static_cast<uint64_t>(kHuge - kSecond));
  EXPECT_EQ(LengthOf(claims).What, Kind::kFrames);
  EXPECT_EQ(LengthOf(claims).Frames, static_cast<uint64_t>(kHuge));
  ExpectBounds(LengthOf(claims), DecoderRoom(claims));

  // A granule position below zero where the decoder starts its count puts that start past the
  // end, and the difference wraps round to a length past any bound.
  const QByteArray wraps = WithPages(minutes, page([&](size_t i) { return i > 0 && i < last; }),
                                     SetGranule(-(int64_t{1} << 62)));
  EXPECT_GT(DecoderRoom(wraps), uint64_t{1} << 61);
  EXPECT_EQ(LengthOf(wraps).What, Kind::kUnknown);

  // No position in the last 64 KB: the decoder looks further back, the game does not.
  const QByteArray none = WithPages(
      minutes, [&](size_t, const PagePlace& p) { return p.At > minutes.size() - 65536; },
      SetGranule(-1));
  EXPECT_TRUE(DecoderFrames(none).has_value());
  EXPECT_EQ(LengthOf(none).What, Kind::kUnknown);
}

// What the decoder cannot open, or opens with no length it can set aside, plays silent and costs
// nothing; bytes of another format it opens with a length of their own, which the game does not
// read. How the decoder takes bytes after a stream's last page or a page cut off at its end
// differs between its versions: the page before counts, whatever this one does.
TEST(CompressedSample, TellsWhatCostsNothingFromWhatItCannotMeasure) {
  const QByteArray second = Encoded(kSecond);
  struct Case {
    const char* name;
    QByteArray stream;
    Kind what;
    bool decoder_sets_room_aside;
  };
  const Case cases[] = {
      {"bytes after the last page", second + QByteArray(100, 'x'), Kind::kFrames, false},
      {"cut off inside its last page", second.left(second.size() - 10), Kind::kFrames, false},
      {"no granule position on any page",
       WithPages(
           second, [](size_t, const PagePlace&) { return true; }, SetGranule(-1)),
       Kind::kNothing, false},
      {"cut off inside its headers", second.left(200), Kind::kNothing, false},
      {"no stream at all", QByteArray(4000, '\0'), Kind::kUnknown, false},
      {"a WAVE file", Encoded(kSecond, false, SF_FORMAT_WAV | SF_FORMAT_PCM_16), Kind::kUnknown,
       true},
      {"a FLAC file", Encoded(kSecond, false, SF_FORMAT_FLAC | SF_FORMAT_PCM_16), Kind::kUnknown,
       true},
      {"Ogg Opus", Encoded(kSecond, false, SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000), Kind::kUnknown,
       true},
      {"nothing", QByteArray(), Kind::kNothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t room = DecoderRoom(c.stream);
    if (c.decoder_sets_room_aside) {
      EXPECT_GT(room, static_cast<uint64_t>(kSecond / 2));
    }
    const CompressedLength length = LengthOf(c.stream);
    EXPECT_EQ(length.What, c.what);
    ExpectBounds(length, room);
    if (c.what == Kind::kFrames) {
      EXPECT_LE(length.Frames, static_cast<uint64_t>(kSecond));
    }
  }
}

}  // namespace
}  // namespace zelkor::audio
