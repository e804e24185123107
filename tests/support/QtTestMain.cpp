// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>

#include "Environment.h"
#include "PointerCheck.h"

int main(int argc, char** argv) {
  // Listing the tests needs no display; running them uses the offscreen platform unless the
  // test run chose another.
  zelkor::test::SetUpTestEnvironment();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  zelkor::test::FailTestsThatLeaveAButtonPressed();
  return RUN_ALL_TESTS();
}
