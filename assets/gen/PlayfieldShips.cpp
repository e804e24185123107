// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/PlayfieldShips.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "assets/gen/Paint.h"

namespace zelkor::gen {
namespace {

constexpr int kFrame = 50;
constexpr int kFineness = 8;
// The hull meets the water here; the half-covered row below it softens the waterline.
constexpr double kWaterline = 41.5;

QPainterPath Rect(double l, double t, double r, double b) {
  QPainterPath p;
  p.addRect(QRectF(QPointF(l, t), QPointF(r, b)));
  return p;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath p;
  p.addPolygon(QPolygonF(QList<QPointF>(points)));
  p.closeSubpath();
  return p;
}

// A black submarine lying on the surface, bow to the right: a long low hull and a tall
// conning tower amidships with its diving planes. Out of the tower rise two periscopes with
// their heads turned to the bow and a short radio mast with a cross-bar, so even the top
// rows alone, as a rising boat first shows them, read as a submarine's tower.
void PaintSubmarine(QPainter& p) {
  QPainterPath hull;
  hull.moveTo(1.2, kWaterline);
  hull.lineTo(1.2, 37.6);
  hull.cubicTo(4, 35.6, 8, 32.2, 14, 32.0);
  hull.lineTo(40.0, 32.0);
  hull.cubicTo(45.8, 32.1, 49.4, 35.6, 49.4, kWaterline);
  hull.closeSubpath();
  // The tower: a sloping after edge, a rounded bridge front and a step down to the deck.
  QPainterPath sail;
  sail.moveTo(17.6, 32.6);
  sail.lineTo(19.6, 14.6);
  sail.lineTo(29.2, 14.6);
  sail.cubicTo(31.6, 14.6, 32.6, 16.4, 32.8, 19.0);
  sail.lineTo(33.4, 26.0);
  sail.lineTo(35.4, 27.4);
  sail.lineTo(35.8, 32.6);
  sail.closeSubpath();
  const QPainterPath planes =
      Polygon({{29.0, 20.6}, {30.0, 19.6}, {37.6, 19.6}, {38.4, 20.6}, {37.6, 21.2}, {30.0, 21.2}});
  // Two periscopes of different heights, each with its head looking forward.
  QPainterPath masts = Rect(22.4, 4.8, 23.8, 15);
  masts.addRect(QRectF(22.4, 3.0, 3.4, 2.2));
  masts.addRect(QRectF(27.0, 9.0, 1.2, 6));
  masts.addRect(QRectF(27.0, 7.6, 3.0, 1.8));
  // The radio mast rising from the tower's after edge, its short yard at the top.
  masts.addRect(QRectF(18.3, 12.6, 0.9, 6));
  masts.addRect(QRectF(17.3, 12.6, 2.9, 0.9));
  const QPainterPath rudder = Polygon({{1.2, 38.0}, {0.6, 34.0}, {2.4, 34.0}, {4.4, 37.0}});

  const QPainterPath body = hull.united(sail).united(planes).united(masts).united(rudder);
  // The pale cyan rim keeps the black boat readable on dark water.
  p.setPen(QPen(QColor(160, 236, 246), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(body);
  QLinearGradient shade(0, 14, 0, kWaterline);
  shade.setColorAt(0, QColor(54, 60, 68));
  shade.setColorAt(0.55, QColor(24, 26, 30));
  shade.setColorAt(1, QColor(8, 8, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawPath(body);
  // Sheen along the rounded back and the top of the tower.
  p.setBrush(QColor(104, 120, 132, 150));
  p.drawPath(Rect(12, 32.5, 42, 33.2));
  p.drawPath(Rect(20.2, 15.1, 29.4, 15.8));
  p.setBrush(QColor(80, 92, 104, 130));
  p.drawPath(Rect(30.0, 19.8, 37.6, 20.2));
  // The bridge's windows across the front of the tower.
  p.setBrush(QColor(150, 200, 214, 170));
  p.drawPath(Rect(26.4, 17.2, 31.6, 18.0));
  // Hatches and a faint line of limber holes along the hull.
  p.setBrush(QColor(60, 66, 74));
  p.drawPath(Rect(10, 32.1, 12, 32.5));
  p.drawPath(Rect(38, 32.1, 40, 32.5));
  for (double x = 8; x < 44; x += 2.4) {
    p.setBrush(QColor(46, 52, 60, 160));
    p.drawRect(QRectF(x, 36.6, 1.1, 0.5));
  }
}

}  // namespace

// A grey warship, bow to the right: raked bow, a tall bridge tower with a tripod mast, a
// raked funnel and a gun turret fore and aft.
void PaintWarship(QPainter& p) {
  QPainterPath hull;
  hull.moveTo(2.6, kWaterline);
  hull.lineTo(0.8, 34.6);
  hull.lineTo(38.0, 33.8);
  hull.cubicTo(43, 33.6, 46.5, 32.6, 49.6, 30.8);
  hull.lineTo(46.2, kWaterline);
  hull.closeSubpath();
  QLinearGradient side(0, 31, 0, kWaterline);
  side.setColorAt(0, QColor(176, 184, 192));
  side.setColorAt(0.3, QColor(132, 140, 150));
  side.setColorAt(1, QColor(88, 96, 106));

  const QColor light(184, 190, 198), mid(146, 152, 162), dark(100, 106, 116);
  auto block = [&p](const QPainterPath& path, const QColor& c) {
    p.setBrush(c);
    p.drawPath(path);
  };
  p.setPen(Qt::NoPen);
  // Mast and yards first, so the bridge covers their feet.
  block(Rect(29.3, 2.5, 30.6, 14), QColor(54, 60, 70));
  block(Polygon({{30.0, 6}, {32.6, 14}, {31.6, 14}, {29.6, 7}}), QColor(80, 86, 96));
  block(Rect(26.0, 5.5, 34.0, 6.6), QColor(54, 60, 70));
  block(Rect(27.4, 9.0, 32.6, 9.9), QColor(54, 60, 70));
  // Funnel, raked aft, with its black cap.
  block(Polygon({{14.6, 34}, {21.4, 34}, {20.4, 20.5}, {15.6, 20.5}}), mid);
  block(Polygon({{15.6, 20.5}, {20.4, 20.5}, {20.3, 19.2}, {15.5, 19.2}}), QColor(30, 32, 36));
  block(Rect(16.2, 24, 19.8, 24.8), dark);
  // Deckhouse aft and the bridge tower.
  block(Rect(7.5, 29.5, 14.8, 34.2), mid);
  block(Rect(23.5, 24.0, 36.0, 34.2), mid);
  block(Rect(25.5, 17.5, 34.4, 24.2), light);
  block(Polygon({{26.6, 13.2}, {33.6, 13.2}, {34.8, 17.6}, {25.8, 17.6}}), light);
  block(Rect(26.8, 15.0, 33.8, 16.0), QColor(34, 40, 50));  // bridge windows
  block(Rect(24.5, 26.0, 35.0, 26.8), dark);
  block(Rect(26.0, 20.0, 34.0, 20.7), mid);
  // Turrets and their barrels.
  block(Rect(42.0, 31.0, 47.6, 31.9), QColor(80, 86, 96));
  block(Polygon({{37.2, 34}, {37.6, 31.2}, {39.2, 30.2}, {42.6, 30.2}, {43.2, 34}}), light);
  block(Rect(0.2, 31.4, 6.0, 32.3), QColor(80, 86, 96));
  block(Polygon({{4.2, 34.6}, {4.6, 31.6}, {6.0, 30.6}, {9.2, 30.6}, {9.6, 34.6}}), light);
  // The hull over everything's feet.
  p.setBrush(side);
  p.drawPath(hull);
  block(Polygon({{2.4, 40.0}, {46.6, 40.0}, {46.2, kWaterline}, {2.6, kWaterline}}),
        QColor(46, 50, 58));  // boot topping
  block(Polygon({{0.8, 34.6}, {38.0, 33.8}, {38.0, 34.6}, {1.0, 35.4}}), light);
  for (double x = 6; x < 44; x += 3.2) {
    p.setBrush(QColor(40, 46, 56));
    p.drawEllipse(QPointF(x, 36.6), 0.55, 0.55);
  }
}

namespace {

// Flames licking up from the deck and smoke rolling off them. Each tongue is a drop of fire,
// white-yellow at its root, orange further up, fading out at its red tip.
struct Flame {
  double x, base, height, width, lean;
};

void PaintFire(QPainter& p, std::initializer_list<Flame> flames, std::uint32_t seed) {
  Rng rng(seed);
  // Smoke first, behind the fire: soft grey puffs blown up and to the left.
  p.setPen(Qt::NoPen);
  for (const Flame& f : flames) {
    for (int i = 0; i < 2; ++i) {
      const double up = f.height * (0.85 + 0.4 * i);
      const QPointF c(f.x + f.lean * (1 + i * 0.6) - i * 1.8 + rng.Uniform(-1, 1),
                      std::max(4.5, f.base - up));
      const double r = f.width * (0.6 + 0.2 * i) + rng.Uniform(0, 0.8);
      QRadialGradient g(c, r);
      const int alpha = 130 - 40 * i;
      g.setColorAt(0, QColor(64, 64, 68, alpha));
      g.setColorAt(0.55, QColor(78, 78, 82, alpha * 2 / 5));
      g.setColorAt(1, QColor(90, 90, 94, 0));
      p.setBrush(g);
      p.drawEllipse(c, r, r * 0.85);
    }
  }
  for (const Flame& f : flames) {
    // A warm glow on the ship around the root of the fire.
    QRadialGradient glow(QPointF(f.x, f.base), f.width * 1.3);
    glow.setColorAt(0, QColor(255, 170, 60, 120));
    glow.setColorAt(0.6, QColor(255, 110, 30, 50));
    glow.setColorAt(1, QColor(255, 90, 20, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(f.x, f.base), f.width * 1.3, f.width * 0.9);
    for (int layer = 0; layer < 2; ++layer) {
      const double s = layer == 0 ? 1.0 : 0.55;
      const double w = f.width * s, h = f.height * (layer == 0 ? 1.0 : 0.6);
      const QPointF tip(f.x + f.lean * s, f.base - h);
      QPainterPath tongue;
      tongue.moveTo(f.x - w / 2, f.base);
      tongue.cubicTo(f.x - w * 0.7, f.base - h * 0.45, tip.x() - w * 0.25, tip.y() + h * 0.3,
                     tip.x(), tip.y());
      tongue.cubicTo(tip.x() + w * 0.15, tip.y() + h * 0.35, f.x + w * 0.75, f.base - h * 0.4,
                     f.x + w / 2, f.base);
      tongue.closeSubpath();
      QLinearGradient g(0, f.base, 0, tip.y());
      if (layer == 0) {
        g.setColorAt(0, QColor(255, 214, 90, 255));
        g.setColorAt(0.35, QColor(255, 140, 24, 240));
        g.setColorAt(0.75, QColor(226, 66, 14, 170));
        g.setColorAt(1, QColor(190, 40, 10, 0));
      } else {
        g.setColorAt(0, QColor(255, 252, 220, 255));
        g.setColorAt(0.5, QColor(255, 230, 110, 230));
        g.setColorAt(1, QColor(255, 190, 60, 0));
      }
      p.setBrush(g);
      p.drawPath(tongue);
    }
  }
}

void PaintScorch(QPainter& p, std::initializer_list<QPointF> spots) {
  p.setPen(Qt::NoPen);
  for (const QPointF& c : spots) {
    QRadialGradient g(c, 4.5);
    g.setColorAt(0, QColor(20, 14, 10, 200));
    g.setColorAt(1, QColor(20, 14, 10, 0));
    p.setBrush(g);
    p.drawEllipse(c, 4.5, 3.0);
  }
}

QImage DrawFrame(int variant, bool hit) {
  return Supersample(kFrame, kFrame, kFineness, [&](QPainter& p) {
    // The fire and the scorch marks stay on the ship: nothing may reach below the waterline.
    p.setClipRect(QRectF(0, 0, kFrame, kWaterline));
    if (variant == 0) {
      PaintSubmarine(p);
      if (hit) {
        PaintScorch(p, {{12, 37}, {27, 30}, {38, 37}});
        PaintFire(p, {{26.5, 27, 20, 7, -3}, {13, 34, 14, 6.5, -2.2}, {39, 34, 15, 7, -2}}, 7);
      }
    } else {
      PaintWarship(p);
      if (hit) {
        PaintScorch(p, {{10, 35}, {22, 30}, {33, 34}, {43, 35}});
        PaintFire(p,
                  {{30, 21, 17, 7, -2.5},
                   {18, 26, 15, 6.5, -2.2},
                   {9, 32, 12, 6, -1.8},
                   {41, 33, 13, 6.5, -1.8}},
                  9);
      }
    }
    // The lowest rows of the hull sit in the water, which washes over them: they fade out
    // towards the waterline so the ship settles into whatever sea is behind it.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient wash(0, 37.5, 0, kWaterline);
    wash.setColorAt(0, QColor(0, 0, 0, 255));
    wash.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(QRectF(0, 37.5, kFrame, kWaterline - 37.5), wash);
  });
}

}  // namespace

ShipSheet DrawShipSheet() {
  ShipSheet sheet;
  sheet.colour = QImage(2 * kFrame, 2 * kFrame, QImage::Format_RGB888);
  sheet.mask = QImage(2 * kFrame, 2 * kFrame, QImage::Format_Indexed8);
  QVector<QRgb> grey(256);
  for (int i = 0; i < 256; ++i) grey[i] = qRgb(i, i, i);
  sheet.mask.setColorTable(grey);
  for (int variant = 0; variant < 2; ++variant) {
    for (int hit = 0; hit < 2; ++hit) {
      const QImage frame = DrawFrame(variant, hit == 1);
      for (int y = 0; y < kFrame; ++y) {
        for (int x = 0; x < kFrame; ++x) {
          const QRgb c = frame.pixel(x, y);
          const int a = qAlpha(c);
          const int sx = hit * kFrame + x, sy = variant * kFrame + y;
          // Colour is straight, not premultiplied: the blend scales it by the mask itself.
          sheet.colour.setPixel(sx, sy, a == 0 ? qRgb(255, 255, 255) : (c | 0xff000000u));
          sheet.mask.setPixel(sx, sy, uint(a));
        }
      }
    }
  }
  return sheet;
}

}  // namespace zelkor::gen
