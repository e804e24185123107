// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>

// The program's own resources, found by kind and name as the game names them. This is the
// only code that knows how a name maps to what is stored.
namespace zelkor::assets {

// Raw bytes of a resource; empty when there is none.
QByteArray Data(const QString& kind, const QString& name);
bool Exists(const QString& kind, const QString& name);

// Bitmaps by name ("TARGET", "MASK", "SYSMENUUP", ...), in the pixel form they were stored in.
QImage LoadBitmap(const QString& name);
// Bitmaps by number (the flag strip 1049).
bool HasBitmap(int id);
QImage LoadBitmap(int id);

// Cursors by name ("CROSS", "FIRE") or number (32761, the hand), with their hot spots.
QCursor LoadCursor(const QString& name);
QCursor LoadCursor(int id);

// A complete RIFF WAVE file ("HIT", "MISS").
QByteArray LoadWave(const QString& name);

// Pictures stored with a window's layout: LayoutPicture("TFRMMAIN", "imgForm"); image lists
// and button pictures by a dotted name, such as "LEDImageList.3" or "btnPlay.MouseInImage".
QImage LayoutPicture(const QString& form, const QString& name);
// Other data stored with a window's layout ("TFRMMAIN", "RegionData").
QByteArray LayoutData(const QString& form, const QString& name);

// The program's icon, "MAINICON", each of its sizes drawn for itself.
QIcon MainIcon();

}  // namespace zelkor::assets
