// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Log.h"

namespace zelkor::audio {

Q_LOGGING_CATEGORY(lcAudio, "zelkor.audio", QtWarningMsg)

}  // namespace zelkor::audio
