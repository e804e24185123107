// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FlatAnimation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace zelkor {

// Plays an animation by moving a source rectangle along one wide picture. Each timer tick runs
// NextFrame, which advances the index and requests a repaint; paintEvent then copies the rectangle
// FrameRect gives to the top left corner. Mouse presses go out as MouseDown in the control's own
// coordinates.
TFlatAnimation::TFlatAnimation(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

TFlatAnimation::~TFlatAnimation() = default;

void TFlatAnimation::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void TFlatAnimation::SetFrameCount(int count) {
  // At least 1, because the count is a divisor here and in NextFrame.
  frameCount_ = std::max(1, count);
  // Brings the current frame back into range: frame 7 of a strip cut to 5 becomes 2.
  frame_ %= frameCount_;
  update();
}

void TFlatAnimation::SetFrameWidth(int width) {
  frameWidth_ = std::max(0, width);
  update();
}

QRect TFlatAnimation::FrameRect(int frame) const {
  // The height is the control's, not the picture's; at width 40, frame 3 starts at x = 120.
  return QRect(frame * frameWidth_, 0, frameWidth_, height());
}

void TFlatAnimation::SetActive(bool active) {
  // A repeated start would otherwise leave the earlier timer running beside the new one.
  if (active == Active()) return;
  if (active) {
    timer_ = new QTimer(this);
    // The interval is read only here, so a change while running waits for the next start.
    timer_->setInterval(interval_);
    connect(timer_, &QTimer::timeout, this, &TFlatAnimation::NextFrame);
    timer_->start();
  } else {
    delete timer_;
    // Active() tests this pointer, so it must not outlive the timer.
    timer_ = nullptr;
  }
}

void TFlatAnimation::NextFrame() {
  frame_ = (frame_ + 1) % frameCount_;
  update();
}

void TFlatAnimation::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  // Frames are copied as they are, alpha and all: the strip carries its own surroundings.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QRect source = FrameRect(frame_);
  painter.drawImage(QRect(QPoint(0, 0), source.size()), picture_, source);
}

void TFlatAnimation::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

}  // namespace zelkor
