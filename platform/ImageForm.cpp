// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ImageForm.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace zelkor {

namespace {

// The outline the window would take at the pointer: a dotted frame three pixels thick, the size
// of the window, in a frameless top-level widget of its own whose mask leaves out the middle.
// Black and white dots show on any background without needing a compositing desktop. Where a
// compositor draws the whole rectangle anyway, the translucent middle, never painted, leaves
// what lies below in view.
class DragFrame : public QWidget {
 public:
  static constexpr int kThickness = 3;

  explicit DragFrame(QSize size)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(size);
    const QRect all(QPoint(0, 0), size);
    ring_ = QRegion(all).subtracted(
        QRegion(all.adjusted(kThickness, kThickness, -kThickness, -kThickness)));
    setMask(ring_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setClipRegion(ring_);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));  // a one-pixel checker
  }

 private:
  QRegion ring_;
};

constexpr int kCountSize = 4;
constexpr int kHeaderSize = 32;
constexpr int kRectSize = 16;
constexpr uint32_t kRectangleList = 1;  // region type: a list of rectangles

int32_t ReadInt32(const QByteArray& data, qsizetype offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(data[offset + i]);
  int32_t result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// Gives the X server a window's bounding shape in its own pixels. False where the window system
// is another.
bool SetNativeShape(QWidget* window, const QRegion& shape) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* x = x11 != nullptr ? x11->connection() : nullptr;
  if (x == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
      window->windowHandle() == nullptr) {
    return false;
  }
  std::vector<xcb_rectangle_t> rects;
  rects.reserve(static_cast<size_t>(shape.rectCount()));
  for (const QRect& r : shape) {
    rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                     static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
  }
  xcb_shape_rectangles(x, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                       static_cast<xcb_window_t>(window->winId()), 0, 0,
                       static_cast<uint32_t>(rects.size()), rects.data());
  xcb_flush(x);
  return true;
}

// Sets a clip given in the paint device's own pixels, whatever its scale.
void ClipInDevicePixels(QPainter& painter, const QRegion& region, qreal scale) {
  const QTransform world = painter.worldTransform();
  painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale) * world);
  painter.setClipRegion(region);
  painter.setWorldTransform(world);
}

}  // namespace

TfcImageForm::TfcImageForm(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

TfcImageForm::~TfcImageForm() = default;

void TfcImageForm::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

std::optional<QRegion> TfcImageForm::RegionFromData(const QByteArray& data) {
  if (data.size() < kCountSize + kHeaderSize) return std::nullopt;
  const int64_t byteCount = ReadInt32(data, 0);
  const int64_t headerSize = ReadInt32(data, 4);
  const uint32_t type = static_cast<uint32_t>(ReadInt32(data, 8));
  const int64_t count = ReadInt32(data, 12);
  const int64_t listSize = ReadInt32(data, 16);
  if (headerSize != kHeaderSize || type != kRectangleList || count < 0) return std::nullopt;
  // Every size must agree with every other and with what is really there.
  if (listSize != count * kRectSize || byteCount != headerSize + listSize ||
      data.size() < kCountSize + byteCount) {
    return std::nullopt;
  }
  const QRect bounds(QPoint(ReadInt32(data, 20), ReadInt32(data, 24)),
                     QPoint(ReadInt32(data, 28) - 1, ReadInt32(data, 32) - 1));
  QRegion region;
  for (int64_t i = 0; i < count; ++i) {
    const qsizetype at = kCountSize + kHeaderSize + i * kRectSize;
    const int32_t left = ReadInt32(data, at);
    const int32_t top = ReadInt32(data, at + 4);
    const int32_t right = ReadInt32(data, at + 8);
    const int32_t bottom = ReadInt32(data, at + 12);
    if (right <= left || bottom <= top) return std::nullopt;
    const QRect rect(left, top, right - left, bottom - top);
    // A stored bounding rectangle that does not hold every rectangle is a damaged region.
    if (bounds.isValid() && !bounds.contains(rect)) return std::nullopt;
    region += rect;
  }
  if (region.isEmpty()) return std::nullopt;
  return region;
}

QRegion TfcImageForm::RegionFromColour(const QImage& picture, const QColor& key) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb keyRgb = key.rgb() & RGB_MASK;
  QRegion region;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int x = 0;
    while (x < image.width()) {
      while (x < image.width() && (row[x] & RGB_MASK) == keyRgb) ++x;
      const int start = x;
      while (x < image.width() && (row[x] & RGB_MASK) != keyRgb) ++x;
      if (x > start) region += QRect(start, y, x - start, 1);
    }
  }
  return region;
}

QRegion TfcImageForm::Outline() const {
  if (const std::optional<QRegion> stored = RegionFromData(regionData_)) return *stored;
  if (transparentColour_.isValid() && !picture_.isNull()) {
    return RegionFromColour(picture_, transparentColour_);
  }
  return QRegion(rect());
}

QRegion TfcImageForm::DeviceOutline(const QRegion& outline, QSize size, QImage::Format format,
                                    qreal scale) {
  if (scale == 1) return outline.intersected(QRect(QPoint(0, 0), size));
  // The outline as a picture of the picture's own format, white inside, painted as the picture
  // is: onto the window's kind of picture, at the scale, with no smoothing.
  QImage inside(size, format);
  inside.fill(Qt::black);
  {
    QPainter painter(&inside);
    for (const QRect& r : outline) painter.fillRect(r, Qt::white);
  }
  QImage device(QSize(qRound(size.width() * scale), qRound(size.height() * scale)),
                QImage::Format_ARGB32_Premultiplied);
  device.fill(Qt::transparent);
  device.setDevicePixelRatio(scale);
  {
    QPainter painter(&device);
    painter.drawImage(0, 0, inside);
  }
  QRegion region;
  for (int y = 0; y < device.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(device.constScanLine(y));
    for (int x = 0; x < device.width();) {
      while (x < device.width() && qRed(row[x]) < 128) ++x;
      const int start = x;
      while (x < device.width() && qRed(row[x]) >= 128) ++x;
      if (x > start) region += QRect(start, y, x - start, 1);
    }
  }
  return region;
}

void TfcImageForm::ApplyDeviceOutline() {
  QWidget* top = window();
  if (outline_.isEmpty() || top->windowHandle() == nullptr) return;
  const qreal scale = top->windowHandle()->devicePixelRatio();
  if (scale == 1 && deviceScale_ == 1) return;  // the toolkit's own outline is exact
  if (scale != deviceScale_ || deviceOutline_.isEmpty()) {
    const QImage::Format format = picture_.isNull() ? QImage::Format_RGB32 : picture_.format();
    deviceOutline_ = DeviceOutline(outline_, size(), format, scale);
    deviceScale_ = scale;
  }
  const QPoint at = mapTo(top, QPoint(0, 0));
  SetNativeShape(top, deviceOutline_.translated(qRound(at.x() * scale), qRound(at.y() * scale)));
}

void TfcImageForm::ApplyOutline() {
  outline_ = Outline();
  deviceOutline_ = QRegion();
  // The mask takes the mouse outside the outline away from the window everywhere, and cuts the
  // window's shape on a desktop without a compositor. A compositor may still draw the whole
  // rectangle (Wayland always does): the window is translucent, and nothing is painted outside
  // the outline, so the corners show what lies behind them.
  window()->setAttribute(Qt::WA_TranslucentBackground);
  window()->setMask(outline_.translated(mapTo(window(), QPoint(0, 0))));
  if (window() != this) window()->installEventFilter(this);
  ApplyDeviceOutline();
}

void TfcImageForm::SetCaptionBarControl(QWidget* control) {
  if (captionBar_) captionBar_->removeEventFilter(this);
  captionBar_ = control;
  if (captionBar_) captionBar_->installEventFilter(this);
  // The window's own state changes end a drag too: minimizing does not hide the caption bar.
  if (window() != this) window()->installEventFilter(this);
}

void TfcImageForm::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  // Never the key colour outside the outline, even where the window system draws it; at a
  // fractional scale, exactly the outline the window system has.
  const qreal scale = devicePixelRatioF();
  if (scale != 1 && scale == deviceScale_ && !deviceOutline_.isEmpty()) {
    ClipInDevicePixels(painter, deviceOutline_, scale);
  } else if (!outline_.isEmpty()) {
    painter.setClipRegion(outline_);
  }
  painter.drawImage(0, 0, picture_);
}

void TfcImageForm::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const QPoint pos = event->position().toPoint();
  // Outside the outline the window is not there, whether or not the system honours the mask.
  const QRegion mask = window()->mask();
  if (!mask.isEmpty() && !mask.contains(mapTo(window(), pos))) return;
  emit MouseDown(event->button(), event->modifiers(), pos);
}

bool TfcImageForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && watched != captionBar_) {
    // Shown, the window has its system handle and is not mapped yet; the screen's scale can
    // change with the screen.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) {
      ApplyDeviceOutline();
    }
    if (tracking_ && (event->type() == QEvent::WindowStateChange ||
                      event->type() == QEvent::WindowBlocked || event->type() == QEvent::Hide)) {
      EndDrag(false);
    }
    if (event->type() == QEvent::WindowStateChange &&
        static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized) &&
        !window()->isMinimized()) {
      ForgetLostPress();
    }
    return false;
  }
  if (watched != captionBar_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        // A press while still tracking means the release of the last one went elsewhere (a
        // window that opened meanwhile took it): that drag is over, without a move.
        if (tracking_) EndDrag(false);
        tracking_ = true;
        dragging_ = false;
        pressGlobal_ = mouse->globalPosition().toPoint();
        windowAtPress_ = window()->frameGeometry().topLeft();
      }
      break;
    }
    case QEvent::MouseMove: {
      if (!tracking_) break;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!mouse->buttons().testFlag(Qt::LeftButton)) {
        EndDrag(false);  // the button came up where this control did not see it
        break;
      }
      const QPoint delta = mouse->globalPosition().toPoint() - pressGlobal_;
      if (!dragging_ &&
          (std::abs(delta.x()) > dragTolerance_ || std::abs(delta.y()) > dragTolerance_)) {
        // A Wayland compositor places windows itself and moves them only on request: it takes
        // the pointer and moves the window live, with no frame.
        if (QGuiApplication::platformName() == QLatin1String("wayland") &&
            window()->windowHandle() != nullptr && window()->windowHandle()->startSystemMove()) {
          tracking_ = false;
          break;
        }
        dragging_ = true;
        frame_ = std::make_unique<DragFrame>(window()->frameGeometry().size());
      }
      if (dragging_) {
        frame_->move(windowAtPress_ + delta);
        frame_->show();
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (tracking_ && mouse->button() == Qt::LeftButton) EndDrag(true);
      break;
    }
    case QEvent::Hide:
    case QEvent::UngrabMouse:
    case QEvent::WindowBlocked:
      // The press was taken away (a menu or a modal window opened, the window hid): no move.
      if (tracking_) EndDrag(false);
      break;
    default:
      break;
  }
  return false;
}

void TfcImageForm::ForgetLostPress() {
  // A button held when the window went away was released elsewhere, and the toolkit still
  // hands every move to the control that took the press: no control under the pointer would
  // light up or go dark again. A release of no button outside every control lets go of it
  // without running anything.
  QWindow* handle = window()->windowHandle();
  if (handle == nullptr) return;
  const QPointF outside(-1, -1);
  QMouseEvent release(QEvent::MouseButtonRelease, outside, handle->mapToGlobal(outside),
                      Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
  QCoreApplication::sendEvent(handle, &release);
}

void TfcImageForm::EndDrag(bool moveWindow) {
  const bool dragged = dragging_;
  const QPoint target = frame_ != nullptr ? frame_->pos() : windowAtPress_;
  tracking_ = false;
  dragging_ = false;
  frame_.reset();
  if (moveWindow && dragged) window()->move(target);
}

}  // namespace zelkor
