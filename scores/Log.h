// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

namespace zelkor {

// A score file that cannot be read leaves the table empty without a word to the player; this
// category says so in one line at the info level, off unless QT_LOGGING_RULES turns it on
// ("zelkor.scores.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcScores)

}  // namespace zelkor
