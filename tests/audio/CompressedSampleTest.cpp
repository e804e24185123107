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
  EXPECT_GE(DecoderFrames(claims).value_or(0), kHuge - kSecond);
  EXPECT_EQ(LengthOf(claims).What, Kind::kFrames);
  EXPECT_EQ(LengthOf(claims).Frames, static_cast<uint64_t>(kHuge));

  // A granule position below zero where the decoder starts its count puts that start past the
  // end, and the difference wraps round to a length past any bound.
  const QByteArray wraps = WithPages(minutes, page([&](size_t i) { return i > 0 && i < last; }),
                                     SetGranule(-(int64_t{1} << 62)));
  EXPECT_GT(DecoderFrames(wraps).value_or(0), int64_t{1} << 61);
  EXPECT_EQ(LengthOf(wraps).What, Kind::kUnknown);

  // No position in the last 64 KB: the decoder looks further back, the game does not.
  const QByteArray none = WithPages(
      minutes, [&](size_t, const PagePlace& p) { return p.At > minutes.size() - 65536; },
      SetGranule(-1));
  EXPECT_TRUE(DecoderFrames(none).has_value());
  EXPECT_EQ(LengthOf(none).What, Kind::kUnknown);
}

// What the decoder opens with no length it can set aside, or does not open, plays silent and
// costs nothing; bytes of another format it opens with a length of their own, which the game
// does not read.
TEST(CompressedSample, TellsWhatCostsNothingFromWhatItCannotMeasure) {
  const QByteArray second = Encoded(kSecond);
  constexpr int64_t kNoLength = std::numeric_limits<int64_t>::max();
  struct Case {
    const char* name;
    QByteArray stream;
    Kind what;
    std::optional<int64_t> decoder;  // nothing: not opened
    bool decoder_opens_with_a_length;
  };
  const Case cases[] = {
      {"bytes after the last page", second + QByteArray(100, 'x'), Kind::kNothing, kNoLength,
       false},
      {"cut off inside its last page", second.left(second.size() - 10), Kind::kNothing, kNoLength,
       false},
      {"no granule position on any page",
       WithPages(
           second, [](size_t, const PagePlace&) { return true; }, SetGranule(-1)),
       Kind::kNothing, kNoLength, false},
      {"cut off inside its headers", second.left(200), Kind::kNothing, std::nullopt, false},
      {"no stream at all", QByteArray(4000, '\0'), Kind::kUnknown, std::nullopt, false},
      {"a WAVE file", Encoded(kSecond, false, SF_FORMAT_WAV | SF_FORMAT_PCM_16), Kind::kUnknown,
       std::nullopt, true},
      {"a FLAC file", Encoded(kSecond, false, SF_FORMAT_FLAC | SF_FORMAT_PCM_16), Kind::kUnknown,
       std::nullopt, true},
      {"Ogg Opus", Encoded(kSecond, false, SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000), Kind::kUnknown,
       std::nullopt, true},
      {"nothing", QByteArray(), Kind::kNothing, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.stream.isEmpty() && c.what != Kind::kNothing);
    const std::optional<int64_t> decoder = DecoderFrames(c.stream);
    if (c.decoder_opens_with_a_length) {
      ASSERT_TRUE(decoder.has_value());
      EXPECT_GT(*decoder, kSecond / 2);
    } else {
      EXPECT_EQ(decoder, c.decoder);
    }
    EXPECT_EQ(LengthOf(c.stream).What, c.what);
  }
}

}  // namespace
}  // namespace zelkor::audio
