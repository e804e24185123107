// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/Playfield.h"

#include <QColor>
#include <QString>

#include "assets/gen/PlayfieldCursors.h"
#include "assets/gen/PlayfieldIcons.h"
#include "assets/gen/PlayfieldLayout.h"
#include "assets/gen/PlayfieldPanel.h"
#include "assets/gen/PlayfieldSea.h"
#include "assets/gen/PlayfieldShips.h"
#include "assets/gen/Sink.h"

namespace zelkor::gen {
namespace {

// The mean colour of the sea under the middle of a button, where its picture is drawn.
QColor BackdropOf(const QImage& sea, const char* button) {
  for (const ButtonPlace& b : kButtons) {
    if (QString(b.Name) != button) continue;
    long r = 0, g = 0, bl = 0, n = 0;
    // The window is 32 x 32 pixels, the size of the hover picture, starting 21 columns and 9 rows
    // inside the button. Its 1024 samples keep n above zero and the sums far below the range of
    // long.
    for (int y = b.Top + 9; y < b.Top + 41; ++y)
      for (int x = b.Left + 21; x < b.Left + 53; ++x) {
        const QRgb c = sea.pixel(x, y);
        r += qRed(c), g += qGreen(c), bl += qBlue(c), ++n;
      }
    return QColor(int(r / n), int(g / n), int(bl / n));
  }
  // Reached only when no entry of kButtons bears the name, so the caller still gets a pale, usable
  // colour.
  return QColor(200, 210, 220);
}

}  // namespace

void GeneratePlayfield(Sink& sink) {
  const ShipSheet ships = DrawShipSheet();
  sink.AddImage("BITMAP", "TARGET", ships.colour);
  sink.AddImage("BITMAP", "MASK", ships.mask);

  const SeaPicture sea = DrawSea();
  sink.AddImage("LAYOUT", "TFRMMAIN.imgForm", sea.indexed);
  sink.Add("LAYOUT", "TFRMMAIN.RegionData", sea.region);

  AddPanelPictures(sink);
  // The backdrop is sampled from the RGB sea, not the indexed one, so DrawSea has to run before
  // this.
  AddIcons(sink, [&sea](const char* button) { return BackdropOf(sea.rgb, button); });
  AddCursors(sink);
}

}  // namespace zelkor::gen
