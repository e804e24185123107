// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QWidget;

namespace zelkor {

// Runs `handler` each time the top-level `window` becomes minimized, whoever minimized it: the
// program itself, or the window manager on its own (its minimize box or shortcut, a task bar,
// or a dialog's minimize box that iconifies the whole group of windows). Once per change into
// the minimized state; restoring runs nothing. The watch ends with the window.
void OnMinimized(QWidget* window, std::function<void()> handler);

}  // namespace zelkor
