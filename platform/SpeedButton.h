// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace zelkor {

// A flat picture button with a round face: the rest picture, a larger picture while the
// pointer is over the face, and the pressed picture while a button is held on the face.
class TElSpeedButton : public QWidget {
  Q_OBJECT

 public:
  enum class Look { Normal, MouseIn, Pressed };

  explicit TElSpeedButton(QWidget* parent = nullptr);

  void SetImages(const QImage& normal, const QImage& mouseIn, const QImage& pressed);
  // Pixels of exactly this colour are not drawn.
  void SetTransparentColor(const QColor& colour);

  Look CurrentLook() const;
  // The face is the circle of radius width / 2 about the centre of the rectangle.
  bool OnFace(QPoint pos) const;

 signals:
  // Any button released over the control, and the left button released anywhere after a
  // left press on it.
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  // A left press on the control followed by a left release over it.
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class ReleaseRouter;
  void MakePixmaps();
  void SetHover(bool hover);
  void RecheckPointer();

  QImage images_[3];
  QPixmap pixmaps_[3];
  QColor transparentColour_;
  bool hover_ = false;
  Qt::MouseButtons held_;
};

}  // namespace zelkor
