// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's sea picture and its stored outline.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QtEndian>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "assets/Resources.h"

namespace zelkor::assets {
namespace {

// Opaque ARGB with red 252, green 4 and blue 4. The tests compare it with whole pixel values, so
// the alpha byte has to match as well.
constexpr QRgb kKey = 0xfffc0404u;
constexpr QRgb kGreen = 0xff04fc04u;

struct Rect {
  // Right and bottom are exclusive: {0, 0, 640, 404} covers rows 0 to 403, and the next band
  // starts at top 404.
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

struct Region {
  std::vector<qint32> header;  // the count before the data, then the 32-byte header
  std::vector<Rect> rects;
};

// Reads the outline as little-endian 32-bit integers: nine header values in the first 36 bytes,
// then four values for each rectangle.
Region ReadRegion() {
  const QByteArray bytes = LayoutData("TFRMMAIN", "RegionData");
  Region r;
  // Data too short for the header gives an empty Region, so the comparisons in the tests fail
  // instead of `at` reading past the end.
  if (bytes.size() < 36) return r;
  const char* data = bytes.constData();
  auto at = [data](int offset) { return qFromLittleEndian<qint32>(data + offset); };
  for (int offset = 0; offset < 36; offset += 4) r.header.push_back(at(offset));
  // A trailing piece shorter than 16 bytes is dropped here; the check of the exact data size is
  // what notices it.
  for (int offset = 36; offset + 16 <= bytes.size(); offset += 16)
    r.rects.push_back({at(offset), at(offset + 4), at(offset + 8), at(offset + 12)});
  return r;
}

class Sea : public testing::Test {
 protected:
  void SetUp() override {
    sea = LayoutPicture("TFRMMAIN", "imgForm");
    // A fatal failure here keeps the test body from running, so the pixel loops can rely on 640 x
    // 480.
    ASSERT_EQ(sea.size(), QSize(640, 480));
    region = ReadRegion();
  }
  QImage sea;
  Region region;
};

TEST_F(Sea, IsA256ColourPictureWithTheKeyAtEntry254) {
  ASSERT_EQ(sea.format(), QImage::Format_Indexed8);
  ASSERT_EQ(sea.colorCount(), 256);
  EXPECT_EQ(sea.color(254) | 0xff000000u, kKey);
}

TEST_F(Sea, TitleRowsAreStripedExactly) {
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(sea.pixel(x, y), y % 2 ? qRgb(4, 4, 204) : qRgb(4, 4, 124)) << x << "," << y;
  // Row 21 is odd and would have this colour if the stripes ran on, so this shows that they end at
  // row 20.
  EXPECT_NE(sea.pixel(320, 21), qRgb(4, 4, 204));
}

TEST_F(Sea, EveryCellHasItsFourCornerBracketsAndGreenIsNowhereElse) {
  const QPoint cells[9] = {{24, 184},  {112, 224}, {176, 272}, {336, 168}, {192, 176},
                           {448, 184}, {536, 208}, {264, 224}, {408, 256}};
  std::vector<bool> bracket(std::size_t{640} * 480, false);
  for (const QPoint& c : cells) {
    // The far edges are inclusive, which makes a cell 50 pixels wide: the first one spans x 24 to
    // 73 and y 184 to 233.
    const int l = c.x(), t = c.y(), r = l + 49, b = t + 49;
    // Each corner: the corner pixel and four more along each arm.
    for (int i = 0; i < 5; ++i) {
      for (const QPoint& p :
           {QPoint(l + i, t), QPoint(l, t + i), QPoint(r - i, t), QPoint(r, t + i),
            QPoint(l + i, b), QPoint(l, b - i), QPoint(r - i, b), QPoint(r, b - i)})
        bracket[p.y() * 640 + p.x()] = true;
    }
  }
  // Comparing two booleans checks both directions: a bracket pixel that isn't green fails, and so
  // does a green pixel outside the brackets.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(sea.pixel(x, y) == kGreen, bracket[y * 640 + x]) << x << "," << y;
}

TEST_F(Sea, RegionHeaderIsThatOfTheStoredOutline) {
  EXPECT_EQ(LayoutData("TFRMMAIN", "RegionData").size(), 4 + 1168);
  // The sizes agree with each other: 71 rectangles of 16 bytes make 1136, and the 32-byte header
  // brings that to 1168.
  const std::vector<qint32> header{1168, 32, 1, 71, 1136, 0, 0, 640, 480};
  EXPECT_EQ(region.header, header);
  EXPECT_EQ(region.rects.size(), 71u);
}

TEST_F(Sea, RegionHoldsTheNamedRectangles) {
  ASSERT_FALSE(region.rects.empty());
  const std::vector<Rect> head{{0, 0, 640, 404},   {1, 404, 639, 408}, {2, 408, 638, 410},
                               {3, 410, 637, 412}, {4, 412, 636, 413}, {5, 413, 635, 415},
                               {6, 415, 634, 416}};
  EXPECT_EQ(std::vector<Rect>(region.rects.begin(), region.rects.begin() + 7), head);
  for (const Rect& r : {Rect{15, 424, 625, 425}, Rect{42, 439, 598, 440}, Rect{102, 458, 538, 459},
                        Rect{203, 474, 437, 475}}) {
    EXPECT_NE(std::find(region.rects.begin(), region.rects.end(), r), region.rects.end())
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  EXPECT_EQ(region.rects.back(), (Rect{284, 479, 356, 480}));
}

// Banded: top to bottom without gaps or overlaps, one run a band, symmetric about the middle,
// and no two touching bands with the same run (they would have been merged).
TEST_F(Sea, RegionIsBandedSymmetricAndMerged) {
  // Holds the bottom of the band before. Starting at 0 and ending at 480, with each top equal to
  // it, proves that the bands cover every row once.
  int row = 0;
  for (size_t i = 0; i < region.rects.size(); ++i) {
    const Rect& r = region.rects[i];
    EXPECT_EQ(r.top, row);
    EXPECT_LT(r.top, r.bottom);
    EXPECT_EQ(r.left + r.right, 640) << "band " << i;
    if (i > 0) {
      // With left + right fixed at 640, a growing left edge means each band is narrower than the
      // one above, so no two neighbours share a run.
      EXPECT_GT(r.left, region.rects[i - 1].left) << "band " << i;
    }
    row = r.bottom;
  }
  EXPECT_EQ(row, 480);
}

TEST_F(Sea, KeyColourLiesExactlyOutsideTheRegion) {
  std::vector<bool> inside(std::size_t{640} * 480, false);
  for (const Rect& r : region.rects)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) inside[y * 640 + x] = true;
  int outside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(sea.pixel(x, y) != kKey, inside[y * 640 + x]) << x << "," << y;
      outside += !inside[y * 640 + x];
    }
  EXPECT_GT(outside, 0);
}

// Sky above, sea below: the streaky sky is lighter than the open sea and varies along a row.
TEST_F(Sea, SkyIsLighterThanTheSeaAndStreaky) {
  // Mean grey of rows y0 up to but not including y1, over columns 40 to 599. The rows passed in
  // lie above 404, where the outline spans the full width, so no key colour enters the mean.
  auto mean = [this](int y0, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 40; x < 600; ++x) sum += qGray(sea.pixel(x, y)), ++n;
    return sum / n;
  };
  EXPECT_GT(mean(100, 140), mean(200, 340) + 15);
  int changes = 0;
  // Counts the neighbouring pixels in row 80 that differ by more than 2 grey levels; smaller steps
  // don't count as streaks.
  for (int x = 1; x < 640; ++x)
    changes += std::abs(qGray(sea.pixel(x, 80)) - qGray(sea.pixel(x - 1, 80))) > 2;
  EXPECT_GT(changes, 20);
}

// Each button stands on a pale ellipse: its middle is paler than the open sea of the same rows.
TEST_F(Sea, PaleEllipsesLieUnderTheButtons) {
  const QRect buttons[7] = {{16, 376, 74, 50},  {96, 404, 74, 50},  {188, 420, 74, 50},
                            {284, 424, 74, 50}, {380, 420, 74, 50}, {472, 404, 74, 50},
                            {552, 376, 74, 50}};
  for (const QRect& b : buttons) {
    double in = 0, open = 0;
    int nIn = 0, nOpen = 0;
    // The 20 rows through the button's middle: for the first button, at top 376, these are 391 to
    // 410.
    for (int y = b.top() + 15; y < b.top() + 35; ++y)
      for (int x = 0; x < 640; ++x) {
        // The lower rows reach past the outline, where the key colour would distort the open-sea
        // mean.
        if (sea.pixel(x, y) == kKey) continue;
        const QPoint p(x, y);
        // The central 20 x 20 pixels of the 74 x 50 button, with margins of 27 and 15. Pixels
        // elsewhere within a button count for neither mean, since they may belong to an ellipse.
        if (QRect(b.left() + 27, b.top() + 15, 20, 20).contains(p)) {
          in += qGray(sea.pixel(p)), ++nIn;
        } else if (std::none_of(std::begin(buttons), std::end(buttons),
                                [&p](const QRect& r) { return r.contains(p); })) {
          open += qGray(sea.pixel(p)), ++nOpen;
        }
      }
    ASSERT_GT(nOpen, 0);
    EXPECT_GT(in / nIn, open / nOpen + 15) << b.x() << "," << b.y();
  }
}

}  // namespace
}  // namespace zelkor::assets
