// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scores/Log.h"

namespace zelkor {

Q_LOGGING_CATEGORY(lcScores, "zelkor.scores", QtWarningMsg)

}  // namespace zelkor
