// Any bytes as a soundfont: the check of its chunk headers must neither crash nor hang, reads
// only a few hundred bytes whatever the file, and answers the same when asked again.
#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
  const char* first = zelkor::audio::WhyNotLoaded(file);
  // The RIFF header and at most 32 chunk headers, each with a list's type.
  if (file.Read() > 12 + 32 * 12) std::abort();
  if (zelkor::audio::WhyNotLoaded(file) != first) std::abort();
  return 0;
}
