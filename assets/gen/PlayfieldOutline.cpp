// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/PlayfieldOutline.h"

#include <QtEndian>
#include <cmath>
#include <vector>

namespace zelkor::gen {

OutlineInsets WindowOutline() {
  OutlineInsets inset{};
  // The corners first round off in a few short steps...
  struct Step {
    int fromRow, inset;
  };
  constexpr Step steps[] = {{404, 1}, {408, 2}, {410, 3}, {412, 4}, {413, 5}, {415, 6}};
  for (const Step& s : steps)
    for (int y = s.fromRow; y < kSeaHeight; ++y) inset[y] = s.inset;
  for (int y = 415; y <= 424; ++y) inset[y] = 6 + (y - 415);
  // ...then the lower edge curves ever faster towards its narrow bottom row: a smooth Hermite
  // curve through these rows, steep enough that every row below 415 is one band of its own.
  struct Knot {
    int row;
    double inset, slope;
  };
  constexpr Knot knots[] = {
      {424, 15, 1}, {439, 42, 2.5}, {458, 102, 4.4}, {474, 203, 10}, {479, 284, 22}};
  for (size_t k = 0; k + 1 < std::size(knots); ++k) {
    const Knot a = knots[k], b = knots[k + 1];
    const double h = b.row - a.row;
    for (int y = a.row; y <= b.row; ++y) {
      const double t = (y - a.row) / h, t2 = t * t, t3 = t2 * t;
      const double v = (2 * t3 - 3 * t2 + 1) * a.inset + (t3 - 2 * t2 + t) * h * a.slope +
                       (-2 * t3 + 3 * t2) * b.inset + (t3 - t2) * h * b.slope;
      inset[y] = int(std::lround(v));
    }
  }
  return inset;
}

QByteArray RegionData(const OutlineInsets& insets) {
  struct Rect {
    int left, top, right, bottom;
  };
  std::vector<Rect> rects;
  for (int y = 0; y < kSeaHeight; ++y) {
    const int left = insets[y], right = kSeaWidth - insets[y];
    if (!rects.empty() && rects.back().left == left && rects.back().right == right &&
        rects.back().bottom == y) {
      rects.back().bottom = y + 1;
    } else {
      rects.push_back({left, y, right, y + 1});
    }
  }
  QByteArray out;
  auto put = [&out](int v) {
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(b, 4);
  };
  const int listBytes = int(rects.size()) * 16;
  put(32 + listBytes);
  put(32);  // header size
  put(1);   // a list of rectangles
  put(int(rects.size()));
  put(listBytes);
  for (int v : {0, 0, kSeaWidth, kSeaHeight}) put(v);
  for (const Rect& r : rects)
    for (int v : {r.left, r.top, r.right, r.bottom}) put(v);
  return out;
}

}  // namespace zelkor::gen
