#include "render/Cells.h"

#include "render/BlendPaths.h"

#include <QColor>
#include <QRect>
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zelkor::render {
namespace {

constexpr int kBytesPerPixel = 3;

// p / 255 for every p that (s - d) * a can reach in magnitude, by multiply and shift: the
// blend loop below relies on it, and the compiler checks it for every such p.
constexpr unsigned DivideBy255(unsigned p) { return (p + 1 + (p >> 8)) >> 8; }

constexpr bool DivideBy255HoldsUpTo(unsigned limit) {
  for (unsigned p = 0; p <= limit; ++p) {
    if (DivideBy255(p) != p / 255) return false;
  }
  return true;
}
static_assert(DivideBy255HoldsUpTo(255u * 255u));

// The grey levels of a mask, read once per mask contents. Every pixel's level is stored three
// times, once for each colour byte of a 24-bit row, so a row of the mask lines up byte for byte
// with a row of the sprite sheet.
struct MaskTable {
  qint64 Key = 0;
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Levels;
  // For every row, NextLit[c] is the first column at or after c whose level is not 0 (Width
  // when there is none) and LitEnd[c] one past the last such column before c (0 when there is
  // none): the clear ends of a row are skipped without looking at them.
  std::vector<int16_t> NextLit;
  std::vector<int16_t> LitEnd;

  const uint8_t* Row(int y) const {
    return Levels.data() + static_cast<size_t>(y) * Width * kBytesPerPixel;
  }
  size_t ColumnOffset(int y) const { return static_cast<size_t>(y) * (Width + 1); }
};

// The opacity of each pixel of one mask row: the red component of the pixel's colour.
void ReadMaskRow(const QImage& mask, int y, uint8_t* out) {
  const int width = mask.width();
  const uchar* row = mask.constScanLine(y);
  switch (mask.format()) {
    case QImage::Format_Indexed8: {
      const QList<QRgb> palette = mask.colorTable();
      for (int x = 0; x < width; ++x) {
        // An index past the palette has no colour; the toolkit reads it as black.
        out[x] = row[x] < palette.size() ? static_cast<uint8_t>(qRed(palette[row[x]])) : 0;
      }
      return;
    }
    case QImage::Format_Grayscale8:
      std::memcpy(out, row, static_cast<size_t>(width));
      return;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      for (int x = 0; x < width; ++x) {
        out[x] = static_cast<uint8_t>(qRed(reinterpret_cast<const QRgb*>(row)[x]));
      }
      return;
    case QImage::Format_RGB888:
      for (int x = 0; x < width; ++x) out[x] = row[x * kBytesPerPixel];
      return;
    case QImage::Format_BGR888:
      for (int x = 0; x < width; ++x) out[x] = row[x * kBytesPerPixel + 2];
      return;
    default:
      for (int x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(mask.pixelColor(x, y).red());
      return;
  }
}

const MaskTable& TableOf(const QImage& mask) {
  // The game blends through one mask all the time; keeping the table of the last one makes
  // every blend after the first read nothing but the table. The key changes whenever the
  // mask's pixels or palette do.
  thread_local MaskTable table;
  if (table.Key == mask.cacheKey() && table.Width == mask.width() &&
      table.Height == mask.height()) {
    return table;
  }
  table.Key = mask.cacheKey();
  table.Width = mask.width();
  table.Height = mask.height();
  const int w = table.Width;
  table.Levels.assign(static_cast<size_t>(w) * table.Height * kBytesPerPixel, 0);
  table.NextLit.assign(static_cast<size_t>(w + 1) * table.Height, 0);
  table.LitEnd.assign(static_cast<size_t>(w + 1) * table.Height, 0);
  std::vector<uint8_t> levels(static_cast<size_t>(w));
  for (int y = 0; y < table.Height; ++y) {
    ReadMaskRow(mask, y, levels.data());
    auto* out = const_cast<uint8_t*>(table.Row(y));
    for (int x = 0; x < w; ++x) std::memset(out + x * kBytesPerPixel, levels[x], kBytesPerPixel);
    int16_t* next = table.NextLit.data() + table.ColumnOffset(y);
    next[w] = static_cast<int16_t>(w);
    for (int x = w - 1; x >= 0; --x) {
      next[x] = levels[x] != 0 ? static_cast<int16_t>(x) : next[x + 1];
    }
    int16_t* end = table.LitEnd.data() + table.ColumnOffset(y);
    end[0] = 0;
    for (int x = 0; x < w; ++x) end[x + 1] = levels[x] != 0 ? static_cast<int16_t>(x + 1) : end[x];
  }
  return table;
}

// The blend of one colour byte, as the rule states it.
inline uint8_t BlendByte(uint8_t d, uint8_t s, uint8_t a) {
  return static_cast<uint8_t>(d + (s - d) * a / 255);
}

// Where BlendSprite's rectangle lies in the three bitmaps, its rows addressed by source column.
struct BlendRect {
  uint8_t* Dst;
  qsizetype DstStride;
  const uint8_t* Src;
  qsizetype SrcStride;
  const MaskTable* Table;
  int SrcX;
  int SrcY;
  int Width;
  int Height;
};

#if defined(__x86_64__) || defined(__i386__)
// The blend works on chunks of 16 colour bytes, widened to 16-bit lanes: |s - d| * a <= 65025
// never leaves them, and taking the quotient on the magnitude and then giving it the sign of
// s - d truncates it toward zero. Fully clear and fully solid chunks take the same path: at
// these sizes a branch on the levels costs more than it saves.
constexpr int kChunk = 16;

inline __m128i LoadChunk(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void StoreChunk(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// d + sign(s - d) * (|s - d| * a / 255) on eight 16-bit lanes, with SSE2 alone.
inline __m128i BlendWords(__m128i d, __m128i s, __m128i a) {
  const __m128i difference = _mm_sub_epi16(s, d);
  const __m128i negative = _mm_srai_epi16(difference, 15);
  const __m128i magnitude = _mm_sub_epi16(_mm_xor_si128(difference, negative), negative);
  const __m128i p = _mm_mullo_epi16(magnitude, a);
  const __m128i q =
      _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, _mm_set1_epi16(1)), _mm_srli_epi16(p, 8)), 8);
  return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(q, negative), negative));
}

struct Sse2 {
  static constexpr bool kBulk = true;
  static constexpr int kShortestRun = kChunk;
  static void Run(uint8_t* dst, const uint8_t* src, const uint8_t* level, int count);
  static __m128i Blend(__m128i d, __m128i s, __m128i level) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = BlendWords(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero),
                                   _mm_unpacklo_epi8(level, zero));
    const __m128i high = BlendWords(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero),
                                    _mm_unpackhi_epi8(level, zero));
    return _mm_packus_epi16(low, high);
  }
};

// The same on sixteen lanes at once, where the processor has AVX2.
struct Avx2 {
  static constexpr bool kBulk = true;
  static constexpr int kShortestRun = kChunk;
  __attribute__((target("avx2"))) static void Run(uint8_t* dst, const uint8_t* src,
                                                  const uint8_t* level, int count);
  __attribute__((target("avx2"))) static __m128i Blend(__m128i dst, __m128i src, __m128i level) {
    const __m256i d = _mm256_cvtepu8_epi16(dst);
    const __m256i difference = _mm256_sub_epi16(_mm256_cvtepu8_epi16(src), d);
    const __m256i p = _mm256_mullo_epi16(_mm256_abs_epi16(difference), _mm256_cvtepu8_epi16(level));
    const __m256i q = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(p, _mm256_set1_epi16(1)), _mm256_srli_epi16(p, 8)), 8);
    const __m256i out = _mm256_add_epi16(d, _mm256_sign_epi16(q, difference));
    return _mm_packus_epi16(_mm256_castsi256_si128(out), _mm256_extracti128_si256(out, 1));
  }
};

template <class Kernel>
inline __m128i BlendChunk(const uint8_t* dst, const uint8_t* src, const uint8_t* level) {
  return Kernel::Blend(LoadChunk(dst), LoadChunk(src), LoadChunk(level));
}

// Blends count colour bytes, count >= kChunk. A run that does not end on a whole chunk ends
// with one more chunk that overlaps the last whole one. It is blended from the untouched bytes
// before anything is written, so its overlapping bytes come out as the whole chunk's do, and it
// is written last.
template <class Kernel>
inline void BlendRun(uint8_t* dst, const uint8_t* src, const uint8_t* level, int count) {
  const int last = count - kChunk;
  const __m128i end = BlendChunk<Kernel>(dst + last, src + last, level + last);
  for (int i = 0; i < last; i += kChunk) {
    StoreChunk(dst + i, BlendChunk<Kernel>(dst + i, src + i, level + i));
  }
  StoreChunk(dst + last, end);
}

inline void Sse2::Run(uint8_t* dst, const uint8_t* src, const uint8_t* level, int count) {
  BlendRun<Sse2>(dst, src, level, count);
}

inline void Avx2::Run(uint8_t* dst, const uint8_t* src, const uint8_t* level, int count) {
  BlendRun<Avx2>(dst, src, level, count);
}
#endif

// The plain rule a byte at a time: where no vector path exists, and as their reference.
struct Bytewise {
  static constexpr bool kBulk = false;
};

// Only the columns between the first and the last pixel of a row that is not clear can change
// anything; rows with none are skipped whole.
template <class Kernel>
inline void BlendRowsWith(const BlendRect& rect) {
  const MaskTable& table = *rect.Table;
  uint8_t* dstRow = rect.Dst;
  const uint8_t* srcRow = rect.Src;
  for (int y = rect.SrcY; y < rect.SrcY + rect.Height;
       ++y, dstRow += rect.DstStride, srcRow += rect.SrcStride) {
    const int first = table.NextLit[table.ColumnOffset(y) + rect.SrcX];
    const int end = table.LitEnd[table.ColumnOffset(y) + rect.SrcX + rect.Width];
    if (first >= end) continue;
    const int offset = (first - rect.SrcX) * kBytesPerPixel;
    uint8_t* dst = dstRow + offset;
    const uint8_t* src = srcRow + offset;
    const uint8_t* level = table.Row(y) + first * kBytesPerPixel;
    const int count = (end - first) * kBytesPerPixel;
    if constexpr (Kernel::kBulk) {
      if (count >= Kernel::kShortestRun) {
        Kernel::Run(dst, src, level, count);
        continue;
      }
    }
    for (int i = 0; i < count; ++i) dst[i] = BlendByte(dst[i], src[i], level[i]);
  }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"), flatten)) void BlendRowsAvx2(const BlendRect& rect) {
  BlendRowsWith<Avx2>(rect);
}
#endif

void BlendRows(BlendPath path, const BlendRect& rect) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case BlendPath::Avx2:
      BlendRowsAvx2(rect);
      return;
    case BlendPath::Sse2:
      BlendRowsWith<Sse2>(rect);
      return;
#endif
    default:
      BlendRowsWith<Bytewise>(rect);
      return;
  }
}

// The 50 rows of a cell: fixed-size copies of 150 bytes in a few vector moves, the last one
// overlapping the one before, where a call to memcpy would spend most of its time choosing a
// strategy.
constexpr int kCellRowBytes = kCellSide * kBytesPerPixel;

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void CopyCellRowsAvx2(uchar* to, qsizetype toStride,
                                                      const uchar* from, qsizetype fromStride) {
  constexpr int kStep = 32;
  for (int y = 0; y < kCellSide; ++y, to += toStride, from += fromStride) {
    __m256i row[5];
    for (int i = 0; i < 4; ++i) {
      row[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i * kStep));
    }
    row[4] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + kCellRowBytes - kStep));
    for (int i = 0; i < 4; ++i)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i * kStep), row[i]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + kCellRowBytes - kStep), row[4]);
  }
}
#endif

void CopyCellRowsPlain(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride) {
  for (int y = 0; y < kCellSide; ++y, to += toStride, from += fromStride) {
    std::memcpy(to, from, kCellRowBytes);
  }
}

void CopyCellRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    CopyCellRowsAvx2(to, toStride, from, fromStride);
    return;
  }
#endif
  CopyCellRowsPlain(to, toStride, from, fromStride);
}

// The sea under each cell, kept as a cell bitmap of its own: the sea never changes during a
// game, and one compact block is copied far faster than 50 rows picked out of the 640-pixel-wide
// sea. The blocks are those of the last sea restored from; its key changes whenever its pixels
// do, and then they are taken anew.
const QImage& BackgroundOf(const QImage& sea, QPoint topLeft) {
  struct Background {
    QPoint TopLeft;
    QImage Block;
  };
  // More places than the nine cells only when something other than the window restores cells.
  constexpr size_t kMostPlaces = 64;
  thread_local qint64 seaKey = 0;
  thread_local std::vector<Background> backgrounds;
  if (seaKey != sea.cacheKey() || backgrounds.size() >= kMostPlaces) {
    seaKey = sea.cacheKey();
    backgrounds.clear();
  }
  for (const Background& background : backgrounds) {
    if (background.TopLeft == topLeft) return background.Block;
  }
  backgrounds.push_back({topLeft, sea.copy(QRect(topLeft, QSize(kCellSide, kCellSide)))});
  return backgrounds.back().Block;
}

bool IsCell(const QImage& image) {
  return image.format() == QImage::Format_BGR888 && image.width() == kCellSide &&
         image.height() == kCellSide;
}

}  // namespace

QImage PrepareCell(const QImage& sea, QPoint topLeft) {
  QImage cell = sea.copy(QRect(topLeft, QSize(kCellSide, kCellSide)));
  if (cell.format() != QImage::Format_BGR888) cell.convertTo(QImage::Format_BGR888);
  return cell;
}

void RestoreCell(const QImage& sea, QPoint topLeft, QImage& cell) {
  const QRect block(topLeft, QSize(kCellSide, kCellSide));
  if (!IsCell(cell) || sea.format() != QImage::Format_BGR888 || !sea.rect().contains(block)) {
    cell = PrepareCell(sea, topLeft);
    return;
  }
  const QImage& background = BackgroundOf(sea, topLeft);
  if (background.bytesPerLine() == cell.bytesPerLine()) {
    std::memcpy(cell.bits(), background.constBits(), static_cast<size_t>(background.sizeInBytes()));
    return;
  }
  CopyCellRows(cell.bits(), cell.bytesPerLine(), background.constBits(), background.bytesPerLine());
}

std::vector<BlendPath> AvailableBlendPaths() {
  std::vector<BlendPath> paths;
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2")) paths.push_back(BlendPath::Avx2);
  paths.push_back(BlendPath::Sse2);
#endif
  paths.push_back(BlendPath::Bytewise);
  return paths;
}

void BlendSpriteVia(BlendPath path, const QImage& Src, const QImage& Mask, QImage& Dst,
                    uint16_t SrcX, uint16_t SrcY, uint16_t DstX, uint16_t DstY, uint16_t Width,
                    uint16_t Height) {
  if (Src.format() != QImage::Format_BGR888 || Dst.format() != QImage::Format_BGR888) return;
  const int width = std::min(
      {static_cast<int>(Width), Src.width() - SrcX, Mask.width() - SrcX, Dst.width() - DstX});
  const int height = std::min(
      {static_cast<int>(Height), Src.height() - SrcY, Mask.height() - SrcY, Dst.height() - DstY});
  if (width <= 0 || height <= 0) return;
  const BlendRect rect{Dst.bits() + DstY * Dst.bytesPerLine() + DstX * kBytesPerPixel,
                       Dst.bytesPerLine(),
                       Src.constBits() + SrcY * Src.bytesPerLine() + SrcX * kBytesPerPixel,
                       Src.bytesPerLine(),
                       &TableOf(Mask),
                       SrcX,
                       SrcY,
                       width,
                       height};
  BlendRows(path, rect);
}

void BlendSprite(const QImage& Src, const QImage& Mask, QImage& Dst, uint16_t SrcX, uint16_t SrcY,
                 uint16_t DstX, uint16_t DstY, uint16_t Width, uint16_t Height) {
  static const BlendPath best = AvailableBlendPaths().front();
  BlendSpriteVia(best, Src, Mask, Dst, SrcX, SrcY, DstX, DstY, Width, Height);
}

}  // namespace zelkor::render
