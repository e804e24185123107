#include "platform/Picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace zelkor {

TImage::TImage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  if (autoSize_) resize(picture_.size());
  update();
}

void TImage::SetAutoSize(bool on) {
  autoSize_ = on;
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) leftDown_ = true;
  emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const QPoint pos = event->position().toPoint();
  const bool click = event->button() == Qt::LeftButton && leftDown_ && rect().contains(pos);
  if (event->button() == Qt::LeftButton) leftDown_ = false;
  emit MouseUp(event->button(), event->modifiers(), pos);
  if (click) emit Click();
}

}  // namespace zelkor
