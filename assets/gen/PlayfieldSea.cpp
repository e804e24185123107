#include "assets/gen/PlayfieldSea.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "assets/gen/Paint.h"
#include "assets/gen/PlayfieldLayout.h"

namespace zelkor::gen {
namespace {

constexpr int kHorizon = 150;

QColor SkyAt(const Noise& streaks, const Noise& detail, int x, int y) {
  const double t = double(y - kTitleRows) / (kHorizon - kTitleRows);  // 0 at the top, 1 low
  // A cool overcast blue high up that pales into a warm haze over the horizon.
  QColor base = Mix(QColor(52, 84, 132), QColor(150, 176, 200), std::pow(t, 0.8));
  base = Mix(base, QColor(226, 214, 196), std::pow(t, 5.0) * 0.8);
  // Long thin streaks of cloud, drawn out sideways, thinner and denser towards the horizon.
  const double stretch = 140.0 - 60.0 * t;
  const double n = streaks.Fractal(x / stretch, y / (7.0 - 3.5 * t), 5);
  const double d = detail.Fractal(x / 40.0, y / 3.0, 3);
  double cloud = std::clamp((n - 0.48) * 3.2, 0.0, 1.0);
  cloud = cloud * cloud * (3 - 2 * cloud);
  const QColor lit = Mix(QColor(214, 222, 232), QColor(246, 236, 222), t);
  const QColor shade = Mix(QColor(92, 110, 140), QColor(170, 172, 180), t);
  QColor c = Mix(base, Mix(shade, lit, d), cloud * (0.75 + 0.25 * d));
  // A faint darker wisp under each streak gives the clouds some body.
  const double under =
      std::clamp((streaks.Fractal(x / stretch, (y - 3) / (7.0 - 3.5 * t), 5) - 0.5) * 2.0, 0.0,
                 1.0) *
      (1 - cloud);
  return Mix(c, shade, under * 0.25);
}

QColor SeaAt(const Noise& waves, const Noise& swell, int x, int y) {
  const double depth = y - kHorizon + 6.0;  // grows towards the viewer
  const double t = double(y - kHorizon) / (kSeaHeight - kHorizon);
  const double u = (x - 320.0) / depth * 9.0;  // ground coordinates under the pixel
  const double v = 2400.0 / depth;
  QColor base = Mix(QColor(104, 124, 140), QColor(52, 74, 96), std::pow(t, 0.6));
  // Choppy water: short crests drawn out sideways, lit on the side facing the sky.
  const double n = waves.Fractal(u / 5.0, v / 1.3, 5);
  const double n2 = waves.Fractal(u / 5.0, (v + 0.35) / 1.3, 5);
  const double slope = (n - n2) * 6.0;
  const double s = swell.Fractal(u / 30.0, v / 8.0, 3);
  QColor c = Mix(base, QColor(28, 44, 62),
                 std::clamp(0.35 - slope * 0.9 + (0.5 - s) * 0.5, 0.0, 1.0) * 0.7);
  c = Mix(c, QColor(176, 194, 206), std::clamp(slope * 1.2 - 0.15, 0.0, 1.0) * (0.8 - 0.4 * t));
  // Whitecaps on the highest crests.
  const double cap = std::clamp((n - 0.70) * 6.0, 0.0, 1.0) * std::clamp(slope * 3, 0.0, 1.0);
  c = Mix(c, QColor(222, 230, 234), cap * 0.85);
  // Haze where the sea meets the sky.
  return Mix(c, QColor(170, 186, 200), std::exp(-(y - kHorizon) / 7.0) * 0.8);
}

void PaintEllipses(QImage& sea) {
  QPainter p(&sea);
  p.setRenderHint(QPainter::Antialiasing);
  for (const ButtonPlace& b : kButtons) {
    const QRectF r(b.left + 1.5, b.top + 1.5, kButtonWidth - 3, kButtonHeight - 3);
    QRadialGradient fill(r.center(), r.width() / 2);
    fill.setColorAt(0, QColor(236, 244, 250, 120));
    fill.setColorAt(0.75, QColor(220, 234, 244, 96));
    fill.setColorAt(1, QColor(200, 220, 236, 70));
    p.setPen(QPen(QColor(246, 250, 255, 150), 1.2));
    p.setBrush(fill);
    p.drawEllipse(r);
  }
}

}  // namespace

SeaPicture DrawSea() {
  const OutlineInsets outline = WindowOutline();
  QImage sea(kSeaWidth, kSeaHeight, QImage::Format_RGB32);
  const Noise streaks(11), detail(12), waves(21), swell(22);
  for (int y = kTitleRows; y < kSeaHeight; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(sea.scanLine(y));
    for (int x = 0; x < kSeaWidth; ++x)
      line[x] = (y < kHorizon ? SkyAt(streaks, detail, x, y) : SeaAt(waves, swell, x, y)).rgb();
  }
  PaintEllipses(sea);

  // A dark bevel just inside the outline frames the shaped window against the desktop.
  for (int y = kTitleRows; y < kSeaHeight; ++y) {
    for (int x = 0; x < kSeaWidth; ++x) {
      int dist = 99;
      for (int dy = -2; dy <= 2; ++dy) {
        const int yy = y + dy;
        const int inset = yy >= kSeaHeight ? kSeaWidth : outline[std::clamp(yy, 0, kSeaHeight - 1)];
        for (int dx = -2; dx <= 2; ++dx) {
          const int xx = x + dx;
          if (yy >= kSeaHeight || xx < inset || xx >= kSeaWidth - inset)
            dist = std::min(dist, std::max(std::abs(dx), std::abs(dy)));
        }
      }
      if (dist <= 2)
        sea.setPixel(x, y,
                     Mix(QColor(sea.pixel(x, y)), QColor(16, 26, 40), dist == 1 ? 0.6 : 0.3).rgb());
    }
  }

  // Palette entries that must hold exact colours: the title stripes, the brackets, the key.
  enum : int { kEvenEntry = 251, kOddEntry = 252, kBracketEntry = 253, kKeyEntry = 254 };
  QVector<int> exact(kSeaWidth * kSeaHeight, -1);
  for (int y = 0; y < kSeaHeight; ++y) {
    for (int x = 0; x < kSeaWidth; ++x) {
      if (y < kTitleRows) exact[y * kSeaWidth + x] = y % 2 ? kOddEntry : kEvenEntry;
      if (x < outline[y] || x >= kSeaWidth - outline[y]) exact[y * kSeaWidth + x] = kKeyEntry;
    }
  }
  for (const CellPlace& c : kCells) {
    const int r = c.left + kCellSize - 1, b = c.top + kCellSize - 1;
    for (int i = 0; i < 5; ++i) {
      for (const auto& [x, y] : {std::pair{c.left + i, c.top},
                                 {c.left, c.top + i},
                                 {r - i, c.top},
                                 {r, c.top + i},
                                 {c.left + i, b},
                                 {c.left, b - i},
                                 {r - i, b},
                                 {r, b - i}}) {
        exact[y * kSeaWidth + x] = kBracketEntry;
      }
    }
  }
  SeaPicture out;
  out.rgb = sea;
  out.indexed = QuantizeIndexed(sea,
                                {{kEvenEntry, kTitleEven},
                                 {kOddEntry, kTitleOdd},
                                 {kBracketEntry, kBracketColour},
                                 {kKeyEntry, kKeyColour}},
                                exact);
  out.region = RegionData(outline);
  return out;
}

}  // namespace zelkor::gen
