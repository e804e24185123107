// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace zelkor {

// The shaped picture form: a child that fills its top-level window and paints the sea under
// every other control. It gives the window its outline and lets the user drag the window by
// a caption-bar control.
class TfcImageForm : public QWidget {
  Q_OBJECT

 public:
  explicit TfcImageForm(QWidget* parent = nullptr);
  ~TfcImageForm() override;

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

  // Pixels of this colour lie outside the outline when no region data is stored.
  void SetTransparentColor(const QColor& colour) { transparentColour_ = colour; }
  QColor TransparentColor() const { return transparentColour_; }

  // A stored region: a 4-byte byte count followed by that many bytes of a rectangle-list
  // region (32-byte header, then the rectangles), all little-endian.
  void SetRegionData(const QByteArray& data) { regionData_ = data; }
  // The region the data describes, or nothing when the data is malformed.
  static std::optional<QRegion> RegionFromData(const QByteArray& data);
  // The pixels of the picture whose colour is not the key colour, as banded rectangles.
  static QRegion RegionFromColour(const QImage& picture, const QColor& key);
  // The stored region when it is sound, otherwise the outline derived from the key colour.
  QRegion Outline() const;
  // Sets the outline as the top-level window's mask and makes the window translucent outside
  // it; call before the window is first shown.
  void ApplyOutline();
  // The outline in the pixels of a screen of this scale: the pixels that the picture's pixels
  // inside the outline cover when the toolkit paints the picture at that scale, found by
  // painting the outline itself the same way. Relative to the form.
  static QRegion DeviceOutline(const QRegion& outline, QSize size, QImage::Format format,
                               qreal scale);

  // A left press on this control followed by a move of more than DragTolerance pixels in
  // either direction drags the window.
  void SetCaptionBarControl(QWidget* control);
  void SetDragTolerance(int pixels) { dragTolerance_ = pixels; }
  bool Dragging() const { return dragging_; }

 signals:
  // A press on the form itself, where no other control covers it.
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EndDrag(bool moveWindow);
  void ForgetLostPress();
  // At a fractional scale the toolkit rounds the outline's rectangles one by one, and its
  // edges need not fall where the painted picture's do: the window system is given the outline
  // in its own pixels instead, before the window is mapped and whenever its scale changes.
  void ApplyDeviceOutline();

  QImage picture_;
  QRegion outline_;        // as applied to the window; nothing painted outside it
  QRegion deviceOutline_;  // the same in the screen's pixels, at deviceScale_
  qreal deviceScale_ = 1;
  QColor transparentColour_;
  QByteArray regionData_;
  QPointer<QWidget> captionBar_;
  int dragTolerance_ = 5;
  bool tracking_ = false;
  bool dragging_ = false;
  QPoint pressGlobal_;
  QPoint windowAtPress_;
  std::unique_ptr<QWidget> frame_;  // the outline that follows the pointer during a drag
};

}  // namespace zelkor
