// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace zelkor::gen {
class Sink;
// The aiming frame, the shot burst and the pointing hand.
void AddCursors(Sink& sink);
}  // namespace zelkor::gen
