// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>

#include "render/Counters.h"

namespace zelkor::render {
namespace {

// Each digit picture has its own colour at every pixel, so a wrong digit, a shifted one or a
// clipped one all show.
QColor DigitPixel(int digit, int x, int y) { return QColor(digit * 25, x * 15, y * 12); }

// The pictures are 16 by 21, exactly one digit cell, so each can be compared pixel for pixel. The
// largest components DigitPixel yields here are 225, 225 and 240, so the colours stay in range.
DigitList Digits() {
  DigitList digits;
  for (int i = 0; i < 10; ++i) {
    digits[i] = QImage(16, 21, QImage::Format_RGB32);
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < 16; ++x) digits[i].setPixelColor(x, y, DigitPixel(i, x, y));
    }
  }
  return digits;
}

// The expected face before digits are drawn: grey top and left edges, white bottom and right
// edges, black inside. The two corners where grey meets white are black and must be tested first;
// otherwise (33, 0) would match the top edge and turn grey.
QColor FramePixel(int x, int y) {
  if ((x == 33 && y == 0) || (x == 0 && y == 22)) return Qt::black;
  if (y == 0 || x == 0) return QColor(192, 192, 192);
  if (y == 22 || x == 33) return Qt::white;
  return Qt::black;
}

QImage Face(QImage::Format format) {
  QImage face(34, 23, format);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 34; ++x) face.setPixelColor(x, y, FramePixel(x, y));
  }
  return face;
}

// The cells cover columns 1 to 16 and 17 to 32 and rows 1 to 21, so the one-pixel border must
// still match FramePixel. A mismatch leaves only this helper, and the caller goes on to its next
// case.
void ExpectShows(const QImage& face, int tens, int ones) {
  const QRect tensCell(1, 1, 16, 21);
  const QRect onesCell(17, 1, 16, 21);
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < face.width(); ++x) {
      QColor want = FramePixel(x, y);
      if (tensCell.contains(x, y)) want = DigitPixel(tens, x - 1, y - 1);
      if (onesCell.contains(x, y)) want = DigitPixel(ones, x - 17, y - 1);
      ASSERT_EQ(face.pixelColor(x, y), want) << "at " << x << "," << y;
    }
  }
}

struct Shown {
  const char* counter;
  std::function<void(QImage&, const DigitList&, int32_t)> draw;
  int32_t value;
  int tens, ones;
};

TEST(Counters, DrawTwoDigitsAndLeaveTheFrame) {
  // Out-of-range values tell the two counters apart. Time is held to 0 to 99, so 100 shows 99,
  // while score keeps its last two digits, so 123 shows 23 and 100 shows 00. Negative values show
  // 00 in both.
  const Shown cases[] = {
      {"time", DrawTimeCounter, 59, 5, 9},    {"time", DrawTimeCounter, 0, 0, 0},
      {"time", DrawTimeCounter, 7, 0, 7},     {"time", DrawTimeCounter, 10, 1, 0},
      {"time", DrawTimeCounter, -1, 0, 0},    {"time", DrawTimeCounter, 100, 9, 9},
      {"score", DrawScoreCounter, 0, 0, 0},   {"score", DrawScoreCounter, 7, 0, 7},
      {"score", DrawScoreCounter, 10, 1, 0},  {"score", DrawScoreCounter, 99, 9, 9},
      {"score", DrawScoreCounter, 100, 0, 0}, {"score", DrawScoreCounter, 123, 2, 3},
      {"score", DrawScoreCounter, -5, 0, 0},
  };
  const DigitList digits = Digits();
  for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32}) {
    for (const Shown& c : cases) {
      SCOPED_TRACE(testing::Message() << c.counter << " " << c.value << " format " << format);
      QImage face = Face(format);
      // No case expects an 8 in either place, so a cell left undrawn would be caught.
      c.draw(face, digits, 88);  // something else first: every digit cell is drawn over
      c.draw(face, digits, c.value);
      ExpectShows(face, c.tens, c.ones);
    }
  }
}

// Digit pictures of the wrong size still cover their cell exactly and nothing beyond it.
TEST(Counters, KeepOddDigitPicturesInsideTheirCells) {
  DigitList digits;
  for (int i = 0; i < 10; ++i) {
    // Odd digits are larger than a cell and even ones smaller, so drawing 12 tests both at once:
    // the 1 is 40 by 40, the 2 is 8 by 8.
    digits[i] = QImage(i % 2 ? 40 : 8, i % 2 ? 40 : 8, QImage::Format_RGB32);
    digits[i].fill(QColor(10 + i, 200, 30));
  }
  QImage face = Face(QImage::Format_BGR888);
  DrawScoreCounter(face, digits, 12);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 34; ++x) {
      QColor want = FramePixel(x, y);
      if (QRect(1, 1, 16, 21).contains(x, y)) want = QColor(11, 200, 30);  // 1: large, cut
      if (QRect(17, 1, 16, 21).contains(x, y)) {
        // The small picture sits unscaled at the cell's top left corner, and the rest of the cell
        // must be black.
        want = QRect(17, 1, 8, 8).contains(x, y) ? QColor(12, 200, 30) : QColor(Qt::black);
      }
      ASSERT_EQ(face.pixelColor(x, y), want) << "at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace zelkor::render
