// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The sprite sheet and its mask, as the main window loads them.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>

#include "assets/Resources.h"

namespace zelkor::assets {
namespace {

struct Frame {
  const char* what;
  int variant, hit;
};
constexpr Frame kFrames[] = {
    {"submarine", 0, 0}, {"burning submarine", 0, 1}, {"warship", 1, 0}, {"burning warship", 1, 1}};

class ShipSheet : public testing::Test {
 protected:
  void SetUp() override {
    target = LoadBitmap("TARGET").convertToFormat(QImage::Format_BGR888);
    mask = LoadBitmap("MASK");
    ASSERT_EQ(target.size(), QSize(100, 100));
    ASSERT_EQ(mask.size(), QSize(100, 100));
  }
  int Level(int x, int y) const { return qRed(mask.pixel(x, y)); }
  // Level of the pixel (x, y) of one frame.
  int Level(const Frame& f, int x, int y) const {
    return Level(50 * f.hit + x, 50 * f.variant + y);
  }
  QRgb Colour(const Frame& f, int x, int y) const {
    return target.pixel(50 * f.hit + x, 50 * f.variant + y);
  }

  QImage target, mask;
};

TEST_F(ShipSheet, MaskIsEightBitWithALinearGreyPalette) {
  ASSERT_EQ(mask.format(), QImage::Format_Indexed8);
  const QList<QRgb> palette = mask.colorTable();
  ASSERT_EQ(palette.size(), 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(palette[i] | 0xff000000u, qRgb(i, i, i)) << "entry " << i;
  EXPECT_EQ(target.format(), QImage::Format_BGR888);
}

TEST_F(ShipSheet, SheetIsWhiteWhereverTheMaskIsZero) {
  int zeros = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (Level(x, y) == 0) {
        ++zeros;
        ASSERT_EQ(target.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
      }
  EXPECT_GT(zeros, 0);
}

// Roughly 57% transparent, 18% opaque and the rest soft, with the soft levels spread over the
// whole range rather than a few steps.
TEST_F(ShipSheet, MaskIsSoftInRoughlyTheGivenProportions) {
  int none = 0, full = 0;
  std::set<int> between;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const int a = Level(x, y);
      if (a == 0)
        ++none;
      else if (a == 255)
        ++full;
      else
        between.insert(a);
    }
  EXPECT_NEAR(none, 5753, 700);
  EXPECT_NEAR(full, 1787, 500);
  EXPECT_NEAR(10000 - none - full, 2460, 700);
  EXPECT_GE(between.size(), 230u);
}

TEST_F(ShipSheet, EachShipSpansTheFrameAndEndsAtItsWaterline) {
  for (const Frame& f : kFrames) {
    SCOPED_TRACE(f.what);
    int top = 50, bottom = -1, left = 50, right = -1;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x)
        if (Level(f, x, y) > 0) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    EXPECT_GE(bottom, 39);
    EXPECT_LE(bottom, 42);
    EXPECT_LE(top, 6);
    EXPECT_LE(left, 2);
    EXPECT_GE(right, 47);
    // The hull itself shows clearly down to its waterline.
    int solid = 0;
    for (int x = 0; x < 50; ++x) solid += Level(f, x, 39) >= 128;
    EXPECT_GE(solid, 35);
  }
}

double Luma(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// Only broad facts of the look: black boat with a pale cyan rim, grey warship, fire above both
// burning hulls and none on the intact ones.
TEST_F(ShipSheet, ShipsHaveTheirColours) {
  struct Look {
    Frame frame;
    double minLuma, maxLuma;
  };
  for (const Look& look : {Look{kFrames[0], 0, 70}, Look{kFrames[2], 95, 175}}) {
    SCOPED_TRACE(look.frame.what);
    double sum = 0;
    int n = 0, cyan = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        const QRgb c = Colour(look.frame, x, y);
        if (Level(look.frame, x, y) == 255) sum += Luma(c), ++n;
        if (Level(look.frame, x, y) > 0 && qBlue(c) > 200 && qGreen(c) > 200 && qRed(c) < 190)
          ++cyan;
      }
    ASSERT_GT(n, 200);
    EXPECT_GT(sum / n, look.minLuma);
    EXPECT_LT(sum / n, look.maxLuma);
    if (look.frame.variant == 0) {
      EXPECT_GT(cyan, 60);
    }
  }
  for (const Frame& f : kFrames) {
    SCOPED_TRACE(f.what);
    int fire = 0;
    for (int y = 0; y < 34; ++y)
      for (int x = 0; x < 50; ++x) {
        const QRgb c = Colour(f, x, y);
        if (Level(f, x, y) > 64 && qRed(c) > 200 && qGreen(c) > 60 && qBlue(c) < 120) ++fire;
      }
    if (f.hit)
      EXPECT_GT(fire, 60);
    else
      EXPECT_EQ(fire, 0);
  }
}

}  // namespace
}  // namespace zelkor::assets
