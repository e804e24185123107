#pragma once

#include <QImage>

namespace zelkor::gen {

// The sprite sheet of the two ships, intact and burning, and its opacity mask: rows by ship
// (submarine, warship), columns by state (intact, burning), 50 x 50 each.
struct ShipSheet {
  QImage colour;  // RGB, white wherever the mask is 0
  QImage mask;    // 8-bit, grey palette entry i = (i, i, i): the opacity
};

ShipSheet DrawShipSheet();

}  // namespace zelkor::gen
