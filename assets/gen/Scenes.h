// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace zelkor::gen {
class Sink;
void GenerateScenes(Sink& sink);
}  // namespace zelkor::gen
