// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <array>
#include <cstdint>

namespace zelkor::render {

// The ten digit pictures of one counter, 16 x 21 each; entry i shows the digit i.
using DigitList = std::array<QImage, 10>;

// Draw the two digits of the time left into the 34 x 23 counter face, the tens at (1, 1) and
// the ones at (17, 1). The frame around the two digit cells is never drawn over. The clock runs
// from 59 down to 0; a value outside 0..99 shows as the nearest of the two, 00 or 99.
void DrawTimeCounter(QImage& face, const DigitList& digits, int32_t timeLeft);

// Draw the score modulo 100 into the counter face, as DrawTimeCounter does: 123 shows as 23,
// 100 as 00. A score below 0 shows as 00.
void DrawScoreCounter(QImage& face, const DigitList& digits, int32_t score);

}  // namespace zelkor::render
