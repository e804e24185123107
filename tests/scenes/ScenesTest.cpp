// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <set>

#include "assets/Resources.h"

namespace {

using zelkor::assets::LayoutData;
using zelkor::assets::LayoutPicture;

struct Card {
  const char* form;
  const char* name;
};
const Card kCards[] = {{"TFRMABOUT", "imgAbout"}, {"TFRMHOWTOPLAY", "Image1"}};

// The start-of-frame markers of a JPEG stream, read segment by segment up to the first scan.
std::set<int> FrameMarkers(const QByteArray& jpeg) {
  std::set<int> out;
  if (!jpeg.startsWith("\xff\xd8")) {
    return out;
  }
  qsizetype at = 2;
  while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xff) {
    const int marker = static_cast<unsigned char>(jpeg[at + 1]);
    const int length =
        (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
    if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
      out.insert(marker);
    }
    if (marker == 0xda) {
      break;  // start of scan: entropy-coded data follows
    }
    at += 2 + length;
  }
  return out;
}

TEST(CardPictures, AreProgressiveJpegsOfTheWindowSize) {
  for (const Card& c : kCards) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = LayoutData(c.form, c.name);
    EXPECT_EQ(FrameMarkers(bytes), std::set<int>{0xc2});  // SOF2 only: progressive
    const QImage image = LayoutPicture(c.form, c.name);
    EXPECT_EQ(image.size(), QSize(405, 265));
    EXPECT_FALSE(image.hasAlphaChannel());
  }
}

int Brightness(QColor c) { return (c.red() + c.green() + c.blue()) / 3; }

TEST(CardPictures, HowToPlayTitleIsPaleYellowInItsBox) {
  const QImage card = LayoutPicture("TFRMHOWTOPLAY", "Image1");
  const QRect title(115, 10, 181, 36);
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < card.width(); ++x) {
      const QColor c = card.pixelColor(x, y);
      const bool paleYellow = c.red() > 200 && c.green() > 190 && c.blue() < c.red() - 40;
      if (!paleYellow) {
        continue;
      }
      (title.contains(x, y) ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
}

TEST(CardPictures, HowToPlayCloseButtonSitsOnAPaleEllipseWithAWhiteRim) {
  const QImage card = LayoutPicture("TFRMHOWTOPLAY", "Image1");
  const QRect button(300, 207, 74, 50);
  const int face = Brightness(card.pixelColor(button.center()));
  // Just outside the button the sea is darker than the face.
  for (const QPoint sea : {QPoint(296, 232), QPoint(378, 232), QPoint(337, 203)}) {
    EXPECT_GT(face, Brightness(card.pixelColor(sea)) + 40) << sea.x() << "," << sea.y();
  }
  // The rim: near-white somewhere along each side's middle.
  struct Probe {
    QPoint from, step;
  };
  for (const Probe p : {Probe{{337, 207}, {0, 1}}, Probe{{337, 256}, {0, -1}},
                        Probe{{300, 232}, {1, 0}}, Probe{{373, 232}, {-1, 0}}}) {
    int best = 0;
    for (int i = 0; i < 4; ++i) {
      best = std::max(best, Brightness(card.pixelColor(p.from + i * p.step)));
    }
    EXPECT_GE(best, 200) << p.from.x() << "," << p.from.y();
  }
}

TEST(CardPictures, AboutWarshipSternLiesUnderTheFlag) {
  const QImage card = LayoutPicture("TFRMABOUT", "imgAbout");
  // Hull just below and to the right of the stern is dark; the sea behind it is not.
  EXPECT_LT(Brightness(card.pixelColor(100, 205)), 50);
  EXPECT_LT(Brightness(card.pixelColor(200, 205)), 50);
  EXPECT_GT(Brightness(card.pixelColor(60, 230)), 60);
}

TEST(CardPictures, AboutLabelsStandOnCalmSea) {
  // The places of the About window's labels: the sea under them is smooth enough to read text
  // on, and neither the ship nor the emblem reaches into them.
  struct Area {
    const char* label;
    QRect rect;
  };
  const Area areas[] = {{"product name", QRect(211, 45, 169, 26)},
                        {"version", QRect(292, 69, 88, 18)},
                        {"freeware", QRect(280, 88, 100, 18)},
                        {"links", QRect(128, 120, 154, 32)},
                        {"rights notice", QRect(8, 238, 390, 24)}};
  const QImage card = LayoutPicture("TFRMABOUT", "imgAbout");
  for (const Area& a : areas) {
    SCOPED_TRACE(a.label);
    double sum = 0, squares = 0;
    int darkest = 255;
    for (int y = a.rect.top(); y <= a.rect.bottom(); ++y) {
      for (int x = a.rect.left(); x <= a.rect.right(); ++x) {
        const int b = Brightness(card.pixelColor(x, y));
        sum += b;
        squares += b * b;
        darkest = std::min(darkest, b);
      }
    }
    const double n = a.rect.width() * a.rect.height();
    const double spread = std::sqrt(squares / n - (sum / n) * (sum / n));
    EXPECT_LE(spread, 7.0);
    EXPECT_GT(darkest, 50);
  }
}

// Where the cloth may fly inside a 17 x 11 frame; every other pixel of the frame must be the
// background's, so the opaque frames blend into the card.
const QRect kCloth(1, 1, 15, 9);

TEST(FlagStrip, FramesAreTheBackgroundAroundAWavingTricolour) {
  ASSERT_TRUE(zelkor::assets::HasBitmap(1049));
  const QImage strip = zelkor::assets::LoadBitmap(1049);
  ASSERT_EQ(strip.size(), QSize(68, 11));
  EXPECT_FALSE(strip.hasAlphaChannel());
  const QImage card = LayoutPicture("TFRMABOUT", "imgAbout");

  QImage previous;
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    const QImage frame = strip.copy(17 * f, 0, 17, 11).convertToFormat(QImage::Format_RGB32);
    int white = 0, blue = 0, red = 0;
    for (int y = 0; y < 11; ++y) {
      for (int x = 0; x < 17; ++x) {
        const QColor c = frame.pixelColor(x, y);
        const QColor under = card.pixelColor(80 + x, 190 + y);
        if (!kCloth.contains(x, y)) {
          EXPECT_EQ(c, under) << "at " << x << "," << y;
          continue;
        }
        white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        blue += c.blue() > 150 && c.red() < 80;
        red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
      }
    }
    EXPECT_GE(white, 8);
    EXPECT_GE(blue, 8);
    EXPECT_GE(red, 8);
    if (!previous.isNull()) {
      EXPECT_NE(frame, previous) << "the flag does not wave";
    }
    previous = frame;
  }
}

}  // namespace
