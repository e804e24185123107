// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

// Small drawing tools shared by the generator's pictures.
namespace zelkor::gen {

// A deterministic generator, so every build draws the same pixels on every machine (the
// standard distributions are not specified bit for bit).
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [lo, hi).
  double Uniform(double lo = 0.0, double hi = 1.0) {
    return lo + (hi - lo) * (Next() >> 8) / double(1u << 24);
  }

 private:
  std::uint32_t state_;
};

// Smooth value noise in [0, 1] on a lattice of unit cells; the same seed gives the same field.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : seed_(seed) {}
  double At(double x, double y) const;
  // Several octaves, each twice as fine and half as strong.
  double Fractal(double x, double y, int octaves) const;

 private:
  double Lattice(int x, int y) const;
  std::uint32_t seed_;
};

// Draws with `draw` in picture units (0..width, 0..height) on a canvas `factor` times finer and
// averages each factor x factor block down: smooth edges and exact coverage for the alpha.
// The result is straight (not premultiplied) ARGB32.
QImage Supersample(int width, int height, int factor, const std::function<void(QPainter&)>& draw);

// A font from the packages the set-up installs, sized by pixels.
QFont PixelFont(const QString& family, double pixels, int weight = QFont::Bold);

// Rows of one picture striped alternately in `even` and `odd`, starting with row 0.
void FillStripes(QImage& image, QColor even, QColor odd);

// Lays an antialiased ARGB picture over a flat `backdrop` (the colour it will be seen on) and
// puts `key` wherever it is (nearly) transparent, for pictures whose transparency is one key
// colour. No drawn pixel keeps the key colour.
QImage FlattenOnKey(const QImage& argb, QColor backdrop, QColor key);

// Mixes two colours, t = 0 giving a, t = 1 giving b.
QColor Mix(QColor a, QColor b, double t);

// One palette entry kept at a chosen index whatever the picture holds.
struct FixedEntry {
  int index;
  QRgb colour;
};

// Reduces an RGB picture to a 256-entry palette. Pixels whose `exact` entry is >= 0 get that
// palette index unchanged (it must be one of the `fixed` entries); all the others are
// error-diffused over the entries that are not fixed, so gradients show no bands and no other
// pixel takes a fixed colour.
QImage QuantizeIndexed(const QImage& rgb, const QVector<FixedEntry>& fixed,
                       const QVector<int>& exact);

}  // namespace zelkor::gen
