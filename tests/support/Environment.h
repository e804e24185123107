// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace zelkor::test {

// Gives the process the settings every test runs with, keeping any the caller already chose.
// The test mains call it first, so a test binary run by hand behaves exactly as under ctest.
void SetUpTestEnvironment();

}  // namespace zelkor::test
