// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Environment.h"

#include <cstdlib>

namespace zelkor::test {
namespace {

// An empty value counts as unset, as it does for Qt and SDL.
void SetDefault(const char* name, const char* value) {
  const char* current = std::getenv(name);
  if (current == nullptr || *current == '\0') setenv(name, value, /*overwrite=*/1);
}

}  // namespace

void SetUpTestEnvironment() {
  // Widgets draw offscreen and sounds go nowhere unless a test asks otherwise.
  SetDefault("QT_QPA_PLATFORM", "offscreen");
  SetDefault("SDL_AUDIODRIVER", "dummy");
}

}  // namespace zelkor::test

// Leaks inside system libraries that the tests load, not in the game's code; SDL, for one,
// keeps a small block for every thread not its own that calls it (the shot-sound worker) and
// never frees it; libsndfile keeps the Vorbis header it began to read of a stream cut off among
// its headers, which the compressed samples' tests hand it. Read by LeakSanitizer in the
// sanitizer build; unused otherwise. The test mains call into this file, which is what links the
// hook into every test binary.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's hook has this name.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Core\n"
         "leak:libQt6Widgets\n"
         "leak:libdbus\n"
         "leak:libSDL2\n"
         "leak:libfluidsynth\n"
         "leak:libvorbis\n"
         "leak:libglib\n"
         "leak:libxcb\n";
}
