// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "platform/Placement.h"

namespace zelkor {
namespace {

// Checks the centring arithmetic on plain rectangles, then the placing of a real dialog that is
// never shown. Half of the spare room is added to the area's own origin, and a negative half
// counts as zero.
TEST(Placement, CentresInTheAreaAndKeepsTheTopAndLeftEdgesOnASmallScreen) {
  struct Case {
    const char* Name;
    QRect Area;
    QSize Size;
    QPoint Expected;
  };
  // Below a panel, y is 30 + (738 - 480) / 2 = 159. In a 376-high area at 24 the half would be
  // -52, so y stays 24. Odd room rounds down: (1024 - 371) / 2 = 326.
  const Case cases[] = {
      {"fits", {0, 0, 1024, 768}, {640, 480}, {192, 144}},
      {"a panel above: the area below it", {0, 30, 1024, 738}, {640, 480}, {192, 159}},
      {"a second screen to the right", {1024, 0, 800, 600}, {640, 480}, {1104, 60}},
      {"exactly as high", {0, 0, 1024, 480}, {640, 480}, {192, 0}},
      {"too low: the title strip stays on the screen", {0, 0, 1024, 400}, {640, 480}, {192, 0}},
      {"too low below a panel", {0, 24, 1024, 376}, {640, 480}, {192, 24}},
      {"too narrow and too low", {0, 0, 600, 400}, {640, 480}, {0, 0}},
      {"a framed dialog, odd sizes", {0, 0, 1024, 768}, {371, 330}, {326, 219}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CentredIn(c.Area, c.Size), c.Expected);
  }
}

TEST(Placement, WithoutAWindowManagerTheWindowItselfIsCentredInTheAvailableArea) {
  QDialog dialog;
  dialog.setFixedSize(369, 309);
  // No X server here: no borders can be known, and nothing waits for them.
  EXPECT_FALSE(FrameExtentsBeforeMapping(&dialog).has_value());
  CentreOnScreen(&dialog);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // With no borders known, the expected place comes from the bare 369 x 309 size, which placing
  // must leave unchanged.
  EXPECT_EQ(dialog.geometry(),
            QRect(area.topLeft() + QPoint((area.width() - 369) / 2, (area.height() - 309) / 2),
                  QSize(369, 309)));
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace zelkor
