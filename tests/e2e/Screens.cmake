# SPDX-FileCopyrightText: 2003-2026 Marvolden Group
# SPDX-License-Identifier: GPL-3.0-or-later

# The end-to-end tests of the screens a player may have; the shaped outline is read back from
# the X server through its shape extension.
target_sources(e2e_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ScreensE2ETest.cpp)
target_link_libraries(e2e_tests PRIVATE PkgConfig::XCB)
