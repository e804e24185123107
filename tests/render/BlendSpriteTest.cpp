// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdint>
#include <random>
#include <vector>

#include "render/BlendPaths.h"
#include "render/Cells.h"

namespace zelkor::render {
namespace {

const char* NameOf(BlendPath path) {
  switch (path) {
    case BlendPath::Avx2:
      return "AVX2";
    case BlendPath::Sse2:
      return "SSE2";
    case BlendPath::Bytewise:
      return "bytewise";
  }
  return "?";
}

// The tests of the arithmetic hold every path the processor has to the rule, in both cell
// layouts. They build their bitmaps in Format_BGR888; for the 32-bit layout the sheet and the
// cell are blended as Format_RGB32 copies and the cell brought back, which loses nothing.
template <class Test>
void OnEveryPath(Test test) {
  for (BlendPath path : AvailableBlendPaths()) {
    for (QImage::Format layout : {QImage::Format_BGR888, QImage::Format_RGB32}) {
      SCOPED_TRACE(testing::Message() << NameOf(path) << ", format " << layout);
      // One compositor for the whole test, as the window keeps one for all its blends.
      Compositor compositor(path);
      test([&compositor, layout](const QImage& src, const QImage& mask, QImage& dst, int srcX,
                                 int srcY, int dstX, int dstY, int width, int height) {
        QImage cell = dst.convertToFormat(layout);
        compositor.BlendSprite(src.convertToFormat(layout), mask, cell, static_cast<uint16_t>(srcX),
                               static_cast<uint16_t>(srcY), static_cast<uint16_t>(dstX),
                               static_cast<uint16_t>(dstY), static_cast<uint16_t>(width),
                               static_cast<uint16_t>(height));
        dst = cell.convertToFormat(QImage::Format_BGR888);
      });
    }
  }
}

// The rule itself, in whole numbers: C++ division truncates toward zero.
uint8_t Expected(int d, int s, int a) { return static_cast<uint8_t>(d + (s - d) * a / 255); }

QList<QRgb> GreyPalette() {
  QList<QRgb> greys;
  for (int i = 0; i < 256; ++i) greys.append(qRgb(i, i, i));
  return greys;
}

QImage GreyMask(int width, int height) {
  QImage mask(width, height, QImage::Format_Indexed8);
  mask.setColorTable(GreyPalette());
  mask.fill(0);
  return mask;
}

uint8_t* Byte(QImage& image, int x, int y, int b) {
  return image.scanLine(y) + qsizetype{x} * 3 + b;
}
uint8_t ByteAt(const QImage& image, int x, int y, int b) {
  return image.constScanLine(y)[x * 3 + b];
}

std::vector<uint8_t> Bytes(const QImage& image) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    bytes.insert(bytes.end(), row, row + qsizetype{image.width()} * 3);
  }
  return bytes;
}

QImage Noise(int width, int height, uint32_t seed) {
  QImage image(width, height, QImage::Format_BGR888);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * 3; ++x) image.scanLine(y)[x] = static_cast<uint8_t>(random());
  }
  return image;
}

// Levels as a real mask has them: runs of 0 and 255 with soft edges, and some noise.
QImage MaskLevels(int width, int height, uint32_t seed) {
  QImage mask = GreyMask(width, height);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto pick = random() % 8;
      mask.scanLine(y)[x] = pick < 3 ? 0 : pick < 5 ? 255 : static_cast<uint8_t>(random());
    }
  }
  return mask;
}

// Every opacity against every difference s - d, each difference at its lowest, its highest and
// a middle d: column a of the mask has the level a, row k of the sprite and the cell has
// s - d = k - 255.
TEST(BlendSprite, GivesTheExactQuotientForEveryLevelAndDifference) {
  OnEveryPath([](auto blend) {
    constexpr int kLevels = 256;
    constexpr int kDifferences = 511;
    QImage mask = GreyMask(kLevels, kDifferences);
    QImage src(kLevels, kDifferences, QImage::Format_BGR888);
    QImage dst(kLevels, kDifferences, QImage::Format_BGR888);
    for (int k = 0; k < kDifferences; ++k) {
      const int difference = k - 255;
      const int lowest = std::max(0, -difference);
      const int highest = std::min(255, 255 - difference);
      const int ds[3] = {lowest, highest, (lowest + highest) / 2};
      for (int a = 0; a < kLevels; ++a) {
        mask.scanLine(k)[a] = static_cast<uint8_t>(a);
        for (int b = 0; b < 3; ++b) {
          *Byte(dst, a, k, b) = static_cast<uint8_t>(ds[b]);
          *Byte(src, a, k, b) = static_cast<uint8_t>(ds[b] + difference);
        }
      }
    }
    const QImage before = dst.copy();
    blend(src, mask, dst, 0, 0, 0, 0, kLevels, kDifferences);
    int wrong = 0;
    for (int k = 0; k < kDifferences; ++k) {
      for (int a = 0; a < kLevels; ++a) {
        for (int b = 0; b < 3; ++b) {
          const int d = ByteAt(before, a, k, b);
          const int s = ByteAt(src, a, k, b);
          if (ByteAt(dst, a, k, b) != Expected(d, s, a)) {
            if (++wrong <= 5) ADD_FAILURE() << "a=" << a << " d=" << d << " s=" << s;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  });
}

struct Worked {
  uint8_t d, s, a, result;
};

TEST(BlendSprite, WorkedValues) {
  const Worked cases[] = {
      {200, 0, 128, 100},                         // q = -100
      {0, 255, 64, 64},     {0, 85, 147, 49},     // a double-precision opacity would give 48
      {100, 185, 147, 149}, {170, 85, 147, 121},  // q = -49, truncated toward zero
      {10, 250, 0, 10},                           // clear leaves the cell
      {10, 250, 255, 250},                        // solid copies the sprite
  };
  OnEveryPath([&cases](auto blend) {
    for (const Worked& c : cases) {
      // A row long enough for the bulk path, and a single pixel.
      for (int width : {1, 40}) {
        QImage src(width, 1, QImage::Format_BGR888);
        QImage dst(width, 1, QImage::Format_BGR888);
        QImage mask = GreyMask(width, 1);
        src.fill(QColor(c.s, c.s, c.s));
        dst.fill(QColor(c.d, c.d, c.d));
        mask.fill(c.a);
        blend(src, mask, dst, 0, 0, 0, 0, width, 1);
        for (int x = 0; x < width; ++x) {
          for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(ByteAt(dst, x, 0, b), c.result)
                << "d=" << +c.d << " s=" << +c.s << " a=" << +c.a << " width " << width;
          }
        }
      }
    }
  });
}

TEST(BlendSprite, BlendsEachColourByteOnItsOwn) {
  Compositor compositor;
  QImage sea(1, 1, QImage::Format_BGR888);
  QImage ship(1, 1, QImage::Format_BGR888);
  sea.setPixelColor(0, 0, QColor(0, 0, 255));   // blue 255, green 0, red 0
  ship.setPixelColor(0, 0, QColor(255, 0, 0));  // blue 0, green 0, red 255
  QImage mask = GreyMask(1, 1);
  mask.fill(128);
  compositor.BlendSprite(ship, mask, sea, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(sea.pixelColor(0, 0), QColor(128, 0, 127));
  EXPECT_EQ(ByteAt(sea, 0, 0, 0), 127);  // blue comes first in memory
  EXPECT_EQ(ByteAt(sea, 0, 0, 2), 128);
}

// Every width and offset, so that every way a row can start and end is gone through, against
// the rule applied pixel by pixel.
TEST(BlendSprite, AgreesWithTheRuleForEveryWidthAndOffset) {
  OnEveryPath([](auto blend) {
    const QImage src = Noise(100, 100, 1);
    const QImage mask = MaskLevels(100, 100, 2);
    const QImage sea = Noise(60, 60, 3);
    for (int width = 0; width <= 50; ++width) {
      for (int srcX : {0, 1, 5, 50}) {
        for (int dstX : {0, 3, 10 - width % 7}) {
          QImage dst = sea.copy();
          const int srcY = (width * 7) % 50;
          const int dstY = width % 10;
          const int height = 50 - width % 10;
          blend(src, mask, dst, srcX, srcY, dstX, dstY, width, height);
          QImage want = sea.copy();
          for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
              const int a = mask.pixelColor(srcX + c, srcY + r).red();
              for (int b = 0; b < 3; ++b) {
                *Byte(want, dstX + c, dstY + r, b) = Expected(
                    ByteAt(sea, dstX + c, dstY + r, b), ByteAt(src, srcX + c, srcY + r, b), a);
              }
            }
          }
          ASSERT_EQ(Bytes(dst), Bytes(want))
              << "width " << width << " srcX " << srcX << " dstX " << dstX;
        }
      }
    }
  });
}

// A mask drawn as the game's is: long clear, long opaque and soft stretches, a few lone opaque
// and clear pixels, and rows that are clear throughout.
QImage ShipMask(uint32_t seed) {
  QImage mask = GreyMask(100, 100);
  std::mt19937 random(seed);
  for (int y = 0; y < 100; ++y) {
    if (y % 50 > 42) continue;
    for (int x = 0; x < 100;) {
      const int length = 1 + static_cast<int>(random() % 30);
      const auto pick = random() % 4;
      for (int i = 0; i < length && x < 100; ++i, ++x) {
        mask.scanLine(y)[x] = pick == 0 ? 0
                              : pick == 1
                                  ? 255
                                  : static_cast<uint8_t>(random() % 3 == 0 ? 255 : random());
      }
    }
  }
  return mask;
}

QImage BlendedByTheRule(const QImage& src, const QImage& mask, const QImage& dst, int srcX,
                        int srcY, int dstX, int dstY, int width, int height) {
  QImage want = dst.copy();
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int a = mask.pixelColor(srcX + c, srcY + r).red();
      for (int b = 0; b < 3; ++b) {
        *Byte(want, dstX + c, dstY + r, b) =
            Expected(ByteAt(dst, dstX + c, dstY + r, b), ByteAt(src, srcX + c, srcY + r, b), a);
      }
    }
  }
  return want;
}

// Every quadrant at every height the game draws, and then rectangles of other columns and widths
// through the same mask, in turn, so that what is worked out for one rectangle never leaks
// into another.
TEST(BlendSprite, AgreesWithTheRuleThroughShipShapedMasks) {
  OnEveryPath([](auto blend) {
    const QImage src = Noise(100, 100, 15);
    const QImage sea = Noise(kCellSide, kCellSide, 16);
    for (uint32_t seed : {17u, 18u, 19u}) {
      const QImage mask = ShipMask(seed);
      for (int round = 0; round < 2; ++round) {
        for (int m = 0; m <= 3; ++m) {
          for (int srcX : {0, 50}) {
            for (int srcY : {0, 50}) {
              QImage cell = sea.copy();
              blend(src, mask, cell, srcX, srcY, 0, 10 * m, 50, 50 - 10 * m);
              ASSERT_EQ(Bytes(cell), Bytes(BlendedByTheRule(src, mask, sea, srcX, srcY, 0, 10 * m,
                                                            50, 50 - 10 * m)))
                  << "seed " << seed << " m=" << m << " srcX " << srcX << " srcY " << srcY;
            }
          }
        }
        for (int width : {11, 12, 30, 37, 49}) {
          for (int srcX : {0, 13, 100 - width}) {
            QImage cell = sea.copy();
            blend(src, mask, cell, srcX, 20, 50 - width, 3, width, 47);
            ASSERT_EQ(Bytes(cell),
                      Bytes(BlendedByTheRule(src, mask, sea, srcX, 20, 50 - width, 3, width, 47)))
                << "seed " << seed << " width " << width << " srcX " << srcX;
          }
        }
      }
    }
  });
}

// The four quadrants of a sheet at each height a ship shows with: the top Height rows of the
// quadrant land in the bottom Height rows of the cell, and the rows above keep the sea.
TEST(BlendSprite, PlacesTheTopRowsOfTheShipAtTheBottomOfTheCell) {
  Compositor compositor;
  QImage sheet(100, 100, QImage::Format_BGR888);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) sheet.setPixelColor(x, y, QColor(x, y, 200));
  }
  QImage mask = GreyMask(100, 100);
  mask.fill(255);
  const QImage sea = Noise(kCellSide, kCellSide, 4);
  for (int m = 0; m <= 3; ++m) {
    for (int hit = 0; hit <= 1; ++hit) {
      for (int variant = 0; variant <= 1; ++variant) {
        QImage cell = sea.copy();
        const int dstY = 10 * m;
        const int height = 50 - 10 * m;
        compositor.BlendSprite(sheet, mask, cell, static_cast<uint16_t>(50 * hit),
                               static_cast<uint16_t>(50 * variant), 0, static_cast<uint16_t>(dstY),
                               50, static_cast<uint16_t>(height));
        for (int y = 0; y < kCellSide; ++y) {
          for (int x = 0; x < kCellSide; ++x) {
            const QColor want = y < dstY ? sea.pixelColor(x, y)
                                         : QColor(50 * hit + x, 50 * variant + y - dstY, 200);
            ASSERT_EQ(cell.pixelColor(x, y), want)
                << "m=" << m << " hit=" << hit << " variant=" << variant << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

QImage InFormat(const QImage& greyMask, QImage::Format format) {
  QImage out(greyMask.size(), format);
  for (int y = 0; y < greyMask.height(); ++y) {
    for (int x = 0; x < greyMask.width(); ++x) out.setPixelColor(x, y, greyMask.pixelColor(x, y));
  }
  return out;
}

// The opacity is the red component of each mask pixel's colour, whatever holds it.
TEST(BlendSprite, GivesTheSameBytesForEveryFormOfTheMask) {
  Compositor compositor;
  const QImage src = Noise(100, 100, 5);
  const QImage sea = Noise(kCellSide, kCellSide, 6);
  const QImage grey = MaskLevels(100, 100, 7);
  QImage reference = sea.copy();
  compositor.BlendSprite(src, grey, reference, 50, 50, 0, 0, 50, 50);

  // A palette in another order, which only the colours make grey, and a grey level in the
  // red component alone.
  QImage shuffled = grey.copy();
  QList<QRgb> reversed;
  for (int i = 255; i >= 0; --i) reversed.append(qRgb(i, i, i));
  shuffled.setColorTable(reversed);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) shuffled.scanLine(y)[x] = 255 - grey.constScanLine(y)[x];
  }
  QImage redOnly(100, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) redOnly.setPixel(x, y, qRgb(grey.pixelColor(x, y).red(), 7, 99));
  }

  struct Form {
    const char* name;
    QImage mask;
  };
  const Form forms[] = {
      {"Grayscale8", InFormat(grey, QImage::Format_Grayscale8)},
      {"RGB32", InFormat(grey, QImage::Format_RGB32)},
      {"ARGB32", InFormat(grey, QImage::Format_ARGB32)},
      {"ARGB32_Premultiplied", InFormat(grey, QImage::Format_ARGB32_Premultiplied)},
      {"RGB888", InFormat(grey, QImage::Format_RGB888)},
      {"BGR888", InFormat(grey, QImage::Format_BGR888)},
      {"RGBA64", InFormat(grey, QImage::Format_RGBA64)},
      {"RGB16", grey.convertToFormat(QImage::Format_RGB16)},
      {"Indexed8, reversed palette", shuffled},
      {"RGB32, red only", redOnly},
  };
  for (const Form& form : forms) {
    QImage cell = sea.copy();
    compositor.BlendSprite(src, form.mask, cell, 50, 50, 0, 0, 50, 50);
    if (form.mask.format() == QImage::Format_RGB16) {
      // Five bits of red cannot hold every grey; the blend still follows the colour it reads.
      QImage want = sea.copy();
      for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
          const int a = form.mask.pixelColor(50 + x, 50 + y).red();
          for (int b = 0; b < 3; ++b) {
            *Byte(want, x, y, b) =
                Expected(ByteAt(sea, x, y, b), ByteAt(src, 50 + x, 50 + y, b), a);
          }
        }
      }
      EXPECT_EQ(Bytes(cell), Bytes(want)) << form.name;
      continue;
    }
    EXPECT_EQ(Bytes(cell), Bytes(reference)) << form.name;
  }
}

// A mask that changes between two blends is read again.
TEST(BlendSprite, ReadsAMaskAgainOnceItHasChanged) {
  Compositor compositor;
  const QImage src = Noise(50, 50, 8);
  const QImage sea = Noise(50, 50, 9);
  QImage mask = GreyMask(50, 50);
  QImage cell = sea.copy();
  compositor.BlendSprite(src, mask, cell, 0, 0, 0, 0, 50, 50);
  EXPECT_EQ(Bytes(cell), Bytes(sea));

  mask.fill(255);
  cell = sea.copy();
  compositor.BlendSprite(src, mask, cell, 0, 0, 0, 0, 50, 50);
  EXPECT_EQ(Bytes(cell), Bytes(src));

  QList<QRgb> black(256, qRgb(0, 0, 0));
  mask.setColorTable(black);
  cell = sea.copy();
  compositor.BlendSprite(src, mask, cell, 0, 0, 0, 0, 50, 50);
  EXPECT_EQ(Bytes(cell), Bytes(sea));

  // Two masks in turn.
  const QImage other = MaskLevels(50, 50, 10);
  QImage once = sea.copy();
  compositor.BlendSprite(src, other, once, 0, 0, 0, 0, 50, 50);
  cell = sea.copy();
  compositor.BlendSprite(src, mask, cell, 0, 0, 0, 0, 50, 50);
  QImage again = sea.copy();
  compositor.BlendSprite(src, other, again, 0, 0, 0, 0, 50, 50);
  EXPECT_EQ(Bytes(again), Bytes(once));
}

struct Outside {
  const char* name;
  uint16_t srcX, srcY, dstX, dstY, width, height;
  int blendedWidth, blendedHeight;  // the part inside all three bitmaps
};

// Only the part of a rectangle inside the sheet, the mask and the cell is blended; nothing
// outside a bitmap is touched, which the sanitizer build checks as well.
TEST(BlendSprite, ClipsRectanglesToTheBitmaps) {
  Compositor compositor;
  const Outside cases[] = {
      {"past the cell's right edge", 0, 0, 30, 0, 50, 50, 20, 50},
      {"past the cell's bottom", 0, 0, 0, 40, 50, 50, 50, 10},
      {"past the sheet's right edge", 80, 0, 0, 0, 50, 50, 20, 50},
      {"past the sheet's bottom", 0, 90, 0, 0, 50, 50, 50, 10},
      {"far outside", 60000, 60000, 60000, 60000, 65535, 65535, 0, 0},
      {"huge size", 0, 0, 0, 0, 65535, 65535, 50, 50},
      {"cell origin outside", 0, 0, 50, 50, 10, 10, 0, 0},
      {"nothing", 0, 0, 0, 0, 0, 50, 0, 0},
  };
  const QImage src = Noise(100, 100, 11);
  QImage mask = GreyMask(100, 100);
  mask.fill(255);
  const QImage sea = Noise(50, 50, 12);
  for (const Outside& c : cases) {
    QImage cell = sea.copy();
    compositor.BlendSprite(src, mask, cell, c.srcX, c.srcY, c.dstX, c.dstY, c.width, c.height);
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) {
        const int r = y - c.dstY;
        const int col = x - c.dstX;
        const bool inside = r >= 0 && col >= 0 && r < c.blendedHeight && col < c.blendedWidth;
        const QColor want =
            inside ? src.pixelColor(c.srcX + col, c.srcY + r) : sea.pixelColor(x, y);
        ASSERT_EQ(cell.pixelColor(x, y), want) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// Rows of more than 65 535 colour bytes, and sheets of more than 65 535 rows: every position
// within them is reached, on every path.
TEST(BlendSprite, ReachesEveryByteOfVeryWideAndVeryTallBitmaps) {
  struct Case {
    const char* name;
    int sheetWidth, sheetHeight, srcX, srcY, width, height;
  };
  const Case cases[] = {
      {"rows of 66 000 colour bytes", 22000, 3, 0, 0, 22000, 3},
      {"from column 21 900 of a wider sheet", 22500, 2, 21900, 0, 600, 2},
      {"rows past row 65 535", 12, 70000, 0, 65000, 12, 5000},
      {"from the last 16-bit row on", 40, 66000, 5, 65535, 35, 465},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage src = Noise(c.sheetWidth, c.sheetHeight, 21);
    const QImage mask = MaskLevels(c.sheetWidth, c.sheetHeight, 22);
    const QImage sea = Noise(c.width, c.height, 23);
    OnEveryPath([&](auto blend) {
      QImage cell = sea.copy();
      blend(src, mask, cell, c.srcX, c.srcY, 0, 0, c.width, c.height);
      for (int y = 0; y < c.height; ++y) {
        const uchar* got = cell.constScanLine(y);
        const uchar* was = sea.constScanLine(y);
        const uchar* from = src.constScanLine(c.srcY + y) + qsizetype{c.srcX} * 3;
        const uchar* level = mask.constScanLine(c.srcY + y) + c.srcX;
        for (int i = 0; i < c.width * 3; ++i) {
          ASSERT_EQ(got[i], Expected(was[i], from[i], level[i / 3]))
              << "row " << y << " byte " << i;
        }
      }
    });
  }
}

TEST(BlendSprite, DrawsNothingIntoABitmapOfAnotherFormat) {
  Compositor compositor;
  const QImage src = Noise(50, 50, 13);
  QImage mask = GreyMask(50, 50);
  mask.fill(255);
  QImage cell(50, 50, QImage::Format_RGB32);
  cell.fill(Qt::blue);
  compositor.BlendSprite(src, mask, cell, 0, 0, 0, 0, 50, 50);
  EXPECT_EQ(cell.pixelColor(10, 10), QColor(Qt::blue));

  QImage sea = Noise(50, 50, 14);
  const QImage before = sea.copy();
  compositor.BlendSprite(src.convertToFormat(QImage::Format_RGB32), mask, sea, 0, 0, 0, 0, 50, 50);
  EXPECT_EQ(Bytes(sea), Bytes(before));

  // Both alike, but in neither cell layout.
  QImage other = Noise(50, 50, 14).convertToFormat(QImage::Format_ARGB32);
  const QImage otherBefore = other.copy();
  compositor.BlendSprite(src.convertToFormat(QImage::Format_ARGB32), mask, other, 0, 0, 0, 0, 50,
                         50);
  EXPECT_EQ(other, otherBefore);
}

// The fourth byte of a 32-bit cell stays 255 through every kind of chunk (skipped, copied,
// blended, and the last one of a row that keeps what it overlaps), so the screen copies the
// cell as the opaque picture it is.
TEST(BlendSprite, Rgb32CellsStayOpaque) {
  const QImage src = Noise(100, 100, 24).convertToFormat(QImage::Format_RGB32);
  const QImage sea = Noise(kCellSide, kCellSide, 25).convertToFormat(QImage::Format_RGB32);
  const QImage mask = MaskLevels(100, 100, 26);
  for (BlendPath path : AvailableBlendPaths()) {
    SCOPED_TRACE(NameOf(path));
    Compositor compositor(path);
    for (int width : {1, 5, 11, 50}) {
      QImage cell = sea.copy();
      compositor.BlendSprite(src, mask, cell, 7, 3, 0, 0, static_cast<uint16_t>(width), 50);
      for (int y = 0; y < kCellSide; ++y) {
        const uchar* row = cell.constScanLine(y);
        for (int x = 0; x < kCellSide; ++x) {
          ASSERT_EQ(qAlpha(reinterpret_cast<const QRgb*>(row)[x]), 255)
              << "width " << width << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zelkor::render
