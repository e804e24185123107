#include <gtest/gtest.h>

#include "platform/Application.h"

// Read by the leak checker of the sanitizer build at start-up. An exception that unwinds
// through the toolkit's event delivery leaves some of its event bookkeeping behind: those
// leaks are the toolkit's and are suppressed by library.
extern "C" const char* __lsan_default_options() { return "suppressions=" ZELKOR_LSAN_SUPPRESSIONS; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  zelkor::TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("=== ZELKOR ==="));
  return RUN_ALL_TESTS();
}
