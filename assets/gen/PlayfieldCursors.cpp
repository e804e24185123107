// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/PlayfieldCursors.h"

#include <QImage>
#include <cstdlib>

#include "assets/gen/Sink.h"

namespace zelkor::gen {
namespace {

// Colours of the standard 16-colour palette.
constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kYellow = 0xffffff00u;
constexpr QRgb kGreen = 0xff00ff00u;
constexpr QRgb kBlack = 0xff000000u;
constexpr QRgb kWhite = 0xffffffffu;

QImage Blank() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

void AddCursor(Sink& sink, const QString& name, QImage image, int hotX, int hotY) {
  image.setText("HotSpot", QString("%1,%2").arg(hotX).arg(hotY));
  sink.AddImage("CURSOR", name, image);
}

// The aiming frame: a square outline over pixels 0 to 30 and a dashed cross through the hot
// spot, runs of three with gaps of three, a run of five centred on (15, 15).
QImage Cross() {
  QImage image = Blank();
  for (int i = 0; i <= 30; ++i) {
    for (const auto& [x, y] : {std::pair{i, 0}, {i, 30}, {0, i}, {30, i}})
      image.setPixel(x, y, kRed);
    const int d = std::abs(i - 15);
    // From the centre out: 5 lit (d <= 2), then 3 dark, 3 lit, 3 dark, 4 lit to the edge.
    const bool lit = d <= 2 || (d >= 6 && d <= 8) || d >= 12;
    if (lit) {
      image.setPixel(i, 15, kRed);
      image.setPixel(15, i, kRed);
    }
  }
  return image;
}

// The shot burst: a red diagonal cross of 5 x 5, yellow strokes at 6 to 8 pixels out along the
// diagonals and green ones at the corners, 12 to 15 out.
QImage Fire() {
  QImage image = Blank();
  struct Run {
    int from, to;
    QRgb colour;
  };
  for (const Run& r : {Run{0, 2, kRed}, Run{6, 8, kYellow}, Run{12, 15, kGreen}}) {
    for (int k = r.from; k <= r.to; ++k)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) image.setPixel(15 + sx * k, 15 + sy * k, r.colour);
  }
  return image;
}

// A pointing hand, black outline and white fill, the fingertip at (5, 0).
QImage Hand() {
  // Index finger up, the other three folded, the thumb at the side.
  static const char* const rows[] = {
      "     ##",           "    #..#",          "    #..#",          "    #..#",
      "    #..#",          "    #..###",        "    #..#..###",     "    #..#..#..###",
      "    #..#..#..#..#", " ## #..#..#..#..#", "#..##..#..#..#..#", "#...#...........#",
      " #..............#", "  #.............#", "  #.............#", "   #............#",
      "   #...........#",  "    #..........#",  "    #.........#",   "     #........#",
      "     #........#",   "     ##########",
  };
  QImage image = Blank();
  for (int y = 0; y < int(std::size(rows)); ++y)
    for (int x = 0; rows[y][x] != '\0'; ++x) {
      if (rows[y][x] == '#') image.setPixel(x, y, kBlack);
      if (rows[y][x] == '.') image.setPixel(x, y, kWhite);
    }
  return image;
}

}  // namespace

void AddCursors(Sink& sink) {
  AddCursor(sink, "CROSS", Cross(), 15, 15);
  AddCursor(sink, "FIRE", Fire(), 15, 15);
  AddCursor(sink, "32761", Hand(), 5, 0);
}

}  // namespace zelkor::gen
