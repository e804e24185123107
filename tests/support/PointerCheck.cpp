// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PointerCheck.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>

namespace zelkor::test {
namespace {

class ButtonCheck : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    // Listeners hear of a test's end in the reverse order of their adding, so a failure added
    // here is counted before the printer reports the test.
    const Qt::MouseButtons held = QGuiApplication::mouseButtons() | QTestPrivate::qtestMouseButtons;
    if (held != Qt::NoButton) {
      ADD_FAILURE() << "the test ends with mouse buttons 0x" << std::hex << held.toInt()
                    << " held down; release every button it presses";
    }
  }
};

}  // namespace

void FailTestsThatLeaveAButtonPressed() {
  testing::UnitTest::GetInstance()->listeners().Append(new ButtonCheck);
}

}  // namespace zelkor::test
