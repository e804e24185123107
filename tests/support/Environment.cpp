// Settings every test process starts with. They live here rather than in ctest's properties
// so that a test binary run by hand behaves exactly as under ctest.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    // Widgets draw offscreen and sounds go nowhere unless a test asks otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  }
};
const TestEnvironment environment;

}  // namespace

// Leaks inside system libraries that the tests load, not in the game's code. Read by
// LeakSanitizer in the sanitizer build; unused otherwise. The reserved name is the one the
// sanitizer runtime looks up.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libfontconfig\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Core\n"
         "leak:libQt6Widgets\n"
         "leak:libdbus\n"
         "leak:libSDL2\n"
         "leak:libfluidsynth\n"
         "leak:libglib\n"
         "leak:libxcb\n";
}
