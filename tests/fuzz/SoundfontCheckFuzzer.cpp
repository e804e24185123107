// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a soundfont: the check must neither crash nor hang, reads no more than its chunk
// headers, the tables it bounds and the ends of the compressed samples it counts whatever the
// file, and answers the same when asked again. The
// piece may select every preset, so that every zone's way to its samples is followed.
#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/CompressedSample.h"
#include "audio/SoundfontCheck.h"

namespace {

// A device that counts what is read of it.
class CountingBuffer final : public QBuffer {
 public:
  using QBuffer::QBuffer;
  qint64 Read() const { return read_; }

 protected:
  qint64 readData(char* data, qint64 size) override {
    const qint64 got = QBuffer::readData(data, size);
    if (got > 0) read_ += got;
    return got;
  }

 private:
  qint64 read_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CountingBuffer file(&bytes);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) std::abort();
  zelkor::audio::PiecePresets piece;
  for (auto& channel : piece.Channels) {
    channel.Banks.set();
    channel.Programs.set();
  }
  const char* first = zelkor::audio::WhyNotLoaded(file, piece);
  // The RIFF header, at most 32 chunk headers, each with a list's type, the seven tables of at
  // most 65,537 records each (bags and generators fewer, but bounded the same), and the two ends
  // of each compressed sample counted.
  constexpr qint64 kRecords = 38 + 4 + 4 + 22 + 4 + 4 + 46;
  if (file.Read() >
      12 + 32 * 12 + kRecords * (zelkor::audio::kMostHeaders + 1) +
          zelkor::audio::kMostCompressedSamples * 2 * zelkor::audio::kCompressedWindow) {
    std::abort();
  }
  if (zelkor::audio::WhyNotLoaded(file, piece) != first) std::abort();
  return 0;
}
