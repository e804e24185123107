// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace zelkor::test {

// Fails every test that ends with a mouse button still held down. The button state lives in
// the toolkit and in its test library for the whole process, so a press without its release
// would turn the next test's clicks into presses of two buttons; the failure names the test
// that left it. Called by the widget test mains once the application object stands.
void FailTestsThatLeaveAButtonPressed();

}  // namespace zelkor::test
