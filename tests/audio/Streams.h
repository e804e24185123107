// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Compressed samples for the audio tests: streams encoded by the decoder the synthesizer
// decodes them with (libsndfile), read back by it for the length it would set aside, and
// altered page by page with their checksums made right again.

#include <ogg/ogg.h>
#include <sndfile.h>

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace zelkor::audio::testing {

// Bytes in memory as a file the decoder reads and writes.
struct MemoryFile {
  QByteArray Bytes;
  sf_count_t At = 0;

  static SF_VIRTUAL_IO Io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* self) -> sf_count_t { return Of(self).Bytes.size(); };
    io.seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t {
      MemoryFile& f = Of(self);
      const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.At : f.Bytes.size();
      if (base + offset < 0 || base + offset > f.Bytes.size()) return -1;
      return f.At = base + offset;
    };
    io.read = [](void* data, sf_count_t count, void* self) -> sf_count_t {
      MemoryFile& f = Of(self);
      const sf_count_t n = std::min<sf_count_t>(count, f.Bytes.size() - f.At);
      std::memcpy(data, f.Bytes.constData() + f.At, static_cast<size_t>(n));
      f.At += n;
      return n;
    };
    io.write = [](const void* data, sf_count_t count, void* self) -> sf_count_t {
      MemoryFile& f = Of(self);
      if (f.At + count > f.Bytes.size()) f.Bytes.resize(f.At + count);
      std::memcpy(f.Bytes.data() + f.At, data, static_cast<size_t>(count));
      f.At += count;
      return count;
    };
    io.tell = [](void* self) -> sf_count_t { return Of(self).At; };
    return io;
  }

 private:
  static MemoryFile& Of(void* self) { return *static_cast<MemoryFile*>(self); }
};

// `frames` mono frames at `rate` in `format` (Ogg Vorbis by default): a quiet tone, or silence.
inline QByteArray Encoded(int64_t frames, bool silence = false,
                          int format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, int rate = 44100) {
  MemoryFile file;
  SF_VIRTUAL_IO io = MemoryFile::Io();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (out == nullptr) return {};
  std::vector<short> block(4096);
  for (int64_t done = 0; done < frames;) {
    const auto n = static_cast<sf_count_t>(std::min<int64_t>(frames - done, 4096));
    for (sf_count_t i = 0; i < n; ++i) {
      block[static_cast<size_t>(i)] =
          silence ? 0 : static_cast<short>(3000 * std::sin(static_cast<double>(done + i) * 0.07));
    }
    sf_writef_short(out, block.data(), n);
    done += n;
  }
  sf_close(out);
  return file.Bytes;
}

// The frames the decoder names for the stream, the room the synthesizer sets aside for it;
// nothing when it does not open it.
inline std::optional<int64_t> DecoderFrames(const QByteArray& bytes) {
  MemoryFile file{bytes};
  SF_VIRTUAL_IO io = MemoryFile::Io();
  SF_INFO info{};
  SNDFILE* in = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (in == nullptr) return std::nullopt;
  sf_close(in);
  return info.frames;
}

// Where each page of the stream starts and how long it is.
struct PagePlace {
  qsizetype At = 0, Size = 0;
};
inline std::vector<PagePlace> PagesOf(const QByteArray& bytes) {
  std::vector<PagePlace> places;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, bytes.size());
  std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
  ogg_sync_wrote(&sync, bytes.size());
  ogg_page page;
  qsizetype at = 0;
  for (long found; (found = ogg_sync_pageseek(&sync, &page)) != 0;) {
    if (found > 0) places.push_back({at, found});
    at += found > 0 ? found : -found;
  }
  ogg_sync_clear(&sync);
  return places;
}

// The stream with `change` made to the header of each page `which` picks (by its index and
// place), each checksum then set again.
inline QByteArray WithPages(QByteArray bytes,
                            const std::function<bool(size_t, const PagePlace&)>& which,
                            const std::function<void(char* header)>& change) {
  const std::vector<PagePlace> places = PagesOf(bytes);
  for (size_t i = 0; i < places.size(); ++i) {
    if (!which(i, places[i])) continue;
    auto* header = reinterpret_cast<unsigned char*>(bytes.data() + places[i].At);
    change(reinterpret_cast<char*>(header));
    ogg_page page{};
    page.header = header;
    page.header_len = 27 + header[26];
    page.body = header + page.header_len;
    page.body_len = places[i].Size - page.header_len;
    ogg_page_checksum_set(&page);
  }
  return bytes;
}

inline std::function<void(char*)> SetGranule(int64_t granule) {
  return [granule](char* header) { qToLittleEndian<int64_t>(granule, header + 6); };
}
inline std::function<void(char*)> SetSerial(uint32_t serial) {
  return [serial](char* header) { qToLittleEndian<uint32_t>(serial, header + 14); };
}

}  // namespace zelkor::audio::testing
