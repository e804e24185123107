// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "Environment.h"

// Runs tests without a QApplication, setting environment defaults before GoogleTest parses the
// arguments.
int main(int argc, char** argv) {
  zelkor::test::SetUpTestEnvironment();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
