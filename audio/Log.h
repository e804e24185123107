// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

namespace zelkor::audio {

// What the audio part leaves out without a word to the player (no audio libraries, no sound
// device, no soundfont, a music file it refuses), one line each, at the info level: off unless
// QT_LOGGING_RULES turns it on ("zelkor.audio.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcAudio)

}  // namespace zelkor::audio
