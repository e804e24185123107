// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SpeedButton.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace zelkor {

namespace {

QPixmap WithoutKeyColour(const QImage& image, const QColor& key) {
  if (image.isNull()) return {};
  QImage masked = image.convertToFormat(QImage::Format_ARGB32);
  if (key.isValid()) {
    const QRgb keyRgb = key.rgb() & RGB_MASK;
    for (int y = 0; y < masked.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
      for (int x = 0; x < masked.width(); ++x) {
        if ((row[x] & RGB_MASK) == keyRgb) row[x] = 0;
      }
    }
  }
  return QPixmap::fromImage(masked);
}

// An elliptical bevel inscribed in the rectangle: light above and to the left, dark below and
// to the right when raised; the other way round when sunken.
void DrawEdge(QPainter& painter, const QRectF& rect, bool raised) {
  const QColor light(255, 255, 255, 200);
  const QColor dark(0, 0, 0, 140);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
  painter.setPen(QPen(raised ? light : dark, 1.5));
  painter.drawArc(rect, 45 * 16, 180 * 16);
  painter.setPen(QPen(raised ? dark : light, 1.5));
  painter.drawArc(rect, 225 * 16, 180 * 16);
}

}  // namespace

// Only the left button keeps the pointer for the control it was pressed on; the release of any
// other button belongs to the control under the pointer. Qt hands every release to the pressed
// control, so a right or middle release over a picture button after a press elsewhere is passed
// on to that button here.
class ReleaseRouter : public QObject {
 public:
  static void Install() {
    static ReleaseRouter* router = nullptr;  // lives as long as the application
    if (router == nullptr) {
      router = new ReleaseRouter;
      qApp->installEventFilter(router);
    }
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // The window system's release reaches the window first and then the pressed control; the
    // control is the one that counts.
    if (event->type() != QEvent::MouseButtonRelease || !event->spontaneous()) return false;
    if (!receiver->isWidgetType()) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) return false;
    // An ignored release travels on to the parents; route it once.
    if (mouse->timestamp() == lastTimestamp_ && mouse->button() == lastButton_) return false;
    lastTimestamp_ = mouse->timestamp();
    lastButton_ = mouse->button();
    const QPoint global = mouse->globalPosition().toPoint();
    auto* over = qobject_cast<TElSpeedButton*>(QApplication::widgetAt(global));
    if (over == nullptr || over == receiver) return false;
    emit over->MouseUp(mouse->button(), mouse->modifiers(), over->mapFromGlobal(global));
    return false;
  }

 private:
  quint64 lastTimestamp_ = 0;
  Qt::MouseButton lastButton_ = Qt::NoButton;
};

TElSpeedButton::TElSpeedButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  ReleaseRouter::Install();
}

void TElSpeedButton::SetImages(const QImage& normal, const QImage& mouseIn, const QImage& pressed) {
  images_[0] = normal;
  images_[1] = mouseIn;
  images_[2] = pressed;
  MakePixmaps();
}

void TElSpeedButton::SetTransparentColor(const QColor& colour) {
  transparentColour_ = colour;
  MakePixmaps();
}

void TElSpeedButton::MakePixmaps() {
  for (int i = 0; i < 3; ++i) pixmaps_[i] = WithoutKeyColour(images_[i], transparentColour_);
  update();
}

bool TElSpeedButton::OnFace(QPoint pos) const {
  // Pixel centres, so that the face is symmetric about the centre of the rectangle.
  const double radius = width() / 2.0;
  const double dx = pos.x() + 0.5 - width() / 2.0;
  const double dy = pos.y() + 0.5 - height() / 2.0;
  return dx * dx + dy * dy <= radius * radius;
}

TElSpeedButton::Look TElSpeedButton::CurrentLook() const {
  if (!hover_) return Look::Normal;
  return held_ != Qt::NoButton ? Look::Pressed : Look::MouseIn;
}

void TElSpeedButton::SetHover(bool hover) {
  if (hover == hover_) return;
  hover_ = hover;
  update();
}

void TElSpeedButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Look look = CurrentLook();
  const QPixmap& icon = pixmaps_[static_cast<int>(look)];
  if (!icon.isNull()) {
    painter.drawPixmap((width() - icon.width()) / 2, (height() - icon.height()) / 2, icon);
  }
  if (look != Look::Normal)
    DrawEdge(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look == Look::MouseIn);
}

void TElSpeedButton::mousePressEvent(QMouseEvent* event) {
  event->accept();
  held_ |= event->button();
  SetHover(OnFace(event->position().toPoint()));
  update();
}

void TElSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const Qt::MouseButton button = event->button();
  const QPoint pos = event->position().toPoint();
  const bool pressedHere = held_.testFlag(button);
  held_ &= ~button;
  // Buttons whose release went elsewhere are up as well.
  if (event->buttons() == Qt::NoButton) held_ = {};
  const bool over = rect().contains(pos);
  SetHover(OnFace(pos));
  update();
  // Qt hands every release to the control that took the press; only the left button's
  // release counts away from the control.
  const QPointer<TElSpeedButton> alive(this);
  if (over || (button == Qt::LeftButton && pressedHere)) {
    emit MouseUp(button, event->modifiers(), pos);
  }
  // The command bound to MouseUp may have closed the window that owns this button.
  if (alive && button == Qt::LeftButton && pressedHere && over) emit Click();
}

void TElSpeedButton::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  SetHover(OnFace(event->position().toPoint()));
}

bool TElSpeedButton::event(QEvent* event) {
  // While a modal window was open, or before the button was shown, the pointer may have come
  // or gone unseen: look where it is now.
  if (event->type() == QEvent::WindowUnblocked || event->type() == QEvent::Show) RecheckPointer();
  return QWidget::event(event);
}

void TElSpeedButton::RecheckPointer() {
  // A window that is still on its way to the screen (its buttons are shown just before it)
  // lies under no pointer: that needs no question to the window system, which costs a round
  // trip to the display server for each button.
  const QWindow* handle = window()->windowHandle();
  if (handle == nullptr || !handle->isVisible()) {
    SetHover(false);
    return;
  }
  const QPoint global = QCursor::pos();
  SetHover(QApplication::widgetAt(global) == this && OnFace(mapFromGlobal(global)));
}

void TElSpeedButton::leaveEvent(QEvent*) {
  // While a button is held the control keeps the pointer and still gets its moves.
  if (held_ == Qt::NoButton) SetHover(false);
}

}  // namespace zelkor
