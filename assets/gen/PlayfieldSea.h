// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

#include "assets/gen/PlayfieldOutline.h"

namespace zelkor::gen {

struct SeaPicture {
  QImage indexed;     // what the window shows: 256 colours, key colour outside the outline
  QImage rgb;         // the same before the palette, for shading what lies over it
  QByteArray region;  // the outline as stored with the window
};

SeaPicture DrawSea();

}  // namespace zelkor::gen
