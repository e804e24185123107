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

#include "assets/gen/Sink.h"

namespace zelkor::gen {
namespace {

constexpr int kCardWidth = 405;
constexpr int kCardHeight = 265;
constexpr int kHorizon = 36;
// Where the About window shows its flag animation, and the size of one frame.
constexpr QPoint kFlagAt(80, 190);
constexpr int kFlagWidth = 17;
constexpr int kFlagHeight = 11;
constexpr int kFlagFrames = 4;

// Deterministic pseudo-random numbers for the wave streaks, the same on every build.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  double Uniform() {  // [0, 1)
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
  }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  std::uint32_t state_;
};

// How much the sea may be ruffled at a point: the places where the windows put their labels
// are kept calm so the text reads well. 0 calm, 1 free.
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
void PaintSea(QPainter& p, const CalmAreas& calm, std::uint32_t seed) {
  QLinearGradient sky(0, 0, 0, kHorizon);
  sky.setColorAt(0.0, QColor(38, 50, 70));
  sky.setColorAt(0.7, QColor(92, 108, 128));
  sky.setColorAt(1.0, QColor(134, 148, 160));
  p.fillRect(QRectF(0, 0, kCardWidth, kHorizon), sky);

  QLinearGradient sea(0, kHorizon, 0, kCardHeight);
  sea.setColorAt(0.0, QColor(96, 116, 134));
  sea.setColorAt(0.25, QColor(78, 100, 122));
  sea.setColorAt(1.0, QColor(52, 76, 100));
  p.fillRect(QRectF(0, kHorizon, kCardWidth, kCardHeight - kHorizon), sea);

  // A soft glow on the water from the light above the horizon.
  QRadialGradient glow(QPointF(270, kHorizon), 200);
  glow.setColorAt(0.0, QColor(200, 210, 215, 70));
  glow.setColorAt(1.0, QColor(200, 210, 215, 0));
  p.fillRect(QRectF(0, kHorizon, kCardWidth, kCardHeight - kHorizon), glow);

  // Mist along the horizon line.
  p.fillRect(QRectF(0, kHorizon - 1, kCardWidth, 2), QColor(170, 180, 188, 120));

  p.setRenderHint(QPainter::Antialiasing);
  Random rnd(seed);
  for (int i = 0; i < 1500; ++i) {
    const double y = kHorizon + 2 + std::pow(rnd.Uniform(), 0.8) * (kCardHeight - kHorizon);
    const double depth = (y - kHorizon) / (kCardHeight - kHorizon);  // 0 far, 1 near
    const double x = rnd.Range(-20, kCardWidth + 20);
    const double len = (4 + 26 * depth) * rnd.Range(0.5, 1.5);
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

// A dark warship seen from the side, bow to the right: hull with a raked bow and a square
// stern at `stern` (the end of the deck), two turrets forward and one aft, a stepped
// superstructure, a funnel and two masts. `scale` 1 is 240 px long.
void PaintWarship(QPainter& p, QPointF stern, double scale) {
  p.save();
  p.translate(stern);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor hullColour(28, 33, 42);
  const QColor topColour(40, 46, 56);

  // Wake behind the stern and a thin line of foam along the waterline.
  QLinearGradient wake(-70, 0, 0, 0);
  wake.setColorAt(0.0, QColor(210, 222, 228, 0));
  wake.setColorAt(1.0, QColor(210, 222, 228, 120));
  p.setPen(Qt::NoPen);
  p.setBrush(wake);
  QPainterPath wakePath;
  wakePath.moveTo(0, 10);
  wakePath.cubicTo(-25, 9, -50, 13, -75, 16);
  wakePath.cubicTo(-50, 18, -25, 15, 0, 14);
  wakePath.closeSubpath();
  p.drawPath(wakePath);

  QPainterPath hull;
  hull.moveTo(0, 0);
  hull.lineTo(150, -1);
  hull.lineTo(200, -2.5);
  hull.lineTo(240, -6);  // raised bow
  hull.lineTo(232, 12);
  hull.lineTo(4, 12);
  hull.lineTo(1, 8);
  hull.closeSubpath();
  p.setBrush(hullColour);
  p.drawPath(hull);
  p.setBrush(QColor(210, 222, 228, 140));
  p.drawRect(QRectF(6, 11.3, 224, 1.3));

  p.setBrush(topColour);
  // Superstructure, stepping up to the bridge.
  p.drawRect(QRectF(88, -10, 70, 10));
  p.drawRect(QRectF(112, -20, 38, 10));
  p.drawRect(QRectF(124, -28, 20, 8));
  p.setBrush(QColor(120, 140, 150));
  for (int w = 0; w < 4; ++w) p.drawRect(QRectF(127 + 4 * w, -26, 2, 2));  // bridge windows
  p.setBrush(topColour);
  // Funnel, slightly raked.
  QPainterPath funnel;
  funnel.moveTo(96, -10);
  funnel.lineTo(99, -26);
  funnel.lineTo(111, -26);
  funnel.lineTo(110, -10);
  funnel.closeSubpath();
  p.drawPath(funnel);
  p.setBrush(QColor(18, 20, 24));
  p.drawRect(QRectF(99, -27, 12, 2.5));
  p.setBrush(topColour);
  // Turrets with their guns.
  auto turret = [&](double x, double y, double dir) {
    p.drawRoundedRect(QRectF(x - 8, y - 6, 16, 6), 2.5, 2.5);
    p.drawRect(QRectF(dir > 0 ? x + 6 : x - 22, y - 4.5, 16, 1.6));
  };
  turret(175, -1, 1);
  turret(195, -2.5, 1);
  turret(60, 0, -1);
  // Masts with yards.
  p.setPen(QPen(topColour, 1.5));
  p.drawLine(QPointF(134, -28), QPointF(134, -40));
  p.drawLine(QPointF(128, -35), QPointF(140, -35));
  p.drawLine(QPointF(74, 0), QPointF(74, -32));
  p.drawLine(QPointF(69, -28), QPointF(79, -28));
  p.setPen(QPen(topColour, 0.6));
  p.drawLine(QPointF(134, -40), QPointF(230, -4));  // stays
  p.drawLine(QPointF(74, -32), QPointF(8, 0));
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
    if (i == 0)
      star.moveTo(q);
    else
      star.lineTo(q);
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
  PaintSea(p, calm, 0xAB0u);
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
  PaintSea(p, calm, 0x4017u);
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
        if (hi <= lo) continue;
        const double w = hi - lo;
        r += w * std::min(255.0, stripes[s].red() * shade);
        g += w * std::min(255.0, stripes[s].green() * shade);
        b += w * std::min(255.0, stripes[s].blue() * shade);
        covered += w;
      }
      if (covered <= 0) continue;
      // Quantised coverage keeps the number of colours small enough for a palette.
      const double q = std::round(covered * 2) / 2;
      if (q <= 0) continue;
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
  for (int f = 0; f < kFlagFrames; ++f) p.drawImage(f * kFlagWidth, 0, FlagFrame(background, f));
  p.end();

  QVector<QRgb> palette;
  QHash<QRgb, int> index;
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) {
      const QRgb c = strip.pixel(x, y);
      if (!index.contains(c)) {
        index.insert(c, static_cast<int>(palette.size()));
        palette.append(c);
      }
    }
  if (palette.size() > 256) return strip.convertToFormat(QImage::Format_RGB888);
  QImage indexed(strip.size(), QImage::Format_Indexed8);
  indexed.setColorTable(palette);
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x)
      indexed.setPixel(x, y, static_cast<uint>(index.value(strip.pixel(x, y))));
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
