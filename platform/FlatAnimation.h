// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class QTimer;

namespace zelkor {

// A frame-strip animation: the picture holds its frames side by side, and while the animation
// is active a timer shows them one after another, looping forward. The frame reached survives
// a stop, so the next start goes on from there.
class TFlatAnimation : public QWidget {
  Q_OBJECT

 public:
  explicit TFlatAnimation(QWidget* parent = nullptr);
  ~TFlatAnimation() override;

  // A new picture keeps the frame count, frame width and current frame as they are. An empty
  // picture draws nothing, so whatever lies under the control shows through.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

  void SetFrameCount(int count);
  int FrameCount() const { return frameCount_; }
  void SetFrameWidth(int width);
  int FrameWidth() const { return frameWidth_; }
  void SetInterval(int ms) { interval_ = ms; }
  int Interval() const { return interval_; }

  int Frame() const { return frame_; }
  // The part of the picture that a frame shows.
  QRect FrameRect(int frame) const;

  // Starting creates the timer, stopping releases it; neither resets the frame.
  void SetActive(bool active);
  bool Active() const { return timer_ != nullptr; }

  // One timer step: the next frame, wrapping after the last.
  void NextFrame();

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  int frameCount_ = 1;
  int frameWidth_ = 0;
  int interval_ = 100;
  int frame_ = 0;
  QTimer* timer_ = nullptr;
};

}  // namespace zelkor
