// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The music the picture and sound generator writes beside the program, and the program plays
// from its working folder. The build reads the name from this line as well.
namespace zelkor {

inline constexpr const char* kMusicFileName = "midi.mid";

}  // namespace zelkor
