// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <functional>

namespace zelkor::gen {
class Sink;

// The program's icon drawn for one size (not scaled from another).
QImage DrawGameIcon(int size);

// The menu icons, the picture buttons' pictures (shaded for the colour they are seen on,
// which `buttonBackdrop` gives by button name) and the program icon in every size.
void AddIcons(Sink& sink, const std::function<QColor(const char*)>& buttonBackdrop);

}  // namespace zelkor::gen
