// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>

#include "render/Cells.h"

namespace zelkor::render {
namespace {

QImage Sea(QImage::Format format = QImage::Format_BGR888) {
  QImage sea(640, 480, QImage::Format_BGR888);
  for (int y = 0; y < sea.height(); ++y) {
    for (int x = 0; x < sea.width(); ++x)
      sea.setPixelColor(x, y, QColor(x % 256, y % 256, (x + y) % 256));
  }
  return sea.convertToFormat(format);
}

void ExpectSeaUnder(const QImage& cell, const QImage& sea, QPoint topLeft,
                    QImage::Format format = QImage::Format_BGR888) {
  ASSERT_EQ(cell.format(), format);
  ASSERT_EQ(cell.size(), QSize(kCellSide, kCellSide));
  for (int y = 0; y < kCellSide; ++y) {
    for (int x = 0; x < kCellSide; ++x) {
      const QPoint p = topLeft + QPoint(x, y);
      const QColor want = sea.rect().contains(p) ? sea.pixelColor(p) : QColor(Qt::black);
      ASSERT_EQ(cell.pixelColor(x, y), want) << "at " << x << "," << y;
    }
  }
}

// A sea in one of the two cell layouts gives cells in its own; any other gives 24-bit cells.
TEST(Cells, PrepareCellCopiesTheSeaUnderTheCell) {
  const struct {
    QImage::Format sea;
    QImage::Format cell;
  } layouts[] = {{QImage::Format_BGR888, QImage::Format_BGR888},
                 {QImage::Format_RGB32, QImage::Format_RGB32},
                 {QImage::Format_ARGB32_Premultiplied, QImage::Format_BGR888}};
  for (const auto& layout : layouts) {
    const QImage sea = Sea(layout.sea);
    for (QPoint topLeft : {QPoint(0, 0), QPoint(295, 300), QPoint(590, 430), QPoint(613, 2)}) {
      SCOPED_TRACE(testing::Message()
                   << "format " << layout.sea << " at " << topLeft.x() << "," << topLeft.y());
      ExpectSeaUnder(PrepareCell(sea, topLeft), sea, topLeft, layout.cell);
    }
  }
}

TEST(Cells, RestoreCellPutsTheSeaBackOverAShip) {
  for (QImage::Format layout : {QImage::Format_BGR888, QImage::Format_RGB32}) {
    SCOPED_TRACE(testing::Message() << "format " << layout);
    const QImage sea = Sea(layout);
    const QPoint topLeft(120, 250);
    QImage cell = PrepareCell(sea, topLeft);
    QImage ship(100, 100, layout);
    ship.fill(Qt::red);
    QImage mask(100, 100, QImage::Format_Grayscale8);
    mask.fill(200);
    Compositor compositor;
    compositor.BlendSprite(ship, mask, cell, 0, 0, 0, 0, 50, 50);
    ASSERT_NE(cell.pixelColor(25, 25), sea.pixelColor(topLeft + QPoint(25, 25)));
    const uchar* before = cell.constBits();
    compositor.RestoreCell(sea, topLeft, cell);
    ExpectSeaUnder(cell, sea, topLeft, layout);
    EXPECT_EQ(cell.constBits(), before) << "the cell keeps its own bitmap";
  }
}

// The sea under a cell is kept between restores; a sea whose pixels change, another sea, and
// more places than the game has cells all still give the sea under the cell as it is now.
TEST(Cells, RestoreCellFollowsTheSeaItIsGiven) {
  Compositor compositor;
  QImage sea = Sea();
  const QPoint topLeft(295, 300);
  QImage cell = PrepareCell(sea, topLeft);
  compositor.RestoreCell(sea, topLeft, cell);
  ExpectSeaUnder(cell, sea, topLeft);

  sea.setPixelColor(topLeft + QPoint(7, 9), QColor(1, 2, 3));
  compositor.RestoreCell(sea, topLeft, cell);
  ExpectSeaUnder(cell, sea, topLeft);

  QImage other = Sea();
  other.fill(QColor(40, 50, 60));
  compositor.RestoreCell(other, topLeft, cell);
  ExpectSeaUnder(cell, other, topLeft);
  compositor.RestoreCell(sea, topLeft, cell);
  ExpectSeaUnder(cell, sea, topLeft);

  for (int i = 0; i < 100; ++i) {
    const QPoint place(i * 5, i * 4);
    compositor.RestoreCell(sea, place, cell);
    ExpectSeaUnder(cell, sea, place);
  }
  compositor.RestoreCell(sea, topLeft, cell);
  ExpectSeaUnder(cell, sea, topLeft);
}

// A cell that is not yet a cell bitmap, or a sea in another format, still ends up showing
// exactly the sea under the cell.
TEST(Cells, RestoreCellMakesAnyCellShowTheSea) {
  Compositor compositor;
  struct Case {
    const char* name;
    QImage cell;
    QImage::Format seaFormat;
    QPoint topLeft;
  };
  const Case cases[] = {
      {"empty cell", QImage(), QImage::Format_BGR888, {10, 10}},
      {"cell of another size",
       QImage(20, 20, QImage::Format_BGR888),
       QImage::Format_BGR888,
       {10, 10}},
      {"cell of another format",
       QImage(50, 50, QImage::Format_RGB32),
       QImage::Format_BGR888,
       {10, 10}},
      {"sea of another format",
       QImage(50, 50, QImage::Format_BGR888),
       QImage::Format_ARGB32,
       {10, 10}},
      {"block leaving the sea",
       QImage(50, 50, QImage::Format_BGR888),
       QImage::Format_BGR888,
       {600, 450}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage sea = Sea(c.seaFormat);
    QImage cell = c.cell;
    compositor.RestoreCell(sea, c.topLeft, cell);
    ExpectSeaUnder(cell, sea, c.topLeft);
  }
  // Over a 32-bit sea, cells take its layout whatever they were.
  const QImage sea = Sea(QImage::Format_RGB32);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", over a 32-bit sea");
    QImage cell = c.cell;
    compositor.RestoreCell(sea, c.topLeft, cell);
    ExpectSeaUnder(cell, sea, c.topLeft, QImage::Format_RGB32);
  }
}

}  // namespace
}  // namespace zelkor::render
