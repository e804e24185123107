// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The smaller pictures of the main window: cursors, title bar, counters, icons and buttons.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <bit>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/Resources.h"

namespace zelkor::assets {
namespace {

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// A cursor drawn as text: '.' transparent, 'R' red, 'Y' yellow, 'G' green (all of the
// standard 16-colour palette). Rows are 32 wide.
std::vector<std::string> AsText(const QImage& cursor) {
  std::vector<std::string> rows;
  const QImage image = Argb(cursor);
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (qAlpha(c) == 0)
        row += '.';
      else if (c == qRgb(255, 0, 0))
        row += 'R';
      else if (c == qRgb(255, 255, 0))
        row += 'Y';
      else if (c == qRgb(0, 255, 0))
        row += 'G';
      else
        row += '?';
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Empty() { return std::vector<std::string>(32, std::string(32, '.')); }

TEST(Cursors, CrossIsASquareWithADashedCrossThroughTheHotSpot) {
  const QCursor cross = LoadCursor("CROSS");
  EXPECT_EQ(cross.hotSpot(), QPoint(15, 15));
  std::vector<std::string> want = Empty();
  const std::string dashed = "RRRR...RRR...RRRRR...RRR...RRRR.";
  for (int i = 0; i <= 30; ++i) {
    want[0][i] = want[30][i] = want[i][0] = want[i][30] = 'R';
    want[15][i] = dashed[i];
    want[i][15] = dashed[i];
  }
  EXPECT_EQ(AsText(cross.pixmap().toImage()), want);
}

TEST(Cursors, FireIsABurstOfRedYellowAndGreen) {
  const QCursor fire = LoadCursor("FIRE");
  EXPECT_EQ(fire.hotSpot(), QPoint(15, 15));
  std::vector<std::string> want = Empty();
  auto diagonals = [&want](int from, int to, char c) {
    for (int k = from; k <= to; ++k) {
      want[15 - k][15 - k] = want[15 - k][15 + k] = c;
      want[15 + k][15 - k] = want[15 + k][15 + k] = c;
    }
  };
  diagonals(0, 2, 'R');
  diagonals(6, 8, 'Y');
  diagonals(12, 15, 'G');
  EXPECT_EQ(AsText(fire.pixmap().toImage()), want);
}

TEST(Cursors, HandIsBlackAndWhiteWithItsFingertipAtTheHotSpot) {
  const QCursor hand = LoadCursor(32761);
  EXPECT_EQ(hand.hotSpot(), QPoint(5, 0));
  const QImage image = Argb(hand.pixmap().toImage());
  ASSERT_EQ(image.size(), QSize(32, 32));
  int black = 0, white = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb c = image.pixel(x, y);
      if (qAlpha(c) == 0) continue;
      ASSERT_EQ(qAlpha(c), 255);
      black += c == qRgb(0, 0, 0);
      white += c == qRgb(255, 255, 255);
      ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
    }
  EXPECT_EQ(image.pixel(5, 0), qRgb(0, 0, 0));
  for (int x = 0; x < 32; ++x)
    if (x != 5 && x != 6) {
      EXPECT_EQ(qAlpha(image.pixel(x, 0)), 0) << x;
    }
  EXPECT_GT(black, 40);
  EXPECT_GT(white, 80);
}

TEST(TitleBar, PicturesFillTheirControls) {
  struct Pair {
    const char *up, *down;
    QSize size;
  };
  for (const Pair& p :
       {Pair{"SYSMENUUP", "SYSMENUDN", {45, 21}}, Pair{"MINBTNUP", "MINBTNDN", {21, 21}},
        Pair{"ABOUTUP", "ABOUTDN", {21, 21}}}) {
    SCOPED_TRACE(p.up);
    const QImage up = LoadBitmap(p.up), down = LoadBitmap(p.down);
    EXPECT_EQ(up.size(), p.size);
    EXPECT_EQ(down.size(), p.size);
    EXPECT_FALSE(up.hasAlphaChannel());
    EXPECT_NE(Argb(up), Argb(down));
    // Both stand on the title's blue stripes, seen at their left column.
    EXPECT_EQ(up.pixel(0, 0), qRgb(0, 0, 127));
    EXPECT_EQ(up.pixel(0, 1), qRgb(0, 0, 204));
  }
}

TEST(TitleBar, StripIsStripedWithWhiteCapitalsInTheirBox) {
  const QImage strip = LayoutPicture("TFRMMAIN", "imgTitle");
  ASSERT_EQ(strip.size(), QSize(553, 21));
  int white = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 553; ++x) {
      const QRgb c = strip.pixel(x, y);
      const bool inBox = x >= 203 && x <= 349 && y >= 6 && y <= 15;
      if (!inBox) {
        ASSERT_EQ(c, y % 2 ? qRgb(0, 0, 204) : qRgb(0, 0, 127)) << x << "," << y;
      }
      white += c == qRgb(255, 255, 255);
    }
  EXPECT_GT(white, 150);
  // The text reaches all four sides of its box.
  auto lit = [&strip](int x, int y) { return qRed(strip.pixel(x, y)) > 128; };
  bool left = false, right = false, top = false, bottom = false;
  for (int y = 6; y <= 15; ++y) left |= lit(203, y), right |= lit(349, y);
  for (int x = 203; x <= 349; ++x) top |= lit(x, 6), bottom |= lit(x, 15);
  EXPECT_TRUE(left && right && top && bottom);
}

TEST(Counters, FaceHasItsFrameColoursAndABlackInterior) {
  for (const char* name : {"imgTime", "imgScore"}) {
    const QImage face = LayoutPicture("TFRMMAIN", name);
    ASSERT_EQ(face.size(), QSize(34, 23)) << name;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 34; ++x) {
        QRgb want = qRgb(0, 0, 0);
        if (x == 0 || y == 0) want = qRgb(192, 192, 192);
        if (x == 33 || y == 22) want = qRgb(255, 255, 255);
        if ((x == 33 && y == 0) || (x == 0 && y == 22)) want = qRgb(0, 0, 0);
        ASSERT_EQ(face.pixel(x, y), want) << name << " " << x << "," << y;
      }
  }
}

TEST(Counters, DigitsAreTenOpaqueDistinctPicturesInTheirColours) {
  struct List {
    const char* name;
    std::vector<QRgb> colours;  // each must occur in every digit
  };
  for (const List& list : {List{"LEDImageList", {qRgb(81, 198, 255), qRgb(0, 0, 0)}},
                           List{"ScoreImageList", {qRgb(239, 239, 239)}}}) {
    std::set<std::vector<QRgb>> seen;
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(std::string(list.name) + " " + std::to_string(i));
      const QImage digit = Argb(LayoutPicture("TFRMMAIN", QString("%1.%2").arg(list.name).arg(i)));
      ASSERT_EQ(digit.size(), QSize(16, 21));
      std::vector<QRgb> pixels;
      for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 16; ++x) {
          ASSERT_EQ(qAlpha(digit.pixel(x, y)), 255);
          pixels.push_back(digit.pixel(x, y));
        }
      for (QRgb c : list.colours)
        EXPECT_NE(std::find(pixels.begin(), pixels.end(), c), pixels.end());
      // Unlit segments show dim slate, except on the 8, which lights them all.
      const bool slate = std::find(pixels.begin(), pixels.end(), qRgb(48, 89, 107)) != pixels.end();
      if (std::string(list.name) == "LEDImageList") {
        EXPECT_EQ(slate, i != 8);
      }
      seen.insert(pixels);
    }
    EXPECT_EQ(seen.size(), 10u) << list.name;
  }
}

// The time counter's digits read at a glance: lit bars are solid in the lit colour (with
// white glints) and at least two pixels thick, unlit bars are plainly darker, and two digits
// differ exactly where their segments do, by a clear step in brightness.
TEST(Counters, LedDigitsAreCrispSevenSegmentFigures) {
  // Segments a to g, bit 0 to bit 6, lit for each digit.
  constexpr unsigned kLit[10] = {0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
                                 0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111};
  const QRgb lit = qRgb(81, 198, 255), white = qRgb(255, 255, 255);
  auto luma = [](QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; };
  const int slate = luma(qRgb(48, 89, 107));
  QImage digits[10];
  for (int i = 0; i < 10; ++i)
    digits[i] = Argb(LayoutPicture("TFRMMAIN", QString("LEDImageList.%1").arg(i)));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const QImage& d = digits[i];
    ASSERT_EQ(d.size(), QSize(16, 21));
    auto on = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= 16 || y >= 21) return false;
      const QRgb c = d.pixel(x, y) | 0xff000000u;
      return c == lit || c == white;
    };
    int litPixels = 0, glints = 0;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 16; ++x) {
        const QRgb c = d.pixel(x, y) | 0xff000000u;
        litPixels += c == lit;
        glints += c == white;
        if (on(x, y)) {
          // Part of a 2 x 2 block of lit pixels, and no dim pixel right beside it.
          bool block = false;
          for (int dy : {-1, 0})
            for (int dx : {-1, 0})
              block = block || (on(x + dx, y + dy) && on(x + dx + 1, y + dy) &&
                                on(x + dx, y + dy + 1) && on(x + dx + 1, y + dy + 1));
          EXPECT_TRUE(block) << "a lit pixel thinner than two at " << x << "," << y;
          for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
            if (nx < 0 || ny < 0 || nx >= 16 || ny >= 21 || on(nx, ny)) continue;
            const QRgb n = d.pixel(nx, ny) | 0xff000000u;
            EXPECT_EQ(n, qRgb(0, 0, 0)) << "glow beside a lit bar at " << nx << "," << ny;
          }
        } else {
          EXPECT_LE(luma(c), slate) << "a pixel neither lit nor dim at " << x << "," << y;
        }
      }
    // Each lit segment is a bar of at least 2 x 5 pixels, most of them in the lit colour.
    const int segments = std::popcount(kLit[i]);
    EXPECT_GE(litPixels, 8 * segments);
    EXPECT_GE(glints, segments) << "a white glint on every lit bar";
    EXPECT_LE(glints, litPixels / 3);
  }
  for (int i = 0; i < 10; ++i)
    for (int j = i + 1; j < 10; ++j) {
      SCOPED_TRACE(std::to_string(i) + " against " + std::to_string(j));
      int differing = 0;
      for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 16; ++x) {
          const int a = luma(digits[i].pixel(x, y)), b = luma(digits[j].pixel(x, y));
          if (a == b) continue;
          ++differing;
          EXPECT_GE(std::abs(a - b), 60) << "a faint difference at " << x << "," << y;
        }
      EXPECT_GE(differing, 10 * std::popcount(kLit[i] ^ kLit[j]));
      // Where the segments agree the pictures agree: no more than the differing bars differ.
      EXPECT_LE(differing, 16 * std::popcount(kLit[i] ^ kLit[j]));
    }
}

TEST(MenuIcons, AreTenSmallPicturesWithTransparency) {
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const QImage icon = LayoutPicture("TFRMMAIN", QString("imlButtons.%1").arg(i));
    ASSERT_EQ(icon.size(), QSize(16, 16));
    ASSERT_TRUE(icon.hasAlphaChannel());
    int clear = 0, solid = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        clear += qAlpha(icon.pixel(x, y)) == 0;
        solid += qAlpha(icon.pixel(x, y)) == 255;
      }
    // The program's icon and the second sibling game fill their square.
    if (i == 6 || i == 8) {
      EXPECT_EQ(solid, 256);
    } else {
      EXPECT_GT(clear, 20);
      EXPECT_GT(solid, 30);
    }
  }
}

struct Button {
  const char* name;
  QRgb key;
};
constexpr Button kButtons[] = {{"btnPlay", 0xffc0c0c0u},      {"btnPause", 0xff00ffffu},
                               {"btnClose", 0xffb0bec4u},     {"btnMusic", 0xffffffffu},
                               {"btnHighScore", 0xff00ffffu}, {"btnAbout", 0xff00ffffu},
                               {"btnOurGames", 0xffbfbfbfu}};

// Counts of key-coloured and drawn pixels; the band of btnOurGames' hover picture (bottom
// three rows, right column) counts as neither.
TEST(Buttons, PicturesStandOnTheirKeyColour) {
  for (const Button& b : kButtons) {
    for (const char* which : {"NormalImage", "MouseInImage"}) {
      SCOPED_TRACE(std::string(b.name) + "." + which);
      const QImage image = LayoutPicture("TFRMMAIN", QString("%1.%2").arg(b.name, which));
      const int size = std::string(which) == "NormalImage" ? 16 : 32;
      ASSERT_EQ(image.size(), QSize(size, size));
      const bool banded = std::string(b.name) == "btnOurGames" && size == 32;
      int key = 0, drawn = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const QRgb c = image.pixel(x, y) | 0xff000000u;
          if (banded && (y >= size - 3 || x == size - 1)) {
            ASSERT_EQ(c, qRgb(192, 192, 192)) << x << "," << y;
            continue;
          }
          c == b.key ? ++key : ++drawn;
        }
      EXPECT_EQ(image.pixel(0, 0) | 0xff000000u, b.key);
      if (!banded) {
        EXPECT_EQ(image.pixel(size - 1, size - 1) | 0xff000000u, b.key);
      }
      EXPECT_GT(key, size * size / 6);
      EXPECT_GT(drawn, size * size / 6);
    }
    const QImage normal = LayoutPicture("TFRMMAIN", QString("%1.NormalImage").arg(b.name));
    EXPECT_EQ(LayoutPicture("TFRMMAIN", QString("%1.PressedImage").arg(b.name)), normal) << b.name;
  }
  for (const char* which : {"NormalImage", "MouseInImage", "PressedImage"})
    EXPECT_EQ(LayoutPicture("TFRMHOWTOPLAY", QString("btnClose.") + which),
              LayoutPicture("TFRMMAIN", QString("btnClose.") + which))
        << which;
}

TEST(ProgramIcon, ComesInEverySize) {
  EXPECT_EQ(LoadBitmap("MAINICON").isNull(), true);  // an icon, not a bitmap
  const QImage icon32 = QImage::fromData(Data("ICON", "MAINICON"));
  EXPECT_EQ(icon32.size(), QSize(32, 32));
  for (int size : {48, 64, 128, 256}) {
    const QImage icon = QImage::fromData(Data("ICON", QString("MAINICON.%1").arg(size)));
    EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    QImage file(QString(ZELKOR_GENERATED_DIR "/icons/zelkor-%1.png").arg(size));
    EXPECT_EQ(file.size(), QSize(size, size)) << size;
  }
  const QIcon main = MainIcon();
  const QList<QSize> sizes = main.availableSizes();
  for (int size : {32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  // The icon shows each stored picture as it is, pixel for pixel, whichever thread decoded it.
  for (const QString& name :
       {QString("MAINICON"), QString("MAINICON.48"), QString("MAINICON.256")}) {
    const QImage stored = QImage::fromData(Data("ICON", name));
    const QImage shown = main.pixmap(stored.size()).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
              stored.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                  .convertToFormat(QImage::Format_ARGB32))
        << name.toStdString();
  }
}

// Pictures decoded as what their data says they are give what the toolkit's own guess at the
// format gives: the same pixels in the same layout, the same texts (a cursor's hot spot).
TEST(Pictures, DecodeAsTheToolkitsGuessDecodes) {
  int compared = 0;
  for (const char* kind : {"LAYOUT", "CURSOR"}) {
    QDirIterator it(QStringLiteral(":/zelkor/") + kind);
    while (it.hasNext()) {
      const QString name = QFileInfo(it.next()).fileName();
      SCOPED_TRACE(std::string(kind) + "/" + name.toStdString());
      const QImage guessed = QImage::fromData(Data(kind, name));
      if (guessed.isNull()) continue;  // not a picture: a window outline
      QImage decoded;
      if (std::string(kind) == "LAYOUT") {
        const qsizetype dot = name.indexOf(u'.');
        decoded = LayoutPicture(name.left(dot), name.mid(dot + 1));
      } else {
        const QCursor cursor = LoadCursor(name);
        const QStringList hot = guessed.text("HotSpot").split(u',');
        ASSERT_EQ(hot.size(), 2);
        EXPECT_EQ(cursor.hotSpot(), QPoint(hot[0].toInt(), hot[1].toInt()));
        decoded = cursor.pixmap().toImage().convertToFormat(guessed.format());
      }
      EXPECT_EQ(decoded, guessed);
      ++compared;
    }
  }
  EXPECT_GT(compared, 0) << "no pictures found in the resources";
}

}  // namespace
}  // namespace zelkor::assets
