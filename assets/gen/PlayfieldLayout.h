// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

#include "engine/Playfield.h"

// Where the main window puts its cells (engine/Playfield.h) and picture buttons, which the sea
// picture marks and the button pictures are shaded for.
namespace zelkor::gen {

using zelkor::ButtonPlace;
using zelkor::CellPlace;
using zelkor::kButtonHeight;
using zelkor::kButtonWidth;
using zelkor::kCellPlaces;
using zelkor::kCellSize;
inline constexpr const auto& kButtons = zelkor::kButtonPlaces;

constexpr QRgb kKeyColour = 0xfffc0404u;      // outside the window outline
constexpr QRgb kBracketColour = 0xff04fc04u;  // cell corner marks
constexpr QRgb kTitleEven = 0xff04047cu;      // title-bar rows of the sea picture
constexpr QRgb kTitleOdd = 0xff0404ccu;
constexpr int kTitleRows = 21;

}  // namespace zelkor::gen
