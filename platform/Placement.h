// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace zelkor {

// The top-left corner of a window of `size` centred in `area`. Where it does not fit, its top
// and left edges are kept in the area instead: the title strip, the only handle for dragging
// the window, stays on the screen.
QPoint CentredIn(const QRect& area, QSize size);

// The borders the window manager will put around a top-level window that is not shown yet, in
// the toolkit's pixels, asked of it before the window is mapped (_NET_REQUEST_FRAME_EXTENTS)
// and waited for a short bounded time; nothing where the window system is not X11, where no
// manager runs, or where the manager does not answer. Makes the window's system handle, where
// there is one to make.
std::optional<QMargins> FrameExtentsBeforeMapping(QWidget* window);

// Places a window, before it is shown, so that its frame as the player sees it stands centred
// in the available area (without panels) of the screen its owner is on (or of the primary
// screen). The manager's borders are known before the window is mapped, so it opens there
// without moving; where they cannot be known the window itself is centred.
void CentreOnScreen(QWidget* window);

}  // namespace zelkor
