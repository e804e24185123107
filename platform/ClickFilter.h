// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zelkor {

// Gives any control a click handler: a left press on the control followed by a left release
// over it. Other buttons pass on to the control untouched, so a right click on a label with a
// click handler does nothing, as it should.
void OnClick(QWidget* widget, std::function<void()> handler);

}  // namespace zelkor
