// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "../support/Environment.h"
#include "../support/PointerCheck.h"
#include "platform/Application.h"

// An exception that unwinds through the toolkit's event delivery leaves some of its event
// bookkeeping behind: those leaks are the toolkit's, and the shared suppressions cover them.

int main(int argc, char** argv) {
  zelkor::test::SetUpTestEnvironment();
  testing::InitGoogleTest(&argc, argv);
  zelkor::TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("=== ZELKOR ==="));
  zelkor::test::FailTestsThatLeaveAButtonPressed();
  return RUN_ALL_TESTS();
}
