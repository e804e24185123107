#include "audio/SoundfontCheck.h"

#include <QtEndian>
#include <algorithm>
#include <optional>

namespace zelkor::audio {
namespace {

// Chunk headers read at most: a soundfont holds three lists, and nine chunks in its preset list.
constexpr int kMostChunks = 32;

struct ChunkHeader {
  char Id[4];
  uint32_t Size = 0;
  bool Is(const char* id) const { return qstrncmp(Id, id, 4) == 0; }
};

std::optional<ChunkHeader> ReadHeader(QIODevice& file) {
  char bytes[8];
  if (file.read(bytes, 8) != 8) return std::nullopt;
  ChunkHeader header;
  std::copy(bytes, bytes + 4, header.Id);
  header.Size = qFromLittleEndian<uint32_t>(bytes + 4);
  return header;
}

bool IsType(QIODevice& file, const char* type) {
  char bytes[4];
  return file.read(bytes, 4) == 4 && qstrncmp(bytes, type, 4) == 0;
}

}  // namespace

const char* WhyNotLoaded(QIODevice& file) {
  if (!file.seek(0)) return nullptr;
  const auto riff = ReadHeader(file);
  if (!riff || !riff->Is("RIFF") || !IsType(file, "sfbk")) return nullptr;
  int chunks = 1;
  // From the start of each list's chunks on, to the end of the file as its header gives it.
  const qint64 end = 8 + static_cast<qint64>(riff->Size);
  while (file.pos() + 8 <= end && ++chunks <= kMostChunks) {
    const qint64 at = file.pos();
    const auto list = ReadHeader(file);
    if (!list) return nullptr;
    const qint64 list_end = at + 8 + list->Size;
    if (list->Is("LIST") && list->Size >= 4 && IsType(file, "pdta")) {
      int64_t zones = 0;
      while (file.pos() + 8 <= list_end && ++chunks <= kMostChunks) {
        const auto chunk = ReadHeader(file);
        if (!chunk) return nullptr;
        // Four bytes a zone, the terminal record included.
        if (chunk->Is("pbag") || chunk->Is("ibag")) zones += chunk->Size / 4;
        if (zones > kMostZones) return "has more zones than the game loads (16,384)";
        if (!file.seek(file.pos() + chunk->Size)) return nullptr;
      }
      return nullptr;
    }
    if (!file.seek(list_end)) return nullptr;
  }
  return nullptr;
}

}  // namespace zelkor::audio
