// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/Scenes.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "assets/gen/Paint.h"
#include "assets/gen/Sink.h"

namespace zelkor::gen {
namespace {

constexpr int kCardWidth = 405;
constexpr int kCardHeight = 265;
// Where the About window shows its flag animation, and the size of one frame.
constexpr QPoint kFlagAt(80, 190);
constexpr int kFlagWidth = 17;
constexpr int kFlagHeight = 11;
constexpr int kFlagFrames = 4;

// How much the sea may be ruffled at a point: the places where the windows put their labels
// are kept calm so the text reads well: from 0.25 inside them to 1 a little way off.
using CalmAreas = std::vector<QRectF>;
double Ruffle(const CalmAreas& calm, QPointF p) {
  double r = 1.0;
  for (const QRectF& a : calm) {
    const double dx = std::max({a.left() - p.x(), 0.0, p.x() - a.right()});
    const double dy = std::max({a.top() - p.y(), 0.0, p.y() - a.bottom()});
    const double d = std::hypot(dx, dy);
    r = std::min(r, 0.25 + 0.75 * std::clamp(d / 14.0, 0.0, 1.0));
  }
  return r;
}

// A grey-blue sea under a misty dusk sky, brighter towards the viewer, with streaks of wave
// crests and troughs that grow with the distance from the horizon.
void PaintSea(QPainter& p, int horizon, const CalmAreas& calm, std::uint32_t seed) {
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.0, QColor(38, 50, 70));
  sky.setColorAt(0.7, QColor(92, 108, 128));
  sky.setColorAt(1.0, QColor(134, 148, 160));
  p.fillRect(QRectF(0, 0, kCardWidth, horizon), sky);

  QLinearGradient sea(0, horizon, 0, kCardHeight);
  sea.setColorAt(0.0, QColor(96, 116, 134));
  sea.setColorAt(0.25, QColor(78, 100, 122));
  sea.setColorAt(1.0, QColor(52, 76, 100));
  p.fillRect(QRectF(0, horizon, kCardWidth, kCardHeight - horizon), sea);

  // A soft glow on the water from the light above the horizon.
  QRadialGradient glow(QPointF(270, horizon), 200);
  glow.setColorAt(0.0, QColor(200, 210, 215, 70));
  glow.setColorAt(1.0, QColor(200, 210, 215, 0));
  p.fillRect(QRectF(0, horizon, kCardWidth, kCardHeight - horizon), glow);

  // Long thin clouds, lit from below by the light over the horizon.
  {
    Rng clouds(seed ^ 0x51u);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setClipRect(QRectF(0, 0, kCardWidth, horizon - 2));
    for (int i = 0; i < 26; ++i) {
      const double y = clouds.Uniform(2, horizon - 4);
      const double x = clouds.Uniform(-60, kCardWidth);
      const double w = clouds.Uniform(40, 140);
      const double h = clouds.Uniform(1.5, 4.0);
      const double nearHorizon = y / horizon;
      QRadialGradient puff(QPointF(x + w / 2, y), w / 2);
      puff.setColorAt(0.0, QColor(170, 176, 186, static_cast<int>(20 + 40 * nearHorizon)));
      puff.setColorAt(1.0, QColor(170, 176, 186, 0));
      p.setBrush(puff);
      p.drawEllipse(QRectF(x, y - h / 2, w, h));
    }
    p.restore();
  }

  // Mist along the horizon line.
  p.fillRect(QRectF(0, horizon - 1, kCardWidth, 2), QColor(170, 180, 188, 120));

  p.setRenderHint(QPainter::Antialiasing);
  Rng rnd(seed);
  for (int i = 0; i < 1500; ++i) {
    const double y = horizon + 2 + std::pow(rnd.Uniform(), 0.8) * (kCardHeight - horizon);
    const double depth = (y - horizon) / (kCardHeight - horizon);  // 0 far, 1 near
    const double x = rnd.Uniform(-20, kCardWidth + 20);
    const double len = (4 + 26 * depth) * rnd.Uniform(0.5, 1.5);
    const double rough = Ruffle(calm, QPointF(x, y));
    const bool crest = rnd.Uniform() < 0.45;
    const int alpha = static_cast<int>((crest ? 60 : 50) * rough * (0.5 + 0.5 * depth));
    const QColor c = crest ? QColor(190, 205, 215, alpha) : QColor(24, 40, 60, alpha);
    QPainterPath streak;
    const double bow = (1.0 + 2.5 * depth) * (crest ? -1 : 1);
    streak.moveTo(x, y);
    streak.quadTo(x + len / 2, y + bow, x + len, y);
    p.setPen(QPen(c, 0.6 + 1.2 * depth, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(streak);
  }
}

// The outline of a warship seen from the side, bow to the right, in its own units: the stern
// at the origin at deck height, the waterline at y = 12, 250 units long. A square stern, a
// sheer rising to a raked bow, two turrets forward and one aft, a stepped superstructure with
// the bridge and a tripod mast, two raked funnels and a mainmast.
QPainterPath WarshipOutline() {
  QPainterPath ship;
  ship.setFillRule(Qt::WindingFill);
  QPainterPath hull;
  hull.moveTo(0, 0);
  hull.lineTo(60, 0);
  hull.lineTo(62, -3);  // forecastle break
  hull.cubicTo(160, -3.5, 210, -4, 250, -9);
  hull.lineTo(238, 12);
  hull.lineTo(6, 12);
  hull.cubicTo(3, 10, 1, 6, 0, 0);
  hull.closeSubpath();
  ship.addPath(hull);

  auto block = [&](double x, double y, double w, double h) { ship.addRect(QRectF(x, y, w, h)); };
  auto turret = [&](double x, double deck, double dir, double size) {
    ship.addRoundedRect(QRectF(x - 8 * size, deck - 6 * size, 16 * size, 6.5 * size), 2.5, 2.5);
    const double muzzle = dir > 0 ? x + 6 * size : x - 6 * size - 17 * size;
    ship.addRect(QRectF(muzzle, deck - 4.6 * size, 17 * size, 1.4 * size));
    ship.addRect(QRectF(muzzle, deck - 2.6 * size, 17 * size, 1.4 * size));
  };
  turret(42, 0, -1, 1.0);      // aft
  turret(188, -3.6, 1, 1.0);   // forward, lower
  turret(166, -9.0, 1, 0.95);  // forward, superfiring
  block(156, -9, 20, 6);       // barbette of the superfiring turret
  // Superstructure stepping up to the bridge.
  block(70, -8, 92, 5.5);
  block(96, -15, 64, 7.5);
  block(128, -23, 30, 8.5);
  block(134, -29, 20, 6.5);  // bridge
  block(140, -33, 9, 4.5);   // director
  // Funnels, raked aft, with caps.
  for (double x : {100.0, 116.0}) {
    QPainterPath funnel;
    funnel.moveTo(x, -14);
    funnel.lineTo(x + 2.5, -30);
    funnel.lineTo(x + 12, -30);
    funnel.lineTo(x + 11, -14);
    funnel.closeSubpath();
    ship.addPath(funnel);
    block(x + 2, -31.5, 10.5, 1.8);
  }
  // Secondary guns and boats along the superstructure.
  block(82, -10.5, 8, 2.5);
  ship.addRect(QRectF(88, -9.8, 8, 0.9));
  block(72, -11, 6, 3);
  // Tripod foremast over the bridge and a light mainmast aft.
  QPainterPath mast;
  mast.moveTo(143, -33);
  mast.lineTo(145, -44);
  mast.lineTo(147, -33);
  mast.closeSubpath();
  ship.addPath(mast);
  block(144.3, -47, 1.4, 4);
  block(138, -41, 14, 1.2);  // yard
  block(84.4, -34, 1.3, 34);
  block(79, -27, 12, 1.1);
  return ship.simplified();
}

// A dark warship across the water, stern at `stern` (the aft end of the deck): its blurred
// reflection, the wake behind it, a thin rim of light along its upper edges from the sky, the
// silhouette itself, and a row of portholes and a boot-topping line along the hull.
void PaintWarship(QPainter& p, QPointF stern, double scale) {
  p.save();
  p.translate(stern);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QPainterPath ship = WarshipOutline();

  // Reflection: the silhouette mirrored at the waterline, broken into wavy strips.
  for (int strip = 0; strip < 14; ++strip) {
    const double y0 = 12 + strip * 1.5;
    p.save();
    p.setClipRect(QRectF(-10, y0, 280, 1.5));
    p.translate(std::sin(strip * 1.7) * 1.6, 24);
    p.scale(1, -1);
    p.setBrush(QColor(20, 28, 40, std::max(0, 90 - strip * 6)));
    p.drawPath(ship);
    p.restore();
  }

  // Wake behind the stern.
  QLinearGradient wake(-80, 0, 4, 0);
  wake.setColorAt(0.0, QColor(210, 222, 228, 0));
  wake.setColorAt(1.0, QColor(210, 222, 228, 140));
  p.setBrush(wake);
  QPainterPath wakePath;
  wakePath.moveTo(4, 10);
  wakePath.cubicTo(-25, 9.5, -55, 13, -80, 17);
  wakePath.cubicTo(-55, 19, -25, 15.5, 4, 14);
  wakePath.closeSubpath();
  p.drawPath(wakePath);

  // Rim of light from the sky behind, showing along the upper edges.
  p.setBrush(QColor(150, 165, 180, 150));
  p.drawPath(ship.translated(0, -0.8));

  QLinearGradient body(0, -47, 0, 12);
  body.setColorAt(0.0, QColor(44, 50, 60));
  body.setColorAt(0.8, QColor(30, 35, 44));
  body.setColorAt(1.0, QColor(22, 26, 34));
  p.setBrush(body);
  p.drawPath(ship);

  // Details in a slightly lighter grey.
  p.setBrush(QColor(64, 72, 84));
  for (int i = 0; i < 16; ++i) {
    p.drawEllipse(QPointF(74 + i * 9.5, 3.2), 0.7, 0.7);
  }
  p.setBrush(QColor(140, 160, 172));
  for (int w = 0; w < 5; ++w) {
    p.drawRect(QRectF(136 + 3.4 * w, -27.2, 2, 1.6));  // bridge
  }
  p.setBrush(QColor(80, 34, 34));
  p.drawRect(QRectF(6, 10.2, 232, 1.3));  // boot-topping
  p.setBrush(QColor(214, 226, 232, 160));
  p.drawRect(QRectF(6, 11.6, 232, 1.0));  // foam at the waterline
  // Stays from the masts to the bow and stern.
  p.setPen(QPen(QColor(40, 46, 56), 0.6));
  p.drawLine(QPointF(145, -45), QPointF(248, -8));
  p.drawLine(QPointF(85, -33), QPointF(6, 0));
  p.restore();
}

// The ensign staff at the stern; drawn into the background so the flag frames that are laid
// over it keep it around the cloth.
void PaintEnsignStaff(QPainter& p, QPointF foot, double height) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(22, 24, 30), 1));
  p.drawLine(QPointF(foot.x(), foot.y()), QPointF(foot.x(), foot.y() - height));
  p.setPen(QColor(214, 180, 90));  // gilded truck
  p.drawPoint(QPointF(foot.x(), foot.y() - height - 1));
  p.restore();
}

// The maker's emblem: a gold-rimmed roundel with a sailing star over two waves.
void PaintEmblem(QPainter& p, QPointF centre, double r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient gold(centre - QPointF(r / 3, r / 3), r * 1.6);
  gold.setColorAt(0.0, QColor(250, 232, 160));
  gold.setColorAt(1.0, QColor(150, 112, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(gold);
  p.drawEllipse(centre, r, r);
  QRadialGradient field(centre, r);
  field.setColorAt(0.0, QColor(30, 60, 110));
  field.setColorAt(1.0, QColor(12, 26, 60));
  p.setBrush(field);
  p.drawEllipse(centre, r * 0.84, r * 0.84);
  // Star.
  QPainterPath star;
  for (int i = 0; i < 8; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 4;
    const double len = (i % 2 ? 0.22 : 0.55) * r;
    const QPointF q = centre + QPointF(std::cos(a) * len, std::sin(a) * len - r * 0.12);
    if (i == 0) {
      star.moveTo(q);
    } else {
      star.lineTo(q);
    }
  }
  star.closeSubpath();
  p.setBrush(gold);
  p.drawPath(star);
  // Two waves.
  p.setPen(QPen(QColor(240, 220, 150), r * 0.09, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  for (int w = 0; w < 2; ++w) {
    const double y = centre.y() + r * (0.42 + 0.2 * w);
    const double half = r * (0.55 - 0.15 * w);
    QPainterPath wave;
    wave.moveTo(centre.x() - half, y);
    wave.cubicTo(centre.x() - half / 2, y - r * 0.12, centre.x() - half / 4, y + r * 0.12,
                 centre.x(), y);
    wave.cubicTo(centre.x() + half / 4, y - r * 0.12, centre.x() + half / 2, y + r * 0.12,
                 centre.x() + half, y);
    p.drawPath(wave);
  }
  p.restore();
}

// Text with a soft dark shadow and a thin outline, filled with a vertical gradient.
void PaintLettering(QPainter& p, const QString& text, const QFont& font, QPointF baseline,
                    const QColor& top, const QColor& bottom, const QColor& outline) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addText(baseline, font, text);
  const QRectF box = path.boundingRect();
  p.setPen(Qt::NoPen);
  for (int s = 3; s >= 1; --s) {
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawPath(path.translated(s * 0.7, s * 0.9));
  }
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0.0, top);
  fill.setColorAt(1.0, bottom);
  p.setPen(QPen(outline, 1.0));
  p.setBrush(fill);
  p.drawPath(path);
  p.restore();
}

// Draws the text so that its ink fills `box` in width, centred in it vertically.
void FitLettering(QPainter& p, const QString& text, QFont font, const QRectF& box,
                  const QColor& top, const QColor& bottom, const QColor& outline) {
  QPainterPath probe;
  probe.addText(0, 0, font, text);
  const QRectF ink = probe.boundingRect();
  font.setPointSizeF(font.pointSizeF() * box.width() / ink.width());
  QPainterPath sized;
  sized.addText(0, 0, font, text);
  const QRectF fitted = sized.boundingRect();
  const QPointF baseline(box.left() - fitted.left(), box.center().y() - fitted.center().y());
  PaintLettering(p, text, font, baseline, top, bottom, outline);
}

QImage NewCard() {
  QImage card(kCardWidth, kCardHeight, QImage::Format_RGB32);
  card.fill(Qt::black);
  return card;
}

QImage AboutCard() {
  QImage card = NewCard();
  QPainter p(&card);
  // Product name, version and "Freeware" at the right; the links in the middle; the rights
  // notice along the bottom.
  const CalmAreas calm = {QRectF(205, 42, 180, 66), QRectF(120, 116, 170, 40),
                          QRectF(6, 236, 393, 26)};
  PaintSea(p, 40, calm, 0xAB0u);
  PaintWarship(p, QPointF(88, 200), 1.0);
  PaintEnsignStaff(p, QPointF(90, 200), 12);
  PaintEmblem(p, QPointF(24, 22), 18);
  QFont script("Kaushan Script");
  script.setPointSizeF(20);
  FitLettering(p, "Marvolden Group", script, QRectF(54, 5, 220, 30), QColor(255, 240, 190),
               QColor(214, 176, 92), QColor(90, 64, 20, 200));
  return card;
}

QImage HowToPlayCard() {
  QImage card = NewCard();
  QPainter p(&card);
  const QRectF closeButton(300, 207, 74, 50);
  const CalmAreas calm = {QRectF(24, 56, 353, 137), closeButton};
  PaintSea(p, 50, calm, 0x4017u);
  PaintWarship(p, QPointF(26, 238), 0.95);

  // The pale ellipse under the close button, with a thin white rim.
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient face(closeButton.center() - QPointF(8, 8), closeButton.width() * 0.6);
  face.setColorAt(0.0, QColor(240, 246, 250, 150));
  face.setColorAt(1.0, QColor(190, 206, 218, 95));
  p.setBrush(face);
  p.setPen(QPen(QColor(255, 255, 255, 230), 1.2));
  p.drawEllipse(closeButton.adjusted(1, 1, -1, -1));

  QFont rounded("Comfortaa");
  rounded.setBold(true);
  rounded.setPointSizeF(20);
  FitLettering(p, "How to play...", rounded, QRectF(115, 12, 180, 30), QColor(255, 250, 200),
               QColor(236, 222, 140), QColor(80, 70, 20, 200));
  return card;
}

// Encodes the card as the windows store it, a progressive JPEG, and gives back what a reader
// decodes from those bytes: the flag frames are matched against that, not against the
// pixels before compression.
QByteArray EncodeJpeg(const QImage& card) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "JPEG");
  writer.setQuality(92);
  writer.setProgressiveScanWrite(true);
  writer.write(card);
  return bytes;
}

// A white, blue and red tricolour waving in the wind, flying to the left of its staff (the
// ship steams to the right), drawn over the background at the flag's place. The wave travels
// one quarter of its length per frame, so the four frames loop; the cloth's upper and lower
// edges are blended with the background by how much of each pixel they cover.
QImage FlagFrame(const QImage& background, int frame) {
  QImage out = background.copy(QRect(kFlagAt, QSize(kFlagWidth, kFlagHeight)))
                   .convertToFormat(QImage::Format_RGB32);
  const QColor stripes[3] = {QColor(246, 246, 246), QColor(30, 72, 204), QColor(214, 32, 38)};
  constexpr int kStaff = 10;       // column of the staff inside the frame
  constexpr int kCloth = 9;        // length of the cloth
  constexpr double kStripe = 2.0;  // height of one stripe
  constexpr double kTop = 1.6;     // upper edge of the cloth at the staff
  for (int i = 1; i <= kCloth; ++i) {
    const int x = kStaff - i;
    const double phase = 2 * std::numbers::pi * (i / 10.0 - frame / 4.0);
    // The hoist is held by the staff; the free end flutters most.
    const double lift = std::sin(phase) * 0.9 * i / kCloth;
    const double top = kTop + lift;
    // Light falls on the crests, the troughs are in shadow.
    const double shade = 1.0 + 0.12 * std::round(std::cos(phase));
    for (int y = 0; y < kFlagHeight; ++y) {
      const QColor under = out.pixelColor(x, y);
      double r = 0, g = 0, b = 0, covered = 0;
      for (int s = 0; s < 3; ++s) {
        const double lo = std::max<double>(y, top + s * kStripe);
        const double hi = std::min<double>(y + 1, top + (s + 1) * kStripe);
        if (hi <= lo) {
          continue;
        }
        const double w = hi - lo;
        r += w * std::min(255.0, stripes[s].red() * shade);
        g += w * std::min(255.0, stripes[s].green() * shade);
        b += w * std::min(255.0, stripes[s].blue() * shade);
        covered += w;
      }
      if (covered <= 0) {
        continue;
      }
      // Quantised coverage keeps the number of colours small enough for a palette.
      const double q = std::round(covered * 2) / 2;
      if (q <= 0) {
        continue;
      }
      auto mix = [&](double cloth, int bg) {
        return static_cast<int>(std::lround(cloth / covered * q + bg * (1 - q)));
      };
      out.setPixelColor(x, y,
                        QColor(mix(r, under.red()), mix(g, under.green()), mix(b, under.blue())));
    }
  }
  return out;
}

// The four frames side by side, stored with a palette when the colours fit in one, so the
// strip keeps the background's pixels exactly.
QImage FlagStrip(const QImage& background) {
  QImage strip(kFlagWidth * kFlagFrames, kFlagHeight, QImage::Format_RGB32);
  QPainter p(&strip);
  for (int f = 0; f < kFlagFrames; ++f) {
    p.drawImage(f * kFlagWidth, 0, FlagFrame(background, f));
  }
  p.end();

  QVector<QRgb> palette;
  QHash<QRgb, int> index;
  for (int y = 0; y < strip.height(); ++y) {
    for (int x = 0; x < strip.width(); ++x) {
      const QRgb c = strip.pixel(x, y);
      if (!index.contains(c)) {
        index.insert(c, static_cast<int>(palette.size()));
        palette.append(c);
      }
    }
  }
  if (palette.size() > 256) {
    return strip.convertToFormat(QImage::Format_RGB888);
  }
  QImage indexed(strip.size(), QImage::Format_Indexed8);
  indexed.setColorTable(palette);
  for (int y = 0; y < strip.height(); ++y) {
    for (int x = 0; x < strip.width(); ++x) {
      indexed.setPixel(x, y, static_cast<uint>(index.value(strip.pixel(x, y))));
    }
  }
  return indexed;
}

}  // namespace

void GenerateScenes(Sink& sink) {
  const QByteArray about = EncodeJpeg(AboutCard());
  sink.Add("LAYOUT", "TFRMABOUT.imgAbout", about);
  sink.Add("LAYOUT", "TFRMHOWTOPLAY.Image1", EncodeJpeg(HowToPlayCard()));
  sink.AddImage("BITMAP", "1049", FlagStrip(QImage::fromData(about, "JPEG")));
}

}  // namespace zelkor::gen
