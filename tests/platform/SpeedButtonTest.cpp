// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCursor>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include "platform/SpeedButton.h"
#include "tests/platform/MouseDriver.h"

namespace zelkor {
namespace {

const QColor kKey(0, 255, 255);
const QColor kSea(20, 40, 160);

QImage Icon(int size, QColor colour) {
  QImage icon(size, size, QImage::Format_RGB32);
  icon.fill(colour);
  icon.setPixelColor(0, 0, kKey);  // one key-coloured corner pixel
  return icon;
}

struct Window {
  Window() {
    top.resize(300, 200);
    top.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, kSea);
    top.setPalette(palette);
    button = new TElSpeedButton(&top);
    button->setGeometry(100, 50, 74, 50);
    button->SetImages(Icon(16, Qt::red), Icon(32, Qt::green), Icon(16, Qt::yellow));
    button->SetTransparentColor(kKey);
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
  }

  QImage Shown() { return top.grab(button->geometry()).toImage(); }

  QWidget top;
  TElSpeedButton* button;
};

TEST(SpeedButton, HoversOnlyOverTheRoundFace) {
  Window w;
  test::MouseDriver mouse(&w.top);
  struct Case {
    QPoint pos;
    bool face;
  };
  const Case cases[] = {
      {{37, 25}, true},  {{0, 25}, true}, {{73, 25}, true}, {{37, 0}, true},
      {{37, 49}, true},  {{2, 2}, false}, {{71, 2}, false}, {{2, 47}, false},
      {{71, 47}, false}, {{5, 3}, false}, {{12, 8}, true},
  };
  // The pointer comes from the sea: the toolkit drops a move to where the pointer already is,
  // and an earlier window may have left it over this very point.
  mouse.Move(w.button, {-20, 25});
  ASSERT_EQ(w.button->CurrentLook(), TElSpeedButton::Look::Normal);
  for (const Case& c : cases) {
    mouse.Move(w.button, c.pos);
    EXPECT_EQ(w.button->CurrentLook(),
              c.face ? TElSpeedButton::Look::MouseIn : TElSpeedButton::Look::Normal)
        << c.pos.x() << "," << c.pos.y();
  }
  mouse.Move(w.button, {37, 25});
  mouse.Move(w.button, {-20, 25});
  EXPECT_EQ(w.button->CurrentLook(), TElSpeedButton::Look::Normal) << "left the control";
}

// While a modal window is open the button hears nothing of the pointer; once it closes the
// button looks where the pointer has gone.
TEST(SpeedButton, LooksForThePointerAgainWhenAModalWindowCloses) {
  Window w;
  test::MouseDriver mouse(&w.top);
  mouse.Move(w.button, {-20, 25});
  mouse.Move(w.button, {37, 25});
  ASSERT_EQ(w.button->CurrentLook(), TElSpeedButton::Look::MouseIn);
  QDialog modal(&w.top);
  modal.setModal(true);
  modal.resize(60, 40);
  modal.show();
  QCursor::setPos(w.top.mapToGlobal(QPoint(10, 10)));
  modal.hide();
  EXPECT_EQ(w.button->CurrentLook(), TElSpeedButton::Look::Normal);

  // And the other way: the pointer came onto the face while the window was blocked.
  modal.show();
  QCursor::setPos(w.button->mapToGlobal(QPoint(37, 25)));
  modal.hide();
  EXPECT_EQ(w.button->CurrentLook(), TElSpeedButton::Look::MouseIn);
}

// A button shown in a window already on screen looks where the pointer is, on its face or off.
TEST(SpeedButton, LooksForThePointerWhenShownInAWindowOnScreen) {
  Window w;
  struct Case {
    QPoint pos;
    TElSpeedButton::Look look;
  };
  const Case cases[] = {{{37, 25}, TElSpeedButton::Look::MouseIn},
                        {{2, 2}, TElSpeedButton::Look::Normal},
                        {{-20, 25}, TElSpeedButton::Look::Normal}};
  for (const Case& c : cases) {
    w.button->hide();
    QCursor::setPos(w.button->mapToGlobal(c.pos));
    w.button->show();
    EXPECT_EQ(w.button->CurrentLook(), c.look) << c.pos.x() << "," << c.pos.y();
  }
}

TEST(SpeedButton, DrawsTheCurrentIconCentredWithoutItsKeyColourAndAnEdgeOnlyWhenActive) {
  Window w;
  test::MouseDriver mouse(&w.top);
  mouse.Move(w.button, {-20, 25});
  QImage shown = w.Shown();
  EXPECT_EQ(shown.pixelColor(37, 25), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(29, 17), kSea) << "the key-coloured pixel lets the sea through";
  EXPECT_EQ(shown.pixelColor(30, 17), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(28, 17), kSea);
  // No edge at rest: the whole rim of the ellipse shows the sea.
  EXPECT_EQ(shown.pixelColor(37, 0), kSea);
  EXPECT_EQ(shown.pixelColor(0, 25), kSea);

  mouse.Move(w.button, {37, 25});
  shown = w.Shown();
  EXPECT_EQ(shown.pixelColor(21, 9), kSea) << "key-coloured pixel of the hover icon";
  EXPECT_EQ(shown.pixelColor(22, 9), QColor(Qt::green));
  const QColor topRimHover = shown.pixelColor(37, 0);
  const QColor bottomRimHover = shown.pixelColor(37, 49);
  EXPECT_GT(topRimHover.lightness(), kSea.lightness()) << "raised: lit from above";
  EXPECT_LT(bottomRimHover.lightness(), kSea.lightness());

  mouse.Press(w.button, {37, 25});
  shown = w.Shown();
  EXPECT_EQ(shown.pixelColor(37, 25), QColor(Qt::yellow));
  EXPECT_LT(shown.pixelColor(37, 0).lightness(), kSea.lightness()) << "sunken: shaded above";
  EXPECT_GT(shown.pixelColor(37, 49).lightness(), kSea.lightness());
  mouse.Release(w.button, {37, 25});
}

TEST(SpeedButton, RaisesMouseUpForAnyButtonOverItAndForTheLeftButtonAnywhereAfterALeftPress) {
  struct Case {
    const char* what;
    Qt::MouseButton button;
    QPoint release;
    bool mouseUp;
    bool click;
  };
  const Case cases[] = {
      {"left over the face", Qt::LeftButton, {37, 25}, true, true},
      {"left in a corner", Qt::LeftButton, {1, 1}, true, true},
      {"left far away", Qt::LeftButton, {150, 120}, true, false},
      {"right over it", Qt::RightButton, {37, 25}, true, false},
      {"middle over it", Qt::MiddleButton, {60, 40}, true, false},
      {"right far away", Qt::RightButton, {150, 120}, false, false},
  };
  for (const Case& c : cases) {
    Window w;
    test::MouseDriver mouse(&w.top);
    QSignalSpy ups(w.button, &TElSpeedButton::MouseUp);
    QSignalSpy clicks(w.button, &TElSpeedButton::Click);
    mouse.Press(w.button, {37, 25}, c.button);
    EXPECT_EQ(w.button->CurrentLook(), TElSpeedButton::Look::Pressed) << c.what;
    mouse.Release(w.button, c.release, c.button);
    ASSERT_EQ(ups.count(), c.mouseUp ? 1 : 0) << c.what;
    if (c.mouseUp) {
      EXPECT_EQ(ups[0][0].value<Qt::MouseButton>(), c.button) << c.what;
    }
    EXPECT_EQ(clicks.count(), c.click ? 1 : 0) << c.what;
    EXPECT_NE(w.button->CurrentLook(), TElSpeedButton::Look::Pressed) << c.what;
  }
}

TEST(SpeedButton, TakesARightOrMiddleReleaseOverItAfterAPressElsewhere) {
  Window w;
  auto* other = new TElSpeedButton(&w.top);
  other->setGeometry(10, 120, 74, 50);
  other->show();
  test::MouseDriver mouse(&w.top);
  QSignalSpy ups(w.button, &TElSpeedButton::MouseUp);
  QSignalSpy otherUps(other, &TElSpeedButton::MouseUp);

  // From the sea: the release of a right or middle button goes to the control under the pointer.
  mouse.Press(&w.top, {20, 20}, Qt::RightButton);
  mouse.Release(w.button, {30, 20}, Qt::RightButton);
  ASSERT_EQ(ups.count(), 1);
  EXPECT_EQ(ups[0][0].value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(ups[0][2].toPoint(), QPoint(30, 20));

  // From one button to another.
  mouse.Press(other, {37, 25}, Qt::MiddleButton);
  mouse.Release(w.button, {37, 25}, Qt::MiddleButton);
  EXPECT_EQ(ups.count(), 2);
  EXPECT_EQ(otherUps.count(), 0);

  // The left button's release belongs to the control that took the press.
  mouse.Press(&w.top, {20, 20});
  mouse.Release(w.button, {37, 25});
  EXPECT_EQ(ups.count(), 2);
}

}  // namespace
}  // namespace zelkor
