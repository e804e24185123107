// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/PlayfieldSea.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "assets/gen/Paint.h"
#include "assets/gen/PlayfieldLayout.h"

namespace zelkor::gen {
namespace {

constexpr int kHorizon = 150;

QColor SkyAt(const Noise& streaks, const Noise& detail, int x, int y) {
  const double t = double(y - kTitleRows) / (kHorizon - kTitleRows);  // 0 at the top, 1 low
  // A cool steel blue high up that pales into a warm haze over the horizon.
  QColor base = Mix(QColor(44, 72, 118), QColor(138, 164, 190), std::pow(t, 0.9));
  base = Mix(base, QColor(222, 210, 190), std::pow(t, 4.0) * 0.75);
  // Long thin streaks of cloud drawn out sideways, flatter and denser towards the horizon,
  // as cloud layers look in perspective.
  const double flat = 1.0 / (0.25 + 0.75 * t * t + 0.1);
  const double n = streaks.Fractal(x / 190.0 + y * 0.004, y * flat / 9.0, 6);
  const double d = detail.Fractal(x / 28.0, y * flat / 2.5, 4);
  double cloud = std::clamp((n - 0.46) * 3.6, 0.0, 1.0);
  cloud = cloud * cloud * (3 - 2 * cloud);
  // Lit from above: bright tops, greyer bellies.
  const double lower = streaks.Fractal(x / 190.0 + y * 0.004, (y - 2.5) * flat / 9.0, 6);
  const double belly = std::clamp((lower - n) * 12.0, 0.0, 1.0);
  const QColor lit = Mix(QColor(226, 232, 240), QColor(250, 238, 220), t);
  const QColor grey = Mix(QColor(108, 122, 148), QColor(176, 172, 172), t);
  const QColor cloudColour = Mix(Mix(lit, grey, belly * 0.8), grey, (1 - d) * 0.35);
  return Mix(base, cloudColour, cloud * (0.55 + 0.45 * d));
}

QColor SeaAt(const Noise& waves, const Noise& swell, int x, int y) {
  // Ground coordinates under the pixel: distance z grows towards the horizon, and the pixel
  // covers ever more water there, so finer octaves drop out instead of flickering.
  const double rows = y - kHorizon + 3.0;
  const double z = 900.0 / rows;
  const double across = (x - 320.0) * z / 300.0;
  const double footprint = 900.0 / (rows * rows);
  const int octaves = std::clamp(int(std::log2(0.9 / footprint)) + 3, 1, 6);
  auto height = [&](double zz) {
    // Ridged noise: sharp crests between rounded troughs, as wind-driven chop has.
    const double chop = 1.0 - std::abs(2.0 * waves.Fractal(across / 0.9, zz / 0.4, octaves) - 1.0);
    const double roll = swell.Fractal(across / 8.0 + zz * 0.05, zz / 1.8, 3);
    return chop * chop * 0.8 + roll * 0.7;
  };
  const double step = std::max(2 * footprint, 0.03);
  const double h = height(z), h2 = height(z + step);
  // Faces tilted towards the viewer mirror the pale sky; the backs of waves are dark.
  const double tilt = std::clamp((h - h2) / step * 0.2, -1.0, 1.0);
  const double t = double(y - kHorizon) / (kSeaHeight - kHorizon);
  const QColor deep = Mix(QColor(78, 98, 118), QColor(34, 54, 76), std::pow(t, 0.7));
  const QColor sky = Mix(QColor(168, 182, 196), QColor(132, 152, 172), t);
  QColor c = tilt > 0 ? Mix(deep, sky, std::pow(tilt, 0.8) * 0.75)
                      : Mix(deep, QColor(18, 30, 46), -tilt * 0.7);
  // Foam on the sharpest crests.
  const double cap =
      std::clamp((tilt - 0.8) * 4.0, 0.0, 1.0) * std::clamp((h - 0.8) * 5.0, 0.0, 1.0);
  c = Mix(c, QColor(220, 228, 234), cap * 0.6);
  // Haze where the sea meets the sky.
  return Mix(c, QColor(176, 188, 200), std::exp(-(y - kHorizon) / 9.0) * 0.85);
}

// A far-off coast on the left of the horizon, pale with distance, gives the sea its scale.
void PaintCoast(QImage& sea, const Noise& hills) {
  for (int x = 0; x < 260; ++x) {
    const double fade = std::clamp((260 - x) / 90.0, 0.0, 1.0);
    const double height = (2.0 + 13.0 * std::pow(hills.Fractal(x / 38.0, 0.5, 4), 1.6)) * fade;
    for (int y = kHorizon - 16; y < kHorizon; ++y) {
      const double cover = std::clamp(height - (kHorizon - 1 - y), 0.0, 1.0);
      if (cover <= 0) continue;
      const QColor land = Mix(QColor(112, 130, 148), QColor(146, 160, 176), (kHorizon - y) / 14.0);
      sea.setPixel(x, y, Mix(QColor(sea.pixel(x, y)), land, cover * 0.85).rgb());
    }
  }
}

void PaintEllipses(QImage& sea) {
  QPainter p(&sea);
  p.setRenderHint(QPainter::Antialiasing);
  for (const ButtonPlace& b : kButtons) {
    const QRectF r(b.Left + 1.5, b.Top + 1.5, kButtonWidth - 3, kButtonHeight - 3);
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
  PaintCoast(sea, Noise(31));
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
  QVector<int> exact(qsizetype{kSeaWidth} * kSeaHeight, -1);
  for (int y = 0; y < kSeaHeight; ++y) {
    for (int x = 0; x < kSeaWidth; ++x) {
      if (y < kTitleRows) exact[y * kSeaWidth + x] = y % 2 ? kOddEntry : kEvenEntry;
      if (x < outline[y] || x >= kSeaWidth - outline[y]) exact[y * kSeaWidth + x] = kKeyEntry;
    }
  }
  for (const CellPlace& c : kCellPlaces) {
    const int r = c.Left + kCellSize - 1, b = c.Top + kCellSize - 1;
    for (int i = 0; i < 5; ++i) {
      for (const auto& [x, y] : {std::pair{c.Left + i, c.Top},
                                 {c.Left, c.Top + i},
                                 {r - i, c.Top},
                                 {r, c.Top + i},
                                 {c.Left + i, b},
                                 {c.Left, b - i},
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
