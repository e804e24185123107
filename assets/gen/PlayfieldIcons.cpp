// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/PlayfieldIcons.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "assets/gen/Paint.h"
#include "assets/gen/PlayfieldLayout.h"
#include "assets/gen/PlayfieldShips.h"
#include "assets/gen/Sink.h"

namespace zelkor::gen {
namespace {

// Canvas pixels per picture pixel along each axis. A 16-pixel icon is painted on a 128 x 128
// canvas, and each of its pixels is the mean of 64 samples.
constexpr int kFine = 8;
// The dark edge round every motif, so it stands off the pale glass of the buttons.
const QColor kOutline(16, 18, 36);
using Motif = void (*)(QPainter&, double s);

// The motif is given the final size as s and works in picture units; Supersample deals with the
// finer canvas, so no motif needs to know kFine.
QImage Draw(Motif motif, int size) {
  return Supersample(size, size, kFine, [&](QPainter& p) { motif(p, size); });
}

// Every motif draws into the square 0..s, with strokes scaled to stay crisp at 16 pixels.
double Line(double s) { return std::max(1.0, s / 16.0); }

// The outline leaves out the top right corner, and the fold then fills part of the cut. At s = 16,
// f is 4.48, so the slanted edge runs from (8.32, 0.96) to (12.8, 5.44), and the fold's long side
// lies exactly on it.
void Page(QPainter& p, double s) {
  const double f = s * 0.28;
  QPainterPath page;
  page.moveTo(s * 0.2, s * 0.06);
  page.lineTo(s * 0.8 - f, s * 0.06);
  page.lineTo(s * 0.8, s * 0.06 + f);
  page.lineTo(s * 0.8, s * 0.94);
  page.lineTo(s * 0.2, s * 0.94);
  page.closeSubpath();
  p.setPen(QPen(kOutline, Line(s), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(QColor(255, 255, 255));
  p.drawPath(page);
  QPainterPath fold;
  fold.moveTo(s * 0.8 - f, s * 0.06);
  fold.lineTo(s * 0.8 - f, s * 0.06 + f);
  fold.lineTo(s * 0.8, s * 0.06 + f);
  fold.closeSubpath();
  p.setBrush(QColor(190, 200, 214));
  p.drawPath(fold);
}

void PauseBars(QPainter& p, double s) {
  p.setPen(QPen(kOutline, Line(s)));
  // The bars span 0.16 to 0.44 and 0.56 to 0.84 of the width, mirror images about the middle. The
  // gradient is built anew from each bar's own corners, so both get the same shading instead of
  // sharing one sweep.
  for (double x : {0.16, 0.56}) {
    const QRectF bar(s * x, s * 0.1, s * 0.28, s * 0.8);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    g.setColorAt(0, QColor(90, 130, 255));
    g.setColorAt(0.4, QColor(30, 60, 240));
    g.setColorAt(1, QColor(10, 24, 170));
    p.setBrush(g);
    p.drawRoundedRect(bar, s * 0.03, s * 0.03);
  }
}

void Trophy(QPainter& p, double s) {
  QLinearGradient gold(0, 0, s, 0);
  gold.setColorAt(0, QColor(200, 130, 0));
  gold.setColorAt(0.35, QColor(255, 226, 60));
  gold.setColorAt(0.7, QColor(245, 180, 0));
  gold.setColorAt(1, QColor(180, 110, 0));
  const QPen edge(kOutline, Line(s));
  p.setPen(QPen(QColor(90, 56, 0), Line(s) * 1.6));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting at
  // 90 and sweeping 180 gives the left half of a circle, starting at 270 the right half. The
  // handles come first so that the cup covers their inner ends.
  p.drawArc(QRectF(s * 0.08, s * 0.14, s * 0.3, s * 0.3), 90 * 16, 180 * 16);
  p.drawArc(QRectF(s * 0.62, s * 0.14, s * 0.3, s * 0.3), 270 * 16, 180 * 16);
  QPainterPath cup;
  cup.moveTo(s * 0.2, s * 0.08);
  cup.lineTo(s * 0.8, s * 0.08);
  cup.cubicTo(s * 0.8, s * 0.45, s * 0.66, s * 0.58, s * 0.5, s * 0.6);
  cup.cubicTo(s * 0.34, s * 0.58, s * 0.2, s * 0.45, s * 0.2, s * 0.08);
  p.setPen(edge);
  // The gradient runs over the whole width 0..s, not over each shape, so the cup, stem and base
  // share one continuous highlight.
  p.setBrush(gold);
  p.drawPath(cup);
  p.drawRect(QRectF(s * 0.44, s * 0.58, s * 0.12, s * 0.18));
  p.drawRoundedRect(QRectF(s * 0.26, s * 0.76, s * 0.48, s * 0.16), s * 0.03, s * 0.03);
}

// A red cross with a dark shadow below and to the right, and a dark edge round it.
void RedCross(QPainter& p, double s) {
  const double w = s * 0.2;
  auto cross = [&](double dx, const QColor& c, double width) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.24 + dx, s * 0.22 + dx), QPointF(s * 0.74 + dx, s * 0.72 + dx));
    p.drawLine(QPointF(s * 0.74 + dx, s * 0.22 + dx), QPointF(s * 0.24 + dx, s * 0.72 + dx));
  };
  // Both arms are finished in one colour before the next pass starts; outlining arm by arm would
  // lay the second arm's dark edge across the first arm's red. The edge pass is wider by two line
  // widths, which leaves one on each side: at s = 16, 5.2 under 3.2.
  cross(s * 0.07, QColor(40, 10, 10, 200), w + 2 * Line(s));
  cross(0, kOutline, w + 2 * Line(s));
  cross(0, QColor(240, 30, 24), w);
  // Thin light strokes along the upper arms give a gloss. Both stop short of the crossing point.
  p.setPen(QPen(QColor(255, 150, 140, 200), w * 0.3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s * 0.27, s * 0.23), QPointF(s * 0.45, s * 0.41));
  p.drawLine(QPointF(s * 0.71, s * 0.23), QPointF(s * 0.56, s * 0.38));
}

void Book(QPainter& p, double s) {
  const QRectF cover(s * 0.16, s * 0.06, s * 0.66, s * 0.86);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 236, 220));  // the page edges
  p.drawRect(QRectF(s * 0.22, s * 0.8, s * 0.62, s * 0.12));
  QLinearGradient g(cover.topLeft(), cover.topRight());
  g.setColorAt(0, QColor(90, 10, 150));
  g.setColorAt(0.25, QColor(160, 50, 240));
  g.setColorAt(1, QColor(120, 20, 200));
  p.setPen(QPen(kOutline, Line(s)));
  p.setBrush(g);
  // The cover ends at 0.84 of the height while the page block drawn before it reaches 0.92, so a
  // strip of pages stays visible below.
  p.drawRoundedRect(cover.adjusted(0, 0, 0, -s * 0.08), s * 0.04, s * 0.04);
  p.setPen(QPen(QColor(60, 14, 90), Line(s) * 0.8));
  p.drawLine(QPointF(s * 0.25, s * 0.08), QPointF(s * 0.25, s * 0.82));
  QPainterPath mark;
  mark.addText(0, 0, PixelFont("DejaVu Sans", 100), "?");
  // The glyph is fitted by its real bounds, so its size and place do not depend on the font's
  // metrics. Width and height are scaled separately to fill a box of 0.36 by 0.54.
  const QRectF b = mark.boundingRect();
  QTransform t;
  // QTransform applies the last call first: the glyph's corner moves to the origin, is scaled
  // there, and then goes to its place on the cover. Another order would scale the offsets too.
  t.translate(s * 0.38, s * 0.18);
  t.scale(s * 0.36 / b.width(), s * 0.54 / b.height());
  t.translate(-b.left(), -b.top());
  p.fillPath(t.map(mark).translated(s * 0.03, s * 0.03), QColor(40, 0, 60, 180));
  p.fillPath(t.map(mark), QColor(255, 230, 0));
}

// Draws the globe into r, which has to be square because the land is placed with the width on both
// axes. The pen still follows s, so the outline matches the rest of the motif.
void Globe(QPainter& p, double s, const QRectF& r) {
  QRadialGradient sea(r.center() - QPointF(r.width() * 0.2, r.height() * 0.2), r.width() * 0.7);
  sea.setColorAt(0, QColor(90, 180, 255));
  sea.setColorAt(1, QColor(0, 60, 200));
  p.setPen(QPen(kOutline, Line(s)));
  p.setBrush(sea);
  p.drawEllipse(r);
  p.save();
  QPainterPath clip;
  clip.addEllipse(r);
  // The clip cuts land and grid lines off at the disc's edge. The restore at the end drops it
  // again; otherwise a shape drawn afterwards, such as the window, would be cut to the circle.
  p.setClipPath(clip, Qt::IntersectClip);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 190, 40));
  const double u = r.width();
  p.drawEllipse(QRectF(r.left() + u * 0.1, r.top() + u * 0.15, u * 0.35, u * 0.3));
  p.drawEllipse(QRectF(r.left() + u * 0.3, r.top() + u * 0.45, u * 0.25, u * 0.4));
  p.drawEllipse(QRectF(r.left() + u * 0.62, r.top() + u * 0.2, u * 0.3, u * 0.22));
  p.setPen(QPen(QColor(200, 230, 255, 120), Line(s) * 0.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(r.left() + u * 0.3, r.top(), u * 0.4, u));
  p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  p.restore();
}

// A small program window standing in front of a globe.
void WindowOverGlobe(QPainter& p, double s) {
  // The globe goes first because the window overlaps its upper left part and has to cover it.
  Globe(p, s, QRectF(s * 0.3, s * 0.28, s * 0.66, s * 0.66));
  const QRectF win(s * 0.04, s * 0.08, s * 0.56, s * 0.44);
  p.setPen(QPen(kOutline, Line(s)));
  p.setBrush(QColor(250, 252, 255));
  p.drawRect(win);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 60, 230));
  p.drawRect(QRectF(win.left(), win.top(), win.width(), win.height() * 0.28));
  p.setBrush(QColor(190, 200, 214));
  p.drawRect(
      QRectF(win.left() + s * 0.06, win.top() + win.height() * 0.45, win.width() * 0.6, s * 0.05));
}

// The hover picture of the Our games button keeps its bottom three rows and right column for a
// light band; the motif stays clear of them.
void WindowOverGlobeAboveBand(QPainter& p, double s) {
  // At s = 32 the scale is 29/32, so the motif's square ends at 29, just where the band of
  // AddIcons starts. Scaling both axes alike keeps the shape and frees three columns on the right,
  // though the band needs only one.
  const double room = s - 3;
  p.scale(room / s, room / s);
  WindowOverGlobe(p, s);
}

void PlayTriangle(QPainter& p, double s) {
  QPainterPath tri;
  tri.moveTo(s * 0.24, s * 0.1);
  tri.lineTo(s * 0.86, s * 0.5);
  tri.lineTo(s * 0.24, s * 0.9);
  tri.closeSubpath();
  QLinearGradient g(0, s * 0.1, 0, s * 0.9);
  g.setColorAt(0, QColor(90, 240, 60));
  g.setColorAt(1, QColor(0, 160, 20));
  // Round joins keep the corners of the outline from running out into points.
  p.setPen(QPen(kOutline, Line(s), Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(tri);
}

void Staff(QPainter& p, double s) {
  // Whole-pixel lines on the pixel grid, full strength at every size, a shade lighter than
  // the notes so that these stand out of them.
  const double w = Line(s);
  p.setPen(QPen(QColor(70, 74, 120), w, Qt::SolidLine, Qt::FlatCap));
  for (int i = 0; i < 5; ++i) {
    // Rounding puts the stroke's upper edge on a pixel boundary, and adding w / 2 turns that into
    // the centre line the pen needs. At s = 16 the centres are 4.5, 6.5, 8.5, 10.5 and 12.5, each
    // filling exactly one row.
    const double y = std::round(s * (0.28 + 0.125 * i)) + w / 2;
    p.drawLine(QPointF(0, y), QPointF(s, y));
  }
}

// Here (x, y) is the centre of the note's head. Only the head is tilted, with its right end up;
// the restore comes before the stem so that this stays upright, rising to s * 0.5 above the
// centre.
void Note(QPainter& p, double s, double x, double y) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(10, 10, 40));
  p.save();
  p.translate(x, y);
  p.rotate(-22);
  p.drawEllipse(QRectF(-s * 0.13, -s * 0.09, s * 0.26, s * 0.18));
  p.restore();
  p.setPen(QPen(QColor(10, 10, 40), Line(s) * 1.1));
  p.drawLine(QPointF(x + s * 0.11, y - s * 0.02), QPointF(x + s * 0.11, y - s * 0.5));
}

void MusicNote(QPainter& p, double s) {
  Staff(p, s);
  Note(p, s, s * 0.46, s * 0.72);
  p.setPen(QPen(QColor(10, 10, 40), Line(s) * 1.1, Qt::SolidLine, Qt::FlatCap));
  QPainterPath flag;
  // The flag starts at the top of the stem: the note at (0.46, 0.72) has its stem at 0.46 + 0.11 =
  // 0.57, ending at 0.72 - 0.5 = 0.22. Moving the note means moving the flag.
  flag.moveTo(s * 0.57, s * 0.22);
  flag.cubicTo(s * 0.62, s * 0.34, s * 0.8, s * 0.36, s * 0.72, s * 0.56);
  p.setBrush(Qt::NoBrush);
  p.drawPath(flag);
}

void MusicNotesSharp(QPainter& p, double s) {
  Staff(p, s);
  // The sharp before two beamed notes.
  p.setPen(QPen(QColor(10, 10, 40), Line(s) * 0.7));
  p.drawLine(QPointF(s * 0.12, s * 0.36), QPointF(s * 0.12, s * 0.7));
  p.drawLine(QPointF(s * 0.2, s * 0.33), QPointF(s * 0.2, s * 0.67));
  p.setPen(QPen(QColor(10, 10, 40), Line(s) * 1.1));
  p.drawLine(QPointF(s * 0.05, s * 0.47), QPointF(s * 0.27, s * 0.43));
  p.drawLine(QPointF(s * 0.05, s * 0.59), QPointF(s * 0.27, s * 0.55));
  // These positions fix the beam below. The stems end at (0.56, 0.28) and (0.86, 0.16), which the
  // beam from 0.55 to 0.87 just covers on both sides.
  Note(p, s, s * 0.45, s * 0.78);
  Note(p, s, s * 0.75, s * 0.66);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(10, 10, 40));
  QPainterPath beam;
  beam.moveTo(s * 0.55, s * 0.2);
  beam.lineTo(s * 0.87, s * 0.1);
  beam.lineTo(s * 0.87, s * 0.18);
  beam.lineTo(s * 0.55, s * 0.28);
  beam.closeSubpath();
  p.drawPath(beam);
}

void TableSheet(QPainter& p, double s) {
  const QRectF sheet(s * 0.16, s * 0.1, s * 0.68, s * 0.8);
  p.setPen(QPen(kOutline, Line(s)));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(sheet);
  p.setPen(Qt::NoPen);
  const int rows = 5;
  for (int i = 0; i < rows; ++i) {
    // The row pitch is (0.8 - 0.14) / 5 = 0.132 of s and a bar is 0.08 high, which leaves gaps of
    // 0.052. The last bar ends at about 0.81, clear of the sheet's lower edge at 0.9.
    const double y = sheet.top() + s * 0.1 + i * (sheet.height() - s * 0.14) / rows;
    p.setBrush(i % 2 ? QColor(20, 60, 240) : QColor(235, 20, 20));
    p.drawRect(QRectF(sheet.left() + s * 0.08, y, sheet.width() * 0.25, s * 0.08));
    p.drawRect(QRectF(sheet.left() + sheet.width() * 0.42, y, sheet.width() * 0.46, s * 0.08));
  }
}

// The program's icon: a ship on a grey sea inside a red gun-sight square with a tick at the
// middle of each side. It fills its square; small sizes keep only the bold shapes.
void GameIcon(QPainter& p, double s) {
  const double horizon = s * 0.56;
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0, QColor(150, 170, 192));
  sky.setColorAt(1, QColor(214, 218, 222));
  QLinearGradient sea(0, horizon, 0, s);
  sea.setColorAt(0, QColor(122, 134, 146));
  sea.setColorAt(1, QColor(70, 82, 96));
  // The sea under the whole square first, so no seam lets the background through.
  p.fillRect(QRectF(0, 0, s, s), sea);
  p.fillRect(QRectF(0, 0, s, horizon), sky);
  if (s >= 48) {
    // Streaks of cloud and lines of chop, where there are pixels enough to show them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 244, 248, 120));
    p.drawEllipse(QRectF(s * 0.05, s * 0.2, s * 0.5, s * 0.05));
    p.drawEllipse(QRectF(s * 0.45, s * 0.34, s * 0.5, s * 0.04));
    p.setPen(QPen(QColor(170, 182, 194, 170), s / 96));
    // Six lines, each 0.2 of s long, step down from 0.7 to 0.925 of the height. Taking i % 3
    // shifts their starts through 0.1, 0.23 and 0.36, so that they do not stack up in one column.
    for (int i = 0; i < 6; ++i) {
      const double y = s * (0.7 + 0.045 * i);
      p.drawLine(QPointF(s * (0.1 + 0.13 * (i % 3)), y), QPointF(s * (0.3 + 0.13 * (i % 3)), y));
    }
    // The game's own warship, bow to the right, sitting on the horizon.
    p.save();
    // Fifty units of the warship's drawing become 0.62 of the icon's width. The translation then
    // brings the drawing's point (25, 41.5) to (0.5, 0.68) of the square, at every size.
    const double scale = s * 0.62 / 50;
    p.translate(s * 0.5 - 25 * scale, s * 0.68 - 41.5 * scale);
    p.scale(scale, scale);
    PaintWarship(p);
    p.restore();
  } else {
    // At the smallest sizes only a bold silhouette reads.
    const double u = s / 32;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(56, 62, 72));
    QPainterPath ship;
    ship.moveTo(4 * u, 18 * u);
    ship.lineTo(28 * u, 18 * u);
    ship.lineTo(26 * u, 21 * u);
    ship.lineTo(6 * u, 21 * u);
    ship.closeSubpath();
    ship.addRect(QRectF(13 * u, 13.5 * u, 6 * u, 4.6 * u));
    ship.addRect(QRectF(14.5 * u, 10 * u, 3 * u, 4 * u));
    ship.addRect(QRectF(9 * u, 14.5 * u, 2.6 * u, 3.6 * u));
    ship.addRect(QRectF(15.7 * u, 7 * u, 0.8 * u, 3.2 * u));
    ship.addRect(QRectF(20.5 * u, 16 * u, 3 * u, 2.1 * u));
    ship.addRect(QRectF(23 * u, 16.6 * u, 3.2 * u, 0.7 * u));
    // The parts overlap slightly, and a path fills by the odd-even rule, which would leave holes
    // there, such as the strip from 18 to 18.1 between hull and deckhouse. Merging them into one
    // outline fills it solid.
    p.drawPath(ship.simplified());
  }
  // The sight, with a light edge so it stands off the grey where there is room for one.
  // Whole-pixel strokes on the pixel grid keep the sight crisp at every size.
  const double w = std::max(1.0, std::round(s / 14));
  // The rounded part is the stroke's outer edge and w / 2 leads to its centre line. At s = 32, w
  // is 2 and the inset 4 + 1 = 5, so the stroke fills pixels 4 and 5 exactly.
  const double inset = std::round(s * 0.12) + w / 2;
  const QRectF sight(inset, inset, s - 2 * inset, s - 2 * inset);
  p.setBrush(Qt::NoBrush);
  if (s > 16) {
    // Drawn before the red and a little wider, so that only its rims remain visible: at s = 32 it
    // is 3 wide under 2, half a pixel on each side.
    p.setPen(QPen(QColor(255, 220, 210, 140), w + std::max(1.0, s / 48), Qt::SolidLine,
                  Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(sight);
  }
  p.setPen(QPen(QColor(220, 24, 24), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawRect(sight);
  const double tick = std::round(s * 0.1);
  // A stroke of odd width must be centred on a pixel, one of even width on a boundary. At s = 16,
  // w is 1 and the middle 8.5, filling pixel 8; at s = 32, w is 2 and the middle 16, filling
  // pixels 15 and 16.
  const double middle = int(w) % 2 ? std::floor(s / 2) + 0.5 : s / 2;
  const QPointF c(middle, middle);
  // Each tick crosses its side of the square, reaching further inwards than outwards: at s = 32, 3
  // pixels in and 1.8 out, before the square cap adds half a stroke width at both ends.
  p.drawLine(QPointF(c.x(), sight.top() - tick * 0.6), QPointF(c.x(), sight.top() + tick));
  p.drawLine(QPointF(c.x(), sight.bottom() + tick * 0.6), QPointF(c.x(), sight.bottom() - tick));
  p.drawLine(QPointF(sight.left() - tick * 0.6, c.y()), QPointF(sight.left() + tick, c.y()));
  p.drawLine(QPointF(sight.right() + tick * 0.6, c.y()), QPointF(sight.right() - tick, c.y()));
}

// The three sibling games: a sailing boat, a fish in a square of sea, and a lifebuoy.
void Sailboat(QPainter& p, double s) {
  // This brown pen outlines both sails and the hull; only the water line at the end gets its own.
  p.setPen(QPen(QColor(60, 40, 20), Line(s) * 0.5));
  QLinearGradient sail(s * 0.2, 0, s * 0.5, 0);
  sail.setColorAt(0, QColor(255, 255, 255));
  sail.setColorAt(1, QColor(210, 220, 236));
  p.setBrush(sail);
  p.drawPolygon(QPolygonF({{s * 0.5, s * 0.04}, {s * 0.5, s * 0.66}, {s * 0.1, s * 0.66}}));
  p.setBrush(QColor(230, 60, 40));
  p.drawPolygon(QPolygonF({{s * 0.56, s * 0.14}, {s * 0.56, s * 0.66}, {s * 0.84, s * 0.66}}));
  p.setBrush(QColor(120, 70, 30));
  p.drawPolygon(QPolygonF(
      {{s * 0.04, s * 0.7}, {s * 0.96, s * 0.7}, {s * 0.8, s * 0.88}, {s * 0.18, s * 0.88}}));
  p.setPen(QPen(QColor(40, 110, 200), Line(s) * 1.1, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s * 0.04, s * 0.95), QPointF(s * 0.96, s * 0.95));
}

void FishTile(QPainter& p, double s) {
  QLinearGradient water(0, 0, 0, s);
  water.setColorAt(0, QColor(40, 140, 200));
  water.setColorAt(1, QColor(10, 50, 110));
  // Filling the whole square leaves this icon without transparent pixels, unlike the boat and the
  // lifebuoy beside it.
  p.fillRect(QRectF(0, 0, s, s), water);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 150, 30));
  p.drawEllipse(QRectF(s * 0.18, s * 0.3, s * 0.56, s * 0.4));
  // The tail's tip at 0.66 lies inside the body, which reaches to 0.74, so the two join without a
  // gap.
  p.drawPolygon(QPolygonF({{s * 0.66, s * 0.5}, {s * 0.94, s * 0.28}, {s * 0.94, s * 0.72}}));
  p.setBrush(QColor(20, 20, 30));
  p.drawEllipse(QPointF(s * 0.3, s * 0.46), s * 0.05, s * 0.05);
  p.setBrush(QColor(200, 230, 255, 180));
  p.drawEllipse(QPointF(s * 0.16, s * 0.2), s * 0.05, s * 0.05);
  p.drawEllipse(QPointF(s * 0.1, s * 0.08), s * 0.035, s * 0.035);
}

void Lifebuoy(QPainter& p, double s) {
  const QRectF ring(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
  QPainterPath donut;
  donut.addEllipse(ring);
  // The second ellipse becomes a hole because the path fills by the odd-even rule. The hole spans
  // 0.3 to 0.7 of the square.
  donut.addEllipse(ring.adjusted(s * 0.24, s * 0.24, -s * 0.24, -s * 0.24));
  p.setPen(QPen(QColor(90, 20, 20), Line(s) * 0.6));
  p.setBrush(QColor(250, 250, 250));
  p.drawPath(donut);
  p.save();
  p.setClipPath(donut);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 30, 30));
  // The pies are far larger than the ring, and the clip trims them to it, so that their round
  // edges never show. Each red sector covers 50 degrees, from 20 to 70 and on in quarter turns,
  // leaving 40 degrees of white between.
  for (int i = 0; i < 4; ++i) p.drawPie(ring.adjusted(-s, -s, s, s), (i * 90 + 20) * 16, 50 * 16);
  p.restore();
}

}  // namespace

QImage DrawGameIcon(int size) { return Draw(GameIcon, size); }

void AddIcons(Sink& sink, const std::function<QColor(const char*)>& buttonBackdrop) {
  // The position in this array becomes the number in the resource name, so a new order would give
  // the menu entries other pictures. These icons keep their alpha; only the button pictures are
  // flattened.
  const Motif menu[10] = {Page,     PauseBars, Trophy,   RedCross, Book, WindowOverGlobe,
                          GameIcon, Sailboat,  FishTile, Lifebuoy};
  for (int i = 0; i < 10; ++i)
    sink.AddImage("LAYOUT", QString("TFRMMAIN.imlButtons.%1").arg(i), Draw(menu[i], 16));

  struct ButtonMotif {
    const char* name;
    // The normal motif is drawn at 16 pixels, the hover one at 32.
    Motif normal, hover;
  };
  const ButtonMotif buttons[] = {{"btnPlay", PlayTriangle, PlayTriangle},
                                 {"btnPause", PauseBars, PauseBars},
                                 {"btnClose", RedCross, RedCross},
                                 {"btnMusic", MusicNote, MusicNotesSharp},
                                 {"btnHighScore", TableSheet, TableSheet},
                                 {"btnAbout", Book, Book},
                                 {"btnOurGames", WindowOverGlobe, WindowOverGlobeAboveBand}};
  for (const ButtonMotif& b : buttons) {
    // Every name in the table above has to be present in kButtons too, because the key colour is
    // read straight from the entry found. The comparison goes through QString so that it compares
    // text, not pointers.
    const auto place =
        std::find_if(std::begin(kButtons), std::end(kButtons),
                     [&b](const ButtonPlace& p) { return QString(p.Name) == b.name; });
    const QColor key = QColor::fromRgb(place->Key);
    const QColor backdrop = buttonBackdrop(b.name);
    // Key-colour transparency is all or nothing, so soft edges are mixed with the sea's colour
    // beforehand. Both sizes use the same backdrop and key.
    const QImage normal = FlattenOnKey(Draw(b.normal, 16), backdrop, key);
    QImage hover = FlattenOnKey(Draw(b.hover, 32), backdrop, key);
    // The band is painted after flattening so that its grey goes in unmixed. It takes rows 29 to
    // 31 and column 31, the space WindowOverGlobeAboveBand leaves free.
    if (QString(b.name) == "btnOurGames") {
      // This picture carries a light-grey band one step off the key colour along its lower
      // and right edges, which is drawn while the pointer is over the button.
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if (y >= 29 || x == 31) hover.setPixel(x, y, qRgb(192, 192, 192));
    }
    // The How-to-play window's close button shows the very same pictures.
    const QStringList forms = QString(b.name) == "btnClose"
                                  ? QStringList{"TFRMMAIN", "TFRMHOWTOPLAY"}
                                  : QStringList{"TFRMMAIN"};
    // The names come out like TFRMMAIN.btnPlay.NormalImage. The pressed state reuses the normal
    // picture.
    for (const QString& form : forms) {
      const QString prefix = QString("%1.%2.").arg(form, b.name);
      sink.AddImage("LAYOUT", prefix + "NormalImage", normal);
      sink.AddImage("LAYOUT", prefix + "MouseInImage", hover);
      sink.AddImage("LAYOUT", prefix + "PressedImage", normal);
    }
  }

  const QImage icon32 = DrawGameIcon(32);
  sink.AddImage("ICON", "MAINICON", icon32);
  // Size 32 is the main icon under its plain name and is drawn only once; the larger ones carry
  // their size as a suffix. All five are also stored as loose PNG files.
  for (int size : {32, 48, 64, 128, 256}) {
    const QImage icon = size == 32 ? icon32 : DrawGameIcon(size);
    if (size != 32) sink.AddImage("ICON", QString("MAINICON.%1").arg(size), icon);
    QByteArray png;
    // The buffer writes into png, so the array is declared first and outlives it. Both are new in
    // each pass, so every file starts empty.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    sink.AddLooseFile(QString("icons/zelkor-%1.png").arg(size), png);
  }
}

}  // namespace zelkor::gen
