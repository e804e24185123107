// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/Cells.h"

#include "render/BlendPaths.h"

#include <QColor>
#include <QRect>
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
// Declares the processor's builtins for every instruction set, AVX2's among them.
#include <immintrin.h>
#endif

namespace zelkor::render {
namespace {

// The bytes of one pixel in the two layouts a cell can have: Format_BGR888, and Format_RGB32,
// whose fourth byte is 255 as the toolkit keeps it (and as the rule, applied to it too, leaves
// it). Both hold blue, green and red in that order, each blended on its own.
constexpr int kBgrBytes = 3;
constexpr int kRgb32Bytes = 4;

// The bytes of a pixel for a cell layout, or 0 for any other format.
int PixelBytesOf(QImage::Format format) {
  switch (format) {
    case QImage::Format_BGR888:
      return kBgrBytes;
    case QImage::Format_RGB32:
      return kRgb32Bytes;
    default:
      return 0;
  }
}

// p / 255 for every p that (s - d) * a can reach in magnitude: the high half of the 32-bit
// product p * 0x8081, shifted right by 7 more. The high half of a 16-bit lane's product is one
// instruction on x86 at every vector width; the compiler checks the quotient for every such p.
constexpr uint16_t kReciprocal255 = 0x8081;
constexpr unsigned DivideBy255(unsigned p) { return ((p * kReciprocal255) >> 16) >> 7; }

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

// The grey levels of a mask, read once per mask contents and pixel layout. Every pixel's level
// is stored once for each byte of a pixel of the sprite sheet, so a row of the mask lines up
// byte for byte with a row of the sheet.
struct MaskTable {
  qint64 Key = 0;
  int Width = 0;
  int Height = 0;
  int PixelBytes = 0;
  std::vector<uint8_t> Levels;
  std::vector<BlendPlan> Plans;

  int RowBytes() const { return Width * PixelBytes; }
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
      for (int x = 0; x < width; ++x) out[x] = row[qsizetype{x} * kBgrBytes];
      return;
    case QImage::Format_BGR888:
      for (int x = 0; x < width; ++x) out[x] = row[qsizetype{x} * kBgrBytes + 2];
      return;
    default:
      for (int x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(mask.pixelColor(x, y).red());
      return;
  }
}

// Makes the table that of the given mask, unless it already is: the game blends through one mask
// all the time, so every blend after the first reads nothing but the table. The key changes
// whenever the mask's pixels or palette do.
void ReadMask(const QImage& mask, int pixelBytes, MaskTable& table) {
  if (table.Key == mask.cacheKey() && table.Width == mask.width() &&
      table.Height == mask.height() && table.PixelBytes == pixelBytes) {
    return;
  }
  table.Key = mask.cacheKey();
  table.Width = mask.width();
  table.Height = mask.height();
  table.PixelBytes = pixelBytes;
  table.Plans.clear();
  const int w = table.Width;
  table.Levels.assign(static_cast<size_t>(w) * table.Height * pixelBytes, 0);
  std::vector<uint8_t> levels(static_cast<size_t>(w));
  for (int y = 0; y < table.Height; ++y) {
    ReadMaskRow(mask, y, levels.data());
    auto* out = const_cast<uint8_t*>(table.Row(y));
    for (int x = 0; x < w; ++x) std::memset(out + qsizetype{x} * pixelBytes, levels[x], pixelBytes);
  }
}

// Plans the columns srcX to srcX + width (at least one chunk of bytes) of every row of the table.
BlendPlan MakePlan(const MaskTable& table, int srcX, int width, int chunk) {
  BlendPlan plan{srcX, width, chunk, {}, {}, {}};
  const int rowBytes = width * table.PixelBytes;
  for (StepList* list : {&plan.Copies, &plan.Blends, &plan.Lasts}) list->FirstStep.assign(1, 0);
  for (int y = 0; y < table.Height; ++y) {
    const uint8_t* level = table.Row(y) + qsizetype{srcX} * table.PixelBytes;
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

// Where a blend's rectangle lies in the three bitmaps, its rows addressed by source column.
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

// The plain rule a byte at a time, row by row.
void BlendRowsBytewise(const BlendRect& rect) {
  const int rowBytes = rect.Width * rect.Table->PixelBytes;
  uint8_t* dst = rect.Dst;
  const uint8_t* src = rect.Src;
  for (int y = rect.SrcY; y < rect.SrcY + rect.Height;
       ++y, dst += rect.DstStride, src += rect.SrcStride) {
    const uint8_t* level = rect.Table->Row(y) + qsizetype{rect.SrcX} * rect.Table->PixelBytes;
    for (int i = 0; i < rowBytes; ++i) dst[i] = BlendByte(dst[i], src[i], level[i]);
  }
}

// 32 bytes of all ones and then 32 of zeros: the chunk of bytes from kKeepMasks + 32 - k keeps
// the first k bytes of a chunk.
alignas(64) constexpr uint8_t kKeepMasks[64] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

// The generic vectors of kChunk bytes the blend works in. A vector size that depends on a
// template argument holds on a typedef only, not on a using.
template <int kChunk>
struct VectorsOf {
  typedef uint8_t Bytes __attribute__((vector_size(kChunk)));   // NOLINT(modernize-use-using)
  typedef uint16_t Words __attribute__((vector_size(kChunk)));  // NOLINT(modernize-use-using)
  typedef int16_t Shorts __attribute__((vector_size(kChunk)));  // NOLINT(modernize-use-using)
};

// The one step of the blend the generic vectors cannot say: every 16-bit lane x replaced by the
// high half of the 32-bit product x * by. On x86 it is the processor's own instruction for each
// width; elsewhere the products are taken in 32-bit lanes. Only references cross the boundary,
// so no vector is passed as an argument of a width the caller may not have.
template <int kChunk>
struct HighHalves : VectorsOf<kChunk> {
  using typename VectorsOf<kChunk>::Words;
  typedef uint32_t Wide __attribute__((vector_size(2 * kChunk)));  // NOLINT(modernize-use-using)
  [[gnu::always_inline]] static void OfProducts(Words& x, const Words& by) {
    x = __builtin_convertvector(
        (__builtin_convertvector(x, Wide) * __builtin_convertvector(by, Wide)) >> 16, Words);
  }
};

#if defined(__SSE2__)
template <>
struct HighHalves<16> : VectorsOf<16> {
  [[gnu::always_inline]] static void OfProducts(Words& x, const Words& by) {
    x = (Words)__builtin_ia32_pmulhuw128((Shorts)x, (Shorts)by);
  }
};
#endif

// Only ever inlined into the function built for AVX2, so the 32-byte value the instruction gives
// never crosses a call, whose conventions GCC warns would differ without AVX. Clang checks a
// builtin against the function it is written in, before inlining, so a build with it takes the
// products in 32-bit lanes: exact, though slower.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <>
struct HighHalves<32> : VectorsOf<32> {
  [[gnu::always_inline]] static void OfProducts(Words& x, const Words& by) {
    x = (Words)__builtin_ia32_pmulhuw256((Shorts)x, (Shorts)by);
  }
};
#pragma GCC diagnostic pop
#endif

// The rule on kChunk colour bytes at once, in the processor's vectors of that width; with kKeep,
// the bytes where keep is all ones are written back as they were. It works on the magnitude
// |s - d| and gives the quotient the sign of s - d afterwards, which truncates it toward zero.
// The products (at most 65025) are taken in 16-bit lanes: those of the even bytes in the low
// halves of the lanes, those of the odd bytes in the high halves, so no byte leaves its place.
// Only pointers cross the boundary of this function, so that it compiles for any width in any
// caller and the vectors live in registers of the caller's instruction set.
template <int kChunk, bool kKeep>
[[gnu::always_inline]] inline void BlendChunk(uint8_t* dst, const uint8_t* src,
                                              const uint8_t* level, const uint8_t* keep) {
  using Bytes = typename VectorsOf<kChunk>::Bytes;
  using Words = typename VectorsOf<kChunk>::Words;
  Bytes d;
  Bytes s;
  Bytes a;
  std::memcpy(&d, dst, kChunk);
  std::memcpy(&s, src, kChunk);
  std::memcpy(&a, level, kChunk);
  // Casts between vectors of one size keep the bits. The magnitude is the larger byte less the
  // smaller; where s - d is below zero, (q ^ -1) - (-1) gives the quotient's sign, -q.
  const Bytes lower = s < d ? s : d;
  const Bytes falling = (Bytes)(lower == s);
  const Words magnitude = (Words)((s < d ? d : s) - lower);
  const Words levels = (Words)a;
  Words even = (magnitude & 0xFF) * (levels & 0xFF);
  Words odd = (magnitude >> 8) * (levels >> 8);
  const Words reciprocal = Words{} + kReciprocal255;
  HighHalves<kChunk>::OfProducts(even, reciprocal);
  HighHalves<kChunk>::OfProducts(odd, reciprocal);
  // Each lane now holds its quotient times 128, plus less than 128, below 2^15: shifted down for
  // the even byte, and doubled with the low byte cleared for the odd one, back in the high byte.
  const Words quotients = (even >> 7) | ((odd + odd) & 0xFF00);
  const Bytes q = (Bytes)quotients;
  Bytes blended = d + ((q ^ falling) - falling);
  if constexpr (kKeep) {
    Bytes k;
    std::memcpy(&k, keep, kChunk);
    blended = (blended & ~k) | (d & k);
  }
  std::memcpy(dst, &blended, kChunk);
}

enum class StepKind { Copy, Blend, Last };

// Goes through the steps of one list for the rows of the rectangle.
template <int kChunk, StepKind kKind>
[[gnu::always_inline]] inline void RunSteps(const BlendRect& rect, const StepList& list) {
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
    if constexpr (kKind == StepKind::Copy) {
      std::memcpy(dst, src, kChunk);
    } else if constexpr (kKind == StepKind::Blend) {
      BlendChunk<kChunk, false>(dst, src, levels + step->Level, nullptr);
    } else {
      BlendChunk<kChunk, true>(dst, src, levels + step->Level, kKeepMasks + 32 - step->Keep);
    }
  }
}

template <int kChunk>
[[gnu::always_inline]] inline void RunPlan(const BlendRect& rect, const BlendPlan& plan) {
  RunSteps<kChunk, StepKind::Copy>(rect, plan.Copies);
  RunSteps<kChunk, StepKind::Blend>(rect, plan.Blends);
  RunSteps<kChunk, StepKind::Last>(rect, plan.Lasts);
}

void RunPlanIn16(const BlendRect& rect, const BlendPlan& plan) { RunPlan<16>(rect, plan); }

#if defined(__x86_64__) || defined(__i386__)
// The one place that asks the processor what it has.
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("avx2"))) void RunPlanIn32(const BlendRect& rect, const BlendPlan& plan) {
  RunPlan<32>(rect, plan);
}
#endif

// Rectangles narrower than a chunk go a byte at a time; one between the two chunk widths takes
// the narrower chunk.
void BlendRows(BlendPath path, MaskTable& table, const BlendRect& rect) {
  const int rowBytes = rect.Width * table.PixelBytes;
#if defined(__x86_64__) || defined(__i386__)
  if (path == BlendPath::Avx2 && rowBytes >= 32) {
    RunPlanIn32(rect, PlanOf(table, rect.SrcX, rect.Width, 32));
    return;
  }
#endif
  if (path != BlendPath::Bytewise && rowBytes >= 16) {
    RunPlanIn16(rect, PlanOf(table, rect.SrcX, rect.Width, 16));
    return;
  }
  BlendRowsBytewise(rect);
}

// The format a cell takes for a sea: the sea's own where it is one of the cell layouts.
QImage::Format CellFormatFor(const QImage& sea) {
  return PixelBytesOf(sea.format()) != 0 ? sea.format() : QImage::Format_BGR888;
}

// The block of the sea under one cell, kept as a cell bitmap of its own.
struct SeaBlock {
  QPoint TopLeft;
  QImage Block;
};

}  // namespace

struct Compositor::Kept {
  BlendPath Path;
  MaskTable Mask;
  // The sea under each cell: the sea never changes during a game, and one compact block is
  // copied far faster than 50 rows picked out of the 640-pixel-wide sea. The blocks are those of
  // the last sea restored from; its key changes whenever its pixels do, and then they are taken
  // anew.
  qint64 SeaKey = 0;
  std::vector<SeaBlock> SeaBlocks;

  const QImage& SeaBlockAt(const QImage& sea, QPoint topLeft) {
    // More places than the nine cells only when something other than the window restores cells.
    constexpr size_t kMostPlaces = 64;
    if (SeaKey != sea.cacheKey() || SeaBlocks.size() >= kMostPlaces) {
      SeaKey = sea.cacheKey();
      SeaBlocks.clear();
    }
    for (const SeaBlock& block : SeaBlocks) {
      if (block.TopLeft == topLeft) return block.Block;
    }
    SeaBlocks.push_back({topLeft, sea.copy(QRect(topLeft, QSize(kCellSide, kCellSide)))});
    return SeaBlocks.back().Block;
  }
};

QImage PrepareCell(const QImage& sea, QPoint topLeft) {
  QImage cell = sea.copy(QRect(topLeft, QSize(kCellSide, kCellSide)));
  const QImage::Format format = CellFormatFor(sea);
  if (cell.format() != format) cell.convertTo(format);
  return cell;
}

std::vector<BlendPath> AvailableBlendPaths() {
  std::vector<BlendPath> paths;
#if defined(__x86_64__) || defined(__i386__)
  if (HasAvx2()) paths.push_back(BlendPath::Avx2);
#endif
  paths.push_back(BlendPath::Sse2);
  paths.push_back(BlendPath::Bytewise);
  return paths;
}

Compositor::Compositor() : Compositor(AvailableBlendPaths().front()) {}

Compositor::Compositor(BlendPath path) : kept_(std::make_unique<Kept>()) { kept_->Path = path; }

Compositor::~Compositor() = default;

void Compositor::RestoreCell(const QImage& sea, QPoint topLeft, QImage& cell) {
  const QRect block(topLeft, QSize(kCellSide, kCellSide));
  const int pixelBytes = PixelBytesOf(sea.format());
  if (pixelBytes == 0 || cell.format() != sea.format() || cell.size() != block.size() ||
      !sea.rect().contains(block)) {
    cell = PrepareCell(sea, topLeft);
    return;
  }
  const QImage& background = kept_->SeaBlockAt(sea, topLeft);
  if (background.bytesPerLine() == cell.bytesPerLine()) {
    std::memcpy(cell.bits(), background.constBits(), static_cast<size_t>(background.sizeInBytes()));
    return;
  }
  const size_t rowBytes = static_cast<size_t>(kCellSide) * pixelBytes;
  for (int y = 0; y < kCellSide; ++y) {
    std::memcpy(cell.scanLine(y), background.constScanLine(y), rowBytes);
  }
}

void Compositor::BlendSprite(const QImage& Src, const QImage& Mask, QImage& Dst, uint16_t SrcX,
                             uint16_t SrcY, uint16_t DstX, uint16_t DstY, uint16_t Width,
                             uint16_t Height) {
  const int pixelBytes = PixelBytesOf(Dst.format());
  if (pixelBytes == 0 || Src.format() != Dst.format()) return;
  const int width = std::min(
      {static_cast<int>(Width), Src.width() - SrcX, Mask.width() - SrcX, Dst.width() - DstX});
  const int height = std::min(
      {static_cast<int>(Height), Src.height() - SrcY, Mask.height() - SrcY, Dst.height() - DstY});
  if (width <= 0 || height <= 0) return;
  ReadMask(Mask, pixelBytes, kept_->Mask);
  const BlendRect rect{
      Dst.bits() + qsizetype{DstY} * Dst.bytesPerLine() + qsizetype{DstX} * pixelBytes,
      Dst.bytesPerLine(),
      Src.constBits() + qsizetype{SrcY} * Src.bytesPerLine() + qsizetype{SrcX} * pixelBytes,
      Src.bytesPerLine(),
      &kept_->Mask,
      SrcX,
      SrcY,
      width,
      height};
  BlendRows(kept_->Path, kept_->Mask, rect);
}

}  // namespace zelkor::render
