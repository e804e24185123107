// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <memory>

#include "engine/Playfield.h"
// Callers get the counters from this one include as well.
#include "render/Counters.h"

namespace zelkor::render {

// The side of a cell's square picture, in pixels.
constexpr int kCellSide = kCellSize;

// The ways of blending, in render/BlendPaths.h.
enum class BlendPath;

// Cells come in two layouts: QImage::Format_BGR888, and Format_RGB32, which the screen takes as
// a plain copy. Both hold the colour bytes blue, green, red in that order (RGB32 with a fourth
// byte of 255).
//
// A 50 x 50 copy of the sea at topLeft, in the sea's format where it is one of the two layouts
// and in Format_BGR888 otherwise. Parts of the block that lie outside the sea are black.
QImage PrepareCell(const QImage& sea, QPoint topLeft);

// Draws ships into cells. What it works out from a mask (its grey levels, and how each
// rectangle's rows fall into stretches to skip, copy and blend) and the sea under each cell are
// kept for the next call, so that every tick after the first reads neither the mask nor the
// wide sea again. Whoever draws the cells owns one; every call gives the same bytes as a new
// one would, whatever was drawn before.
class Compositor {
 public:
  // Through the fastest way of blending the processor has.
  Compositor();
  // Through the given path, which must be one of AvailableBlendPaths().
  explicit Compositor(BlendPath path);
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  ~Compositor();

  // Copy the sea under the cell back into the cell's bitmap (plain pixel copy). A cell that is
  // not a 50 x 50 bitmap in the sea's format, a sea in neither cell layout, or a block that
  // leaves the sea, is made anew as by PrepareCell, so the cell always ends up showing exactly
  // the sea under it.
  void RestoreCell(const QImage& sea, QPoint topLeft, QImage& cell);

  // Blend a rectangle of Src into Dst through Mask: for every colour byte d of Dst and s of Src,
  // in the order blue, green, red, the new byte is d + (s - d) * a / 255 with the quotient
  // truncated toward zero, where a is the red component of the mask pixel's colour. Src and
  // Dst share one of the two cell layouts; the mask may have any format and gives the same bytes
  // in all of them.
  //
  // Rectangles are clipped: only the part of the rectangle that lies inside Src, Mask and Dst
  // alike is blended, so nothing outside a bitmap is ever read or written. Src and Dst in
  // different formats, or in another format, draw nothing.
  void BlendSprite(const QImage& Src, const QImage& Mask, QImage& Dst, uint16_t SrcX, uint16_t SrcY,
                   uint16_t DstX, uint16_t DstY, uint16_t Width, uint16_t Height);

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

}  // namespace zelkor::render
