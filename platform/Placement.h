#pragma once

class QWidget;

namespace zelkor {

// Moves a window so that it stands in the middle of the screen its owner is on (or of the
// primary screen), before it is shown.
void CentreOnScreen(QWidget* window);

}  // namespace zelkor
