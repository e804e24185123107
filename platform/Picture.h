// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>
#include <span>
#include <vector>

namespace zelkor {

// A windowless picture control: shows its picture at (0, 0) and reports presses on itself.
// Presses never travel on to the control below, so a picture lying over the sea is no shot.
class TImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)

 public:
  explicit TImage(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  // For drawing straight into the picture; call Repaint() or update() afterwards.
  QImage& PictureRef() { return picture_; }
  // When on, the control takes the size of every picture it is given.
  void SetAutoSize(bool on);
  // Paints the control on screen now, not at the next idle moment.
  void Repaint() { repaint(); }

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  // A left press on the control followed by a left release over it.
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  int tag_ = 0;
  bool autoSize_ = false;
  bool leftDown_ = false;
};

// Puts the pictures of picture controls on screen at once: drawn straight into their window's
// picture and handed to the screen in one pass, without a paint event for each. Done only where
// that shows exactly what their own paint would: the controls are children of one exposed
// window at a pixel ratio of 1, each visible, unmasked, without an effect or a visible child,
// covered whole by an opaque picture, lying inside the window's outline and under no visible
// sibling stacked above it. Pending repaints of other controls stay pending: nothing visible
// lies over these controls, so none of them covers what is drawn here.
class PicturePass {
 public:
  // False, with nothing drawn, when any of `controls` does not qualify: the caller then
  // repaints them the usual way.
  bool Show(std::span<TImage* const> controls);

 private:
  // The screen area of the last places shown and whether they lay inside the outline they were
  // checked against, worked out again only when the places or the outline change.
  std::vector<QRect> places_;
  QRegion outline_;
  QRegion region_;
  bool insideOutline_ = false;
};

}  // namespace zelkor
