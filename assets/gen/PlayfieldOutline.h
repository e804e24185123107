// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <array>

namespace zelkor::gen {

constexpr int kSeaWidth = 640;
constexpr int kSeaHeight = 480;

// The main window's outline, row by row: row y covers the columns inset[y] to
// kSeaWidth - 1 - inset[y]. The sea picture's key colour and the stored region are both made
// from this one table, so they cannot disagree.
using OutlineInsets = std::array<int, kSeaHeight>;
OutlineInsets WindowOutline();

// The outline as the stored region: a 4-byte byte count, then a RGNDATA header and the banded
// rectangles (rows with the same run merged), all little-endian.
QByteArray RegionData(const OutlineInsets& insets);

}  // namespace zelkor::gen
