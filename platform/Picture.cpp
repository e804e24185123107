// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Picture.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace zelkor {

// Shows images in child controls, either through each control's own paint event or, for a group,
// by one direct draw into the window's backing store. A control holds its image and turns mouse
// presses and releases into signals. The group pass first checks each control, then brings its
// cached region up to date, and only then draws and flushes. Just the geometry is cached; the
// images are read afresh on each pass.
TImage::TImage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  if (autoSize_) resize(picture_.size());
  // A resize to the same size repaints nothing, so the new picture needs its own request.
  update();
}

void TImage::SetAutoSize(bool on) {
  autoSize_ = on;
  // With no picture yet, resizing would shrink the control to 0 by 0.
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
  // Qt sends the release to the pressed control even when the pointer has left it, hence the
  // bounds test: at a width of 40, x = 39 clicks and x = 40 does not. Worked out before leftDown_
  // is cleared below.
  const bool click = event->button() == Qt::LeftButton && leftDown_ && rect().contains(pos);
  if (event->button() == Qt::LeftButton) leftDown_ = false;
  emit MouseUp(event->button(), event->modifiers(), pos);
  if (click) emit Click();
}

namespace {

// Whether a visible control stacked above `control` among its siblings, or a visible child of
// its own, covers any of it.
bool Covered(const TImage& control, const QWidget& parent) {
  const QRect place = control.geometry();
  for (const QObject* child : control.children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget && !widget->isWindow() && widget->isVisible()) return true;
  }
  // Qt keeps child widgets in stacking order, topmost last, so only those after the control can
  // cover it.
  const QObjectList& siblings = parent.children();
  bool above = false;
  for (const QObject* sibling : siblings) {
    if (sibling == &control) {
      above = true;
      continue;
    }
    if (!above) continue;
    const auto* widget = qobject_cast<const QWidget*>(sibling);
    if (widget && !widget->isWindow() && widget->isVisible() &&
        widget->geometry().intersects(place)) {
      return true;
    }
  }
  return false;
}

// Whether the control's own paint would draw its picture over all of it, opaque, and nothing
// else.
bool PaintsItsPictureWhole(const TImage& control) {
  const QImage& picture = control.Picture();
  // internalWinId() only looks, whereas winId() would create a native window.
  return control.isVisible() && control.updatesEnabled() && control.internalWinId() == 0 &&
         control.graphicsEffect() == nullptr && control.mask().isEmpty() && !picture.isNull() &&
         !picture.hasAlphaChannel() && picture.devicePixelRatio() == 1.0 &&
         picture.width() >= control.width() && picture.height() >= control.height();
}

}  // namespace

bool PicturePass::Show(std::span<TImage* const> controls) {
  if (controls.empty()) return true;
  QWidget* const window = controls.front()->parentWidget();
  if (window == nullptr || !window->isWindow() || !window->updatesEnabled()) return false;
  QWindow* const handle = window->windowHandle();
  QBackingStore* const store = window->backingStore();
  if (handle == nullptr || !handle->isExposed() || handle->devicePixelRatio() != 1.0 ||
      store == nullptr || store->size() != window->size()) {
    return false;
  }
  // Sizes are compared first, so the && below never reads places_ past its end.
  bool samePlaces = places_.size() == controls.size();
  for (size_t i = 0; i < controls.size(); ++i) {
    const TImage& control = *controls[i];
    if (control.parentWidget() != window || !PaintsItsPictureWhole(control) ||
        Covered(control, *window)) {
      return false;
    }
    samePlaces = samePlaces && places_[i] == control.geometry();
  }
  const QRegion outline = window->mask();
  if (!samePlaces || outline != outline_) {
    places_.clear();
    region_ = QRegion();
    insideOutline_ = true;
    for (const TImage* control : controls) {
      const QRect place = control->geometry();
      places_.push_back(place);
      region_ += place;
      // An empty mask means no outline. Otherwise a place that loses even one pixel to the outline
      // differs from its intersection.
      if (!outline.isEmpty() && outline.intersected(place) != QRegion(place)) {
        insideOutline_ = false;
      }
    }
    outline_ = outline;
  }
  // The refusal is cached too, so unchanged places are not measured again.
  if (!insideOutline_) return false;

  store->beginPaint(region_);
  {
    // The inner block ends the painter before endPaint().
    QPainter painter(store->paintDevice());
    for (const TImage* control : controls) {
      painter.drawImage(control->pos(), control->Picture(), control->rect());
    }
  }
  store->endPaint();
  store->flush(region_, handle);
  return true;
}

}  // namespace zelkor
