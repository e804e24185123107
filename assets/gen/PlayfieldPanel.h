// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace zelkor::gen {
class Sink;
// The title strip, the six title-bar pictures, the counter face and both digit lists.
void AddPanelPictures(Sink& sink);
}  // namespace zelkor::gen
