// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/Paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zelkor::gen {

// Hashes a grid point and the seed to a value from 0 to 1, both included. No state changes, so the
// same point always gives the same value. The arithmetic is unsigned, so overflow and negative
// coordinates wrap in a defined way.
double Noise::Lattice(int x, int y) const {
  std::uint32_t h = seed_ ^ (std::uint32_t(x) * 374761393u) ^ (std::uint32_t(y) * 668265263u);
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0xffffff);
}

// Blends the values of the four grid points around (x, y), so the result also stays within 0 to 1.
double Noise::At(double x, double y) const {
  // Rounding down, not towards zero, keeps cells even across the origin: -0.25 lies in cell -1 at
  // 0.75.
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  double tx = x - fx, ty = y - fy;
  // The curve is flat at both ends, which hides creases along cell borders; 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = Lattice(ix, iy), b = Lattice(ix + 1, iy);
  const double c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Adds layers of At, each with twice the detail and half the weight of the one before. Dividing by
// the total weight, 1.75 for three octaves, keeps the range of a single layer. octaves must be at
// least 1.
double Noise::Fractal(double x, double y, int octaves) const {
  double sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * At(x, y);
    total += weight;
    // The offsets keep the layers' grid points from coinciding at the origin.
    x = x * 2 + 17.3;
    y = y * 2 + 5.1;
    weight *= 0.5;
  }
  return sum / total;
}

// Paints at factor times the size and averages each factor by factor block into one pixel. The
// callback draws in output coordinates, since the painter is already scaled.
QImage Supersample(int width, int height, int factor, const std::function<void(QPainter&)>& draw) {
  QImage big(width * factor, height * factor, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::transparent);
  {
    // The inner block ends the painter before its pixels are read.
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(factor, factor);
    draw(p);
  }
  QImage out(width, height, QImage::Format_ARGB32);
  const int n = factor * factor;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The sums are of premultiplied values, so clear samples add no colour and can't darken an
      // edge.
      int a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < factor; ++sy) {
        const QRgb* row = reinterpret_cast<const QRgb*>(big.constScanLine(y * factor + sy));
        for (int sx = 0; sx < factor; ++sx) {
          const QRgb c = row[x * factor + sx];
          a += qAlpha(c);
          r += qRed(c);
          g += qGreen(c);
          b += qBlue(c);
        }
      }
      // An average alpha that rounds to 0 is stored as fully clear; testing a also rules out a
      // division by zero below.
      const int alpha = (a + n / 2) / n;
      if (a == 0 || alpha == 0) {
        out.setPixel(x, y, qRgba(0, 0, 0, 0));
        continue;
      }
      // Un-premultiply from the sums, which keeps full precision at the soft edges.
      auto straight = [a](int c) { return std::clamp((c * 255 + a / 2) / a, 0, 255); };
      // With factor 2, one opaque red sample and three clear ones give a = 255 and r = 255: alpha
      // 64, and red still 255.
      out.setPixel(x, y, qRgba(straight(r), straight(g), straight(b), alpha));
    }
  }
  return out;
}

// The size is in pixels, so text comes out the same at any screen resolution. It is held to at
// least 1 because Qt refuses a size of 0 or less.
QFont PixelFont(const QString& family, double pixels, int weight) {
  QFont font(family);
  font.setPixelSize(std::max(1, int(std::lround(pixels))));
  font.setWeight(QFont::Weight(weight));
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

void FillStripes(QImage& image, QColor even, QColor odd) {
  QPainter p(&image);
  for (int y = 0; y < image.height(); ++y) p.fillRect(0, y, image.width(), 1, y % 2 ? odd : even);
}

// t = 0 gives a and t = 1 gives b; values beyond are clamped per channel. The result is opaque,
// whatever alpha the inputs had.
QColor Mix(QColor a, QColor b, double t) {
  auto m = [t](double x, double y) {
    return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255);
  };
  return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// Turns soft alpha into a picture with one see-through colour: each pixel becomes either the key
// or an opaque mix with the backdrop.
QImage FlattenOnKey(const QImage& argb, QColor backdrop, QColor key) {
  QImage out(argb.size(), QImage::Format_RGB32);
  const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = src.pixel(x, y);
      // Faint fringes would only show as a ring of backdrop colour; drop them with the key.
      if (qAlpha(c) < 48) {
        out.setPixel(x, y, key.rgb());
        continue;
      }
      const double t = qAlpha(c) / 255.0;
      QColor mixed = Mix(backdrop, QColor(qRed(c), qGreen(c), qBlue(c)), t);
      if (mixed.rgb() == key.rgb())
        mixed = QColor(std::max(0, key.red() - 1), key.green(), key.blue());
      out.setPixel(x, y, mixed.rgb());
    }
  }
  return out;
}

namespace {

// A range within MedianCut's pixel vector, not a copy. Splitting reorders the vector in place, so
// it must not be resized while boxes exist.
struct Box {
  std::vector<std::array<int, 3>>::iterator begin, end;
  // Returns the channel with the widest spread, the lower number on a tie, and puts the spread in
  // range. An empty box yields a negative range and so is never split.
  int Channel(int& range) const {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (auto it = begin; it != end; ++it) {
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], (*it)[c]);
        hi[c] = std::max(hi[c], (*it)[c]);
      }
    }
    int best = 0;
    for (int c = 1; c < 3; ++c)
      if (hi[c] - lo[c] > hi[best] - lo[best]) best = c;
    range = hi[best] - lo[best];
    return best;
  }
};

// Median cut: split the box with the widest spread, weighted by its size, until there are
// `count` boxes; each box's mean becomes one palette colour.
std::vector<QRgb> MedianCut(std::vector<std::array<int, 3>> pixels, int count) {
  std::vector<Box> boxes{{pixels.begin(), pixels.end()}};
  while (int(boxes.size()) < count) {
    int pick = -1;
    double score = 0;
    for (int i = 0; i < int(boxes.size()); ++i) {
      int range = 0;
      boxes[i].Channel(range);
      // The root lets many pixels count without drowning out spread: a range of 40 over 100 pixels
      // scores 400, a range of 100 over 9 scores 300.
      const double s = double(range) * std::sqrt(double(boxes[i].end - boxes[i].begin));
      if (range > 0 && s > score) {
        score = s;
        pick = i;
      }
    }
    // Every box now holds a single colour, so the palette may come out smaller than count.
    if (pick < 0) break;
    int range = 0;
    const int c = boxes[pick].Channel(range);
    auto mid = boxes[pick].begin + (boxes[pick].end - boxes[pick].begin) / 2;
    // Only the middle element needs its sorted place, with smaller values before it and larger
    // after, so a full sort isn't needed. A range above 0 means at least two pixels, so neither
    // half is empty.
    std::nth_element(boxes[pick].begin, mid, boxes[pick].end,
                     [c](const auto& a, const auto& b) { return a[c] < b[c]; });
    // Built before the lower half's end moves, as it needs the old end.
    const Box upper{mid, boxes[pick].end};
    boxes[pick].end = mid;
    boxes.push_back(upper);
  }
  std::vector<QRgb> colours;
  for (const Box& b : boxes) {
    const long n = b.end - b.begin;
    if (n == 0) continue;
    long s[3] = {0, 0, 0};
    for (auto it = b.begin; it != b.end; ++it)
      for (int c = 0; c < 3; ++c) s[c] += (*it)[c];
    colours.push_back(
        qRgb(int((s[0] + n / 2) / n), int((s[1] + n / 2) / n), int((s[2] + n / 2) / n)));
  }
  return colours;
}

}  // namespace

// exact has one entry per pixel, row by row: 0 or more is the palette index to store as it is,
// negative leaves the choice to the quantizer. The indices in fixed are reserved, and free pixels
// are never matched to them.
QImage QuantizeIndexed(const QImage& source, const QVector<FixedEntry>& fixed,
                       const QVector<int>& exact) {
  const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height();
  std::vector<std::array<int, 3>> free;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (exact[y * w + x] < 0) {
        const QRgb c = rgb.pixel(x, y);
        free.push_back({qRed(c), qGreen(c), qBlue(c)});
      }

  QVector<QRgb> table(256, qRgb(0, 0, 0));
  std::vector<bool> taken(256, false);
  for (const FixedEntry& f : fixed) {
    table[f.index] = f.colour;
    taken[f.index] = true;
  }
  std::vector<int> freeIndex;
  for (int i = 0; i < 256; ++i)
    if (!taken[i]) freeIndex.push_back(i);
  // Only free pixels shape these colours, so exact areas use up none of the remaining entries.
  const std::vector<QRgb> colours = MedianCut(std::move(free), int(freeIndex.size()));
  for (size_t i = 0; i < colours.size(); ++i) table[freeIndex[i]] = colours[i];
  // Entries left without a colour stay black in the table; dropping them here keeps the search
  // below from choosing them.
  freeIndex.resize(colours.size());

  QImage out(w, h, QImage::Format_Indexed8);
  out.setColorTable(table);
  // Floyd-Steinberg over the free entries; the error never flows into exact pixels.
  std::vector<std::array<double, 3>> err(size_t(w) * 2, {0, 0, 0});
  for (int y = 0; y < h; ++y) {
    // Two rows of error take turns. next still holds values from an earlier row, so it is cleared
    // before this row adds to it.
    std::array<double, 3>* cur = &err[size_t(y % 2) * w];
    std::array<double, 3>* next = &err[size_t((y + 1) % 2) * w];
    std::fill(next, next + w, std::array<double, 3>{0, 0, 0});
    uchar* line = out.scanLine(y);
    for (int x = 0; x < w; ++x) {
      // Error that reached this place is dropped, and an exact pixel passes none on.
      if (exact[y * w + x] >= 0) {
        line[x] = uchar(exact[y * w + x]);
        continue;
      }
      const QRgb c = rgb.pixel(x, y);
      const double want[3] = {qRed(c) + cur[x][0], qGreen(c) + cur[x][1], qBlue(c) + cur[x][2]};
      int best = freeIndex[0];
      double bestD = 1e18;
      for (int i : freeIndex) {
        const QRgb p = table[i];
        const double dr = want[0] - qRed(p), dg = want[1] - qGreen(p), db = want[2] - qBlue(p);
        // Green differences weigh most and red least: being 10 off costs 400 in green, 300 in blue
        // and 200 in red.
        const double d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
        if (d < bestD) {
          bestD = d;
          best = i;
        }
      }
      line[x] = uchar(best);
      const QRgb p = table[best];
      const double e[3] = {want[0] - qRed(p), want[1] - qGreen(p), want[2] - qBlue(p)};
      auto spread = [&](std::array<double, 3>* row, int xx, double f) {
        if (xx < 0 || xx >= w) return;
        for (int k = 0; k < 3; ++k) row[xx][k] += e[k] * f;
      };
      // The shares add up to 16/16. An error of 16 sends 7 to the right and 3, 5 and 1 to the row
      // below; shares that fall outside the picture are lost.
      spread(cur, x + 1, 7.0 / 16);
      if (y + 1 < h) {
        spread(next, x - 1, 3.0 / 16);
        spread(next, x, 5.0 / 16);
        spread(next, x + 1, 1.0 / 16);
      }
    }
  }
  return out;
}

}  // namespace zelkor::gen
