// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FlatAnimation.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

namespace zelkor {
namespace {

// Paints the animation control inside a small parent and reads pixels back to learn which frame is
// on show. Each frame of the strip has its own plain colour and the background differs from all
// four, so a single pixel tells the frames apart and also tells a drawn control from an empty one.
// Frames are stepped by hand where the picture matters, and by the control's own timer where
// starting and stopping do.
const QColor kFrameColours[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
const QColor kBackground(10, 20, 30);

// A 68 x 11 strip of four 17 x 11 frames, each a plain colour.
QImage Strip() {
  QImage strip(68, 11, QImage::Format_RGB32);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 17; ++x) strip.setPixelColor(f * 17 + x, y, kFrameColours[f]);
  return strip;
}

class FlatAnimationTest : public testing::Test {
 protected:
  FlatAnimationTest() {
    parent.resize(40, 30);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, kBackground);
    parent.setPalette(palette);
    anim.setGeometry(10, 10, 17, 11);
    anim.SetFrameCount(4);
    anim.SetFrameWidth(17);
  }
  // What the control shows: its corners and centre, over its parent's background.
  QColor Shown() {
    // Grabs the parent rather than the control, so that the background behind an empty control is
    // seen too.
    const QImage shot = parent.grab().toImage();
    const QColor centre = shot.pixelColor(10 + 8, 10 + 5);
    EXPECT_EQ(shot.pixelColor(10, 10), centre);
    EXPECT_EQ(shot.pixelColor(10 + 16, 10 + 10), centre);
    return centre;
  }

  QWidget parent;
  // Declared after its parent and so destroyed first, which takes it off the parent's list of
  // children; otherwise the parent would try to delete a member.
  TFlatAnimation anim{&parent};
};

TEST_F(FlatAnimationTest, StepsThroughTheFramesAndWraps) {
  anim.SetPicture(Strip());
  const int expected[] = {0, 1, 2, 3, 0, 1};
  for (int frame : expected) {
    EXPECT_EQ(anim.Frame(), frame);
    EXPECT_EQ(anim.FrameRect(frame), QRect(frame * 17, 0, 17, 11));
    EXPECT_EQ(Shown(), kFrameColours[frame]) << "frame " << frame;
    anim.NextFrame();
  }
}

TEST_F(FlatAnimationTest, EmptyPictureLeavesTheBackgroundVisible) {
  anim.SetPicture(QImage());
  EXPECT_EQ(Shown(), kBackground);
  anim.NextFrame();
  EXPECT_EQ(Shown(), kBackground);
}

TEST_F(FlatAnimationTest, TimerExistsOnlyWhileActive) {
  EXPECT_FALSE(anim.Active());
  EXPECT_EQ(anim.findChild<QTimer*>(), nullptr);
  anim.SetActive(true);
  const QTimer* timer = anim.findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 100);
  EXPECT_TRUE(timer->isActive());
  EXPECT_FALSE(timer->isSingleShot());
  anim.SetActive(true);  // starting again makes no second timer
  EXPECT_EQ(anim.findChildren<QTimer*>().size(), 1);
  anim.SetActive(false);
  EXPECT_EQ(anim.findChild<QTimer*>(), nullptr);
}

TEST_F(FlatAnimationTest, TimerAdvancesAndAStopKeepsTheFrame) {
  anim.SetPicture(Strip());
  anim.SetActive(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return anim.Frame() == 2; }, 5000));
  anim.SetActive(false);
  // Longer than two 100 ms intervals, so a timer still running would have moved the frame.
  QTest::qWait(250);
  EXPECT_EQ(anim.Frame(), 2);  // no timer, no steps
  anim.SetActive(true);
  EXPECT_EQ(anim.Frame(), 2);  // resumes where it stopped
  EXPECT_TRUE(QTest::qWaitFor([&] { return anim.Frame() == 3; }, 5000));
}

}  // namespace
}  // namespace zelkor
