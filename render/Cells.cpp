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

constexpr qsizetype kBytesPerPixel = 3;

// p / 255 for every p that (s - d) * a can reach in magnitude, by one multiply and a shift: the
// vector blends rely on it, and the compiler checks it for every such p.
constexpr unsigned kReciprocal255 = 0x8081;
constexpr unsigned DivideBy255(unsigned p) { return (p * kReciprocal255) >> 23; }

constexpr bool DivideBy255HoldsUpTo(unsigned limit) {
  for (unsigned p = 0; p <= limit; ++p) {
    if (DivideBy255(p) != p / 255) return false;
  }
  return true;
}
static_assert(DivideBy255HoldsUpTo(255u * 255u));

// One chunk of a plan: the chunk of colour bytes that starts at byte Column of mask row Row
// within the rectangle, and at byte Level of the level table. Keep counts the chunk's first bytes
// that another chunk of the plan blends, which this one writes back unchanged.
struct ChunkStep {
  qsizetype Level;
  int32_t Row;
  int32_t Column;
  uint8_t Keep;
};

// The chunks of one kind in a plan, mask row by mask row: the steps of row y are
// Steps[FirstStep[y]] up to Steps[FirstStep[y + 1]], so the steps of any band of rows lie side
// by side and one loop without branches goes through them.
struct StepList {
  std::vector<ChunkStep> Steps;
  std::vector<size_t> FirstStep;
};

// How to blend the columns SrcX to SrcX + Width of every mask row in chunks of Chunk bytes, worked
// out once from the mask: chunks of clear pixels alone are left out, chunks of fully opaque ones
// are copied from the sprite, and the rest are blended. Every colour byte that is not
// clear lies in exactly one copied or blended chunk (or the part of a last chunk it does not
// keep); a chunk may reach over clear bytes, which the blend leaves as they are. The last chunk
// of a row that would leave the rectangle is moved back inside it and keeps what it overlaps;
// such chunks run after all others, so none of them reads bytes that were just stored.
struct BlendPlan {
  int SrcX = 0;
  int Width = 0;
  int Chunk = 0;
  StepList Copies;
  StepList Blends;
  StepList Lasts;
};

// The grey levels of a mask, read once per mask contents. Every pixel's level is stored three
// times, once for each colour byte of a 24-bit row, so a row of the mask lines up byte for byte
// with a row of the sprite sheet.
struct MaskTable {
  qint64 Key = 0;
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Levels;
  std::vector<BlendPlan> Plans;

  int RowBytes() const { return Width * kBytesPerPixel; }
  const uint8_t* Row(int y) const { return Levels.data() + static_cast<size_t>(y) * RowBytes(); }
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

MaskTable& TableOf(const QImage& mask) {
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
  table.Plans.clear();
  const int w = table.Width;
  table.Levels.assign(static_cast<size_t>(w) * table.Height * kBytesPerPixel, 0);
  std::vector<uint8_t> levels(static_cast<size_t>(w));
  for (int y = 0; y < table.Height; ++y) {
    ReadMaskRow(mask, y, levels.data());
    auto* out = const_cast<uint8_t*>(table.Row(y));
    for (int x = 0; x < w; ++x) std::memset(out + x * kBytesPerPixel, levels[x], kBytesPerPixel);
  }
  return table;
}

// Plans the columns srcX to srcX + width (at least one chunk of bytes) of every row of the table.
BlendPlan MakePlan(const MaskTable& table, int srcX, int width, int chunk) {
  BlendPlan plan{srcX, width, chunk, {}, {}, {}};
  const int rowBytes = width * kBytesPerPixel;
  for (StepList* list : {&plan.Copies, &plan.Blends, &plan.Lasts}) list->FirstStep.assign(1, 0);
  for (int y = 0; y < table.Height; ++y) {
    const uint8_t* level = table.Row(y) + srcX * kBytesPerPixel;
    const qsizetype rowLevel = level - table.Levels.data();
    for (int done = 0;;) {
      int next = done;
      while (next < rowBytes && level[next] == 0) ++next;
      if (next == rowBytes) break;
      const int column = std::min(next, rowBytes - chunk);
      const int keep = std::max(0, done - column);
      const bool opaque =
          std::all_of(level + column, level + column + chunk, [](uint8_t a) { return a == 255; });
      StepList& list = column < next ? plan.Lasts : opaque ? plan.Copies : plan.Blends;
      list.Steps.push_back({rowLevel + column, y, column, static_cast<uint8_t>(keep)});
      done = column + chunk;
    }
    for (StepList* list : {&plan.Copies, &plan.Blends, &plan.Lasts}) {
      list->FirstStep.push_back(list->Steps.size());
    }
  }
  return plan;
}

const BlendPlan& PlanOf(MaskTable& table, int srcX, int width, int chunk) {
  for (const BlendPlan& plan : table.Plans) {
    if (plan.SrcX == srcX && plan.Width == width && plan.Chunk == chunk) return plan;
  }
  // The game asks for two plans, one for each column of the sheet; anything else keeps a few.
  constexpr size_t kMostPlans = 8;
  if (table.Plans.size() >= kMostPlans) table.Plans.clear();
  table.Plans.push_back(MakePlan(table, srcX, width, chunk));
  return table.Plans.back();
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
  MaskTable* Table;
  int SrcX;
  int SrcY;
  int Width;
  int Height;
};

// The plain rule a byte at a time, row by row, for rectangles narrower than a chunk.
void BlendRowsBytewise(const BlendRect& rect) {
  const int rowBytes = rect.Width * kBytesPerPixel;
  uint8_t* dst = rect.Dst;
  const uint8_t* src = rect.Src;
  for (int y = rect.SrcY; y < rect.SrcY + rect.Height;
       ++y, dst += rect.DstStride, src += rect.SrcStride) {
    const uint8_t* level = rect.Table->Row(y) + rect.SrcX * kBytesPerPixel;
    for (int i = 0; i < rowBytes; ++i) dst[i] = BlendByte(dst[i], src[i], level[i]);
  }
}

// 32 bytes of all ones and then 32 of zeros: the 32 bytes from kKeepMasks + 32 - k keep the first
// k bytes of a chunk.
alignas(64) constexpr uint8_t kKeepMasks[64] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

// The plain rule on chunks of 16 bytes, for processors without a vector path: the plan still
// spares it the clear stretches of the mask.
struct Scalar {
  static constexpr int kChunk = 16;
  static void CopyChunk(uint8_t* dst, const uint8_t* src) { std::memcpy(dst, src, kChunk); }
  static void BlendChunk(uint8_t* dst, const uint8_t* src, const uint8_t* level) {
    for (int i = 0; i < kChunk; ++i) dst[i] = BlendByte(dst[i], src[i], level[i]);
  }
  static void BlendChunk(uint8_t* dst, const uint8_t* src, const uint8_t* level,
                         const uint8_t* keep) {
    for (int i = 0; i < kChunk; ++i) {
      if (keep[i] == 0) dst[i] = BlendByte(dst[i], src[i], level[i]);
    }
  }
};

#if defined(__x86_64__) || defined(__i386__)
// The vector blends work on the magnitude |s - d| of whole chunks of colour bytes, widened to
// 16-bit lanes for the product with a (at most 65025, so it never leaves them), and give the
// quotient the sign of s - d afterwards, which truncates it toward zero.
struct Sse2 {
  using Vector = __m128i;
  static constexpr int kChunk = 16;
  static Vector Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const Vector*>(p));
  }
  static void Store(uint8_t* p, Vector v) { _mm_storeu_si128(reinterpret_cast<Vector*>(p), v); }
  static Vector Quotient(Vector magnitude, Vector level) {
    const Vector product = _mm_mullo_epi16(magnitude, level);
    return _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(kReciprocal255)), 7);
  }
  static Vector Blend(Vector d, Vector s, Vector level) {
    const Vector zero = _mm_setzero_si128();
    const Vector up = _mm_subs_epu8(s, d);
    const Vector magnitude = _mm_or_si128(up, _mm_subs_epu8(d, s));
    const Vector falling = _mm_cmpeq_epi8(up, zero);
    const Vector q = _mm_packus_epi16(
        Quotient(_mm_unpacklo_epi8(magnitude, zero), _mm_unpacklo_epi8(level, zero)),
        Quotient(_mm_unpackhi_epi8(magnitude, zero), _mm_unpackhi_epi8(level, zero)));
    // Where s < d, (q ^ -1) - (-1) is -q.
    return _mm_add_epi8(d, _mm_sub_epi8(_mm_xor_si128(q, falling), falling));
  }
  static void CopyChunk(uint8_t* dst, const uint8_t* src) { Store(dst, Load(src)); }
  static void BlendChunk(uint8_t* dst, const uint8_t* src, const uint8_t* level) {
    Store(dst, Blend(Load(dst), Load(src), Load(level)));
  }
  // The same, writing back the bytes where keep is all ones as they were.
  static void BlendChunk(uint8_t* dst, const uint8_t* src, const uint8_t* level,
                         const uint8_t* keep) {
    const Vector d = Load(dst);
    const Vector k = Load(keep);
    Store(dst,
          _mm_or_si128(_mm_andnot_si128(k, Blend(d, Load(src), Load(level))), _mm_and_si128(k, d)));
  }
};

// The same on 32 bytes at once, where the processor has AVX2. The unpacks and the pack work
// within each 128-bit half alike, so the bytes come back in their places.
struct Avx2 {
  using Vector = __m256i;
  static constexpr int kChunk = 32;
  __attribute__((target("avx2"))) static Vector Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const Vector*>(p));
  }
  __attribute__((target("avx2"))) static void Store(uint8_t* p, Vector v) {
    _mm256_storeu_si256(reinterpret_cast<Vector*>(p), v);
  }
  __attribute__((target("avx2"))) static Vector Quotient(Vector magnitude, Vector level) {
    const Vector product = _mm256_mullo_epi16(magnitude, level);
    return _mm256_srli_epi16(_mm256_mulhi_epu16(product, _mm256_set1_epi16(kReciprocal255)), 7);
  }
  __attribute__((target("avx2"))) static Vector Blend(Vector d, Vector s, Vector level) {
    const Vector zero = _mm256_setzero_si256();
    const Vector up = _mm256_subs_epu8(s, d);
    const Vector magnitude = _mm256_or_si256(up, _mm256_subs_epu8(d, s));
    const Vector falling = _mm256_cmpeq_epi8(up, zero);
    const Vector q = _mm256_packus_epi16(
        Quotient(_mm256_unpacklo_epi8(magnitude, zero), _mm256_unpacklo_epi8(level, zero)),
        Quotient(_mm256_unpackhi_epi8(magnitude, zero), _mm256_unpackhi_epi8(level, zero)));
    return _mm256_add_epi8(d, _mm256_sub_epi8(_mm256_xor_si256(q, falling), falling));
  }
  // Only pointers cross the boundary of these, so callers need not be built for AVX2.
  __attribute__((target("avx2"))) static void CopyChunk(uint8_t* dst, const uint8_t* src) {
    Store(dst, Load(src));
  }
  __attribute__((target("avx2"))) static void BlendChunk(uint8_t* dst, const uint8_t* src,
                                                         const uint8_t* level) {
    Store(dst, Blend(Load(dst), Load(src), Load(level)));
  }
  __attribute__((target("avx2"))) static void BlendChunk(uint8_t* dst, const uint8_t* src,
                                                         const uint8_t* level,
                                                         const uint8_t* keep) {
    const Vector d = Load(dst);
    Store(dst, _mm256_blendv_epi8(Blend(d, Load(src), Load(level)), d, Load(keep)));
  }
};

#endif

// Goes through the steps of one list for the rows of the rectangle.
template <class V, bool kCopy, bool kKeep>
inline void RunSteps(const BlendRect& rect, const StepList& list) {
  // Held apart from rect, which every store of a byte could otherwise be changing.
  uint8_t* const dstRows = rect.Dst;
  const uint8_t* const srcRows = rect.Src;
  const qsizetype dstStride = rect.DstStride;
  const qsizetype srcStride = rect.SrcStride;
  const int top = rect.SrcY;
  const uint8_t* const levels = rect.Table->Levels.data();
  const ChunkStep* step = list.Steps.data() + list.FirstStep[top];
  const ChunkStep* const end = list.Steps.data() + list.FirstStep[top + rect.Height];
  for (; step != end; ++step) {
    const qsizetype row = step->Row - top;
    uint8_t* dst = dstRows + row * dstStride + step->Column;
    const uint8_t* src = srcRows + row * srcStride + step->Column;
    if constexpr (kCopy) {
      V::CopyChunk(dst, src);
    } else if constexpr (kKeep) {
      V::BlendChunk(dst, src, levels + step->Level, kKeepMasks + 32 - step->Keep);
    } else {
      V::BlendChunk(dst, src, levels + step->Level);
    }
  }
}

template <class V>
inline void BlendRowsWith(const BlendRect& rect) {
  if (rect.Width * kBytesPerPixel < V::kChunk) {
    BlendRowsBytewise(rect);
    return;
  }
  const BlendPlan& plan = PlanOf(*rect.Table, rect.SrcX, rect.Width, V::kChunk);
  RunSteps<V, true, false>(rect, plan.Copies);
  RunSteps<V, false, false>(rect, plan.Blends);
  RunSteps<V, false, true>(rect, plan.Lasts);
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
      BlendRowsWith<Scalar>(rect);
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
  constexpr qsizetype kStep = 32;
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
  const BlendRect rect{
      Dst.bits() + qsizetype{DstY} * Dst.bytesPerLine() + DstX * kBytesPerPixel,
      Dst.bytesPerLine(),
      Src.constBits() + qsizetype{SrcY} * Src.bytesPerLine() + SrcX * kBytesPerPixel,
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
