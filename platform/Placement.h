#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zelkor {

// The top-left corner of a window of `size` centred in `area`. Where it does not fit, its top
// and left edges are kept in the area instead: the title strip, the only handle for dragging
// the window, stays on the screen.
QPoint CentredIn(const QRect& area, QSize size);

// Moves a window, before it is shown, so that it stands in the middle of the available area
// (without panels) of the screen its owner is on (or of the primary screen).
void CentreOnScreen(QWidget* window);

}  // namespace zelkor
