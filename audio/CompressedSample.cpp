// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/CompressedSample.h"

#include <ogg/ogg.h>

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace zelkor::audio {
namespace {

using Kind = CompressedLength::Kind;

QByteArray ReadAt(QIODevice& file, qint64 at, qint64 size) {
  if (!file.seek(at)) return {};
  return file.read(size);
}

// Pages found in bytes as the decoder's sync finds them: a page is a whole one whose checksum
// holds, and anything between pages is skipped.
class Pages {
 public:
  explicit Pages(const QByteArray& bytes) {
    ogg_sync_init(&sync_);
    char* buffer = ogg_sync_buffer(&sync_, bytes.size());
    if (buffer != nullptr) {
      std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
      ogg_sync_wrote(&sync_, bytes.size());
    }
  }
  ~Pages() { ogg_sync_clear(&sync_); }
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;

  // The next page's length, the bytes before it skipped; 0 when no whole page is left.
  long Next(ogg_page& page) {
    for (;;) {
      const long found = ogg_sync_pageseek(&sync_, &page);
      if (found >= 0) return found;
    }
  }

 private:
  ogg_sync_state sync_{};
};

// One logical stream's packets, as its pages are handed in.
class Stream {
 public:
  explicit Stream(int serial) { ogg_stream_init(&stream_, serial); }
  ~Stream() { ogg_stream_clear(&stream_); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ogg_stream_state* get() { return &stream_; }

 private:
  ogg_stream_state stream_{};
};

bool IsVorbisIdentification(const ogg_packet& packet) {
  return packet.bytes >= 7 && packet.packet[0] == 1 &&
         std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

}  // namespace

CompressedLength LengthOfCompressed(QIODevice& file, qint64 at, qint64 size) {
  if (size <= 0) return {};
  // Bytes past the file's end the decoder would be handed short, to make of what it will.
  if (at < 0 || size > file.size() - at) return {Kind::kUnknown};
  const bool whole = size <= kCompressedWindow;
  const qint64 window = std::min(size, kCompressedWindow);
  const QByteArray head = ReadAt(file, at, window);
  if (head.size() != window) return {Kind::kUnknown};
  // The decoder takes bytes that do not begin as an Ogg stream for another format, which may
  // name a length of its own.
  if (!head.startsWith("OggS")) return {Kind::kUnknown};

  Pages pages(head);
  ogg_page page;
  if (pages.Next(page) == 0 || ogg_page_bos(&page) == 0) return {};
  const int serial = ogg_page_serialno(&page);
  Stream stream(serial);
  ogg_packet packet;
  if (ogg_stream_pagein(stream.get(), &page) != 0 ||
      ogg_stream_packetout(stream.get(), &packet) != 1) {
    return {};
  }
  // Ogg FLAC or Opus the decoder would open as well, with lengths counted otherwise.
  if (!IsVorbisIdentification(packet)) return {Kind::kUnknown};

  // The stream's next page the head holds; a granule position below -1 (none) could put the
  // first frame the decoder counts from past the last, and its frames past any bound.
  bool negative = false;
  const auto next_of_stream = [&] {
    while (pages.Next(page) > 0) {
      if (ogg_page_serialno(&page) != serial) continue;
      if (ogg_page_granulepos(&page) < -1) negative = true;
      return ogg_stream_pagein(stream.get(), &page) == 0;
    }
    return false;
  };
  // The comment and codebook headers; a gap among them and the decoder gives up.
  for (int headers = 1; headers < 3;) {
    const int got = ogg_stream_packetout(stream.get(), &packet);
    if (got < 0) return {};
    if (got == 1) {
      ++headers;
    } else if (!next_of_stream()) {
      return whole ? CompressedLength{} : CompressedLength{Kind::kUnknown};
    }
  }
  // The decoder passes over what else the last header's page holds, and counts from the
  // granule position of the next page on which a packet ends.
  while (ogg_stream_packetout(stream.get(), &packet) == 1) {
  }
  for (bool counted = false; !counted;) {
    if (!next_of_stream()) {
      // A stream of headers alone starts its count at 0.
      if (!whole) return {Kind::kUnknown};
      break;
    }
    counted = ogg_stream_packetout(stream.get(), &packet) != 0;
  }
  if (negative) return {Kind::kUnknown};

  // The stream's end, found as the decoder finds it: it looks back 64 KB from the end of the
  // sample's bytes and takes the granule position of the last page of this stream that has one.
  // Whether it then minds bytes after that page, or a page cut off at the end, differs between
  // its versions (libsndfile 1.2.0 names no length, 1.2.2 takes that page's), so the page's
  // position counts either way.
  const qint64 tail_at = size - window;
  const QByteArray tail = whole ? head : ReadAt(file, at + tail_at, size - tail_at);
  if (tail.size() != size - tail_at) return {Kind::kUnknown};
  Pages back(tail);
  int64_t last = -1;
  while (back.Next(page) > 0) {
    if (ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) != -1) {
      last = ogg_page_granulepos(&page);
    }
  }
  if (last != -1) return {Kind::kFrames, static_cast<uint64_t>(last)};
  // No position in the whole stream: the decoder cannot tell the length, names the largest
  // there is, and the synthesizer cannot set that much aside.
  if (tail_at == 0) return {};
  // The decoder would look further back for a position; the game does not.
  return {Kind::kUnknown};
}

}  // namespace zelkor::audio
