// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPainter>

namespace zelkor::gen {

// The sprite sheet of the two ships, intact and burning, and its opacity mask: rows by ship
// (submarine, warship), columns by state (intact, burning), 50 x 50 each.
struct ShipSheet {
  QImage colour;  // RGB, white wherever the mask is 0
  QImage mask;    // 8-bit, grey palette entry i = (i, i, i): the opacity
};

ShipSheet DrawShipSheet();

// The intact warship in sprite units (a 50 x 50 frame, waterline at row 41.5), for pictures
// that show the game's ship larger.
void PaintWarship(QPainter& p);

}  // namespace zelkor::gen
