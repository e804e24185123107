// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// One ship tick's drawing: the nine cells restored from the sea and a ship blended into each at
// full height, once through BlendSprite and once the naive way, pixel by pixel through
// QImage::pixelColor, with the same exact quotient.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "render/BlendPaths.h"
#include "render/Cells.h"

namespace {

using zelkor::render::kCellSide;

constexpr std::array<QPoint, 9> kCellPlaces = {{{120, 250},
                                                {295, 250},
                                                {470, 250},
                                                {120, 300},
                                                {295, 300},
                                                {470, 300},
                                                {120, 350},
                                                {295, 350},
                                                {470, 350}}};

QImage Sea() {
  QImage sea(640, 480, QImage::Format_BGR888);
  for (int y = 0; y < sea.height(); ++y) {
    for (int x = 0; x < sea.width(); ++x) {
      sea.setPixelColor(x, y, QColor(20 + (x * 7 + y) % 40, 60 + y / 8, 120 + (x ^ y) % 100));
    }
  }
  return sea;
}

QImage Sheet() {
  QImage sheet(100, 100, QImage::Format_BGR888);
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) {
      sheet.setPixelColor(x, y, QColor((x * 13 + y * 3) % 256, (y * 11) % 256, (x * y) % 256));
    }
  }
  return sheet;
}

// A grey-level mask with a soft-edged hull in each quadrant, the rows below the hull clear:
// mostly transparent around the silhouette, opaque in its core, intermediate at its edges.
QImage Mask() {
  QImage mask(100, 100, QImage::Format_Indexed8);
  QList<QRgb> greys;
  for (int i = 0; i < 256; ++i) greys.append(qRgb(i, i, i));
  mask.setColorTable(greys);
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      const double dx = (x % 50 - 24.5) / 23.0;
      const double dy = (y % 50 - 26.0) / 15.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double level = std::clamp((1.0 - r) * 700.0, 0.0, 255.0);
      mask.setPixel(x, y, static_cast<uint>(level));
    }
  }
  return mask;
}

struct Scene {
  QImage sea = Sea();
  QImage sheet = Sheet();
  QImage mask = Mask();
  std::array<QImage, 9> cells;
  // The window's own: one for all its cells, kept from tick to tick.
  zelkor::render::Compositor compositor;
  Scene() { PrepareCells(); }
  explicit Scene(zelkor::render::BlendPath path) : compositor(path) { PrepareCells(); }
  // The sea and the sheet in another cell layout.
  explicit Scene(QImage::Format layout)
      : sea(Sea().convertToFormat(layout)), sheet(Sheet().convertToFormat(layout)) {
    PrepareCells();
  }
  void PrepareCells() {
    for (size_t i = 0; i < cells.size(); ++i) {
      cells[i] = zelkor::render::PrepareCell(sea, kCellPlaces[i]);
    }
  }
  // Every cell restored and a ship blended into it at full height.
  void Tick() {
    for (size_t i = 0; i < cells.size(); ++i) {
      compositor.RestoreCell(sea, kCellPlaces[i], cells[i]);
      compositor.BlendSprite(sheet, mask, cells[i], SrcX(i), SrcY(i), 0, 0, kCellSide, kCellSide);
    }
  }
  static uint16_t SrcX(size_t i) { return static_cast<uint16_t>(kCellSide * (i % 2)); }
  static uint16_t SrcY(size_t i) { return static_cast<uint16_t>(kCellSide * (i / 2 % 2)); }
};

void ShareOfMask(benchmark::State& state, const QImage& mask) {
  int zero = 0;
  int full = 0;
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      const int a = mask.pixelColor(x, y).red();
      zero += a == 0;
      full += a == 255;
    }
  }
  const double pixels = mask.width() * mask.height();
  state.counters["mask_zero_%"] = 100.0 * zero / pixels;
  state.counters["mask_full_%"] = 100.0 * full / pixels;
}

void BM_ShipTick(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Tick();
    benchmark::ClobberMemory();
  }
  ShareOfMask(state, scene.mask);
}
BENCHMARK(BM_ShipTick);

// The same tick in the 32-bit layout the window keeps its cells in.
void BM_ShipTick32(benchmark::State& state) {
  Scene scene(QImage::Format_RGB32);
  for (auto _ : state) {
    scene.Tick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShipTick32);

// The same tick through each of BlendSprite's paths, the fastest of which BM_ShipTick takes.
template <zelkor::render::BlendPath Path>
void BM_ShipTickVia(benchmark::State& state) {
  const auto paths = zelkor::render::AvailableBlendPaths();
  if (std::find(paths.begin(), paths.end(), Path) == paths.end()) {
    state.SkipWithError("this processor has no such path");
    return;
  }
  Scene scene(Path);
  for (auto _ : state) {
    scene.Tick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK_TEMPLATE(BM_ShipTickVia, zelkor::render::BlendPath::Avx2);
BENCHMARK_TEMPLATE(BM_ShipTickVia, zelkor::render::BlendPath::Sse2);
BENCHMARK_TEMPLATE(BM_ShipTickVia, zelkor::render::BlendPath::Bytewise);

void NaiveBlend(const QImage& src, const QImage& mask, QImage& dst, int srcX, int srcY) {
  for (int r = 0; r < kCellSide; ++r) {
    uchar* row = dst.scanLine(r);
    for (int c = 0; c < kCellSide; ++c) {
      const int a = mask.pixelColor(srcX + c, srcY + r).red();
      const QColor s = src.pixelColor(srcX + c, srcY + r);
      const int sourceBytes[3] = {s.blue(), s.green(), s.red()};
      for (int b = 0; b < 3; ++b) {
        const int d = row[c * 3 + b];
        row[c * 3 + b] = static_cast<uchar>(d + (sourceBytes[b] - d) * a / 255);
      }
    }
  }
}

void BM_ShipTickNaive(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.cells.size(); ++i) {
      scene.compositor.RestoreCell(scene.sea, kCellPlaces[i], scene.cells[i]);
      NaiveBlend(scene.sheet, scene.mask, scene.cells[i], Scene::SrcX(i), Scene::SrcY(i));
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShipTickNaive);

// The two halves of the fast tick on their own.
void BM_RestoreCells(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.cells.size(); ++i) {
      scene.compositor.RestoreCell(scene.sea, kCellPlaces[i], scene.cells[i]);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RestoreCells);

// Blends into a cell that is not restored in between, which moves the bytes but not the time.
void BM_BlendSprites(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.cells.size(); ++i) {
      scene.compositor.BlendSprite(scene.sheet, scene.mask, scene.cells[i], Scene::SrcX(i),
                                   Scene::SrcY(i), 0, 0, kCellSide, kCellSide);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlendSprites);

}  // namespace

BENCHMARK_MAIN();
