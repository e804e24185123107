#include "platform/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zelkor {

QPoint CentredIn(const QRect& area, QSize size) {
  const int x = area.x() + (area.width() - size.width()) / 2;
  const int y = area.y() + (area.height() - size.height()) / 2;
  return {std::max(x, area.x()), std::max(y, area.y())};
}

void CentreOnScreen(QWidget* window) {
  const QWidget* owner = window->parentWidget();
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  window->move(CentredIn(screen->availableGeometry(), window->size()));
}

}  // namespace zelkor
