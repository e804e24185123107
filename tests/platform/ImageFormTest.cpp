// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "assets/Resources.h"
#include "platform/ImageForm.h"
#include "platform/Picture.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"
#include "tests/platform/MouseDriver.h"

namespace zelkor {
namespace {

// The top of the window outline and the start of its curved lower edge: full width down to
// row 403, then narrowing bands.
const std::vector<QRect> kOutline = {
    QRect(QPoint(0, 0), QPoint(639, 403)),   QRect(QPoint(1, 404), QPoint(638, 407)),
    QRect(QPoint(2, 408), QPoint(637, 409)), QRect(QPoint(3, 410), QPoint(636, 411)),
    QRect(QPoint(4, 412), QPoint(635, 412)), QRect(QPoint(284, 479), QPoint(355, 479)),
};

void PutInt32(QByteArray& data, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) data.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void PutRect(QByteArray& data, const QRect& r) {
  PutInt32(data, r.left());
  PutInt32(data, r.top());
  PutInt32(data, r.right() + 1);
  PutInt32(data, r.bottom() + 1);
}

QByteArray RegionData(const std::vector<QRect>& rects, QRect bounds = QRect(0, 0, 640, 480)) {
  QByteArray data;
  const auto count = static_cast<int32_t>(rects.size());
  PutInt32(data, 32 + 16 * count);
  PutInt32(data, 32);
  PutInt32(data, 1);
  PutInt32(data, count);
  PutInt32(data, 16 * count);
  PutRect(data, bounds);
  for (const QRect& r : rects) PutRect(data, r);
  return data;
}

void SetInt32At(QByteArray& data, int offset, int32_t value) {
  QByteArray bytes;
  PutInt32(bytes, value);
  data.replace(offset, 4, bytes);
}

TEST(RegionFromData, GivesExactlyTheStoredBands) {
  const std::optional<QRegion> region = TfcImageForm::RegionFromData(RegionData(kOutline));
  ASSERT_TRUE(region.has_value());
  const std::vector<QRect> bands(region->begin(), region->end());
  EXPECT_EQ(bands, kOutline);
  EXPECT_EQ(region->boundingRect(), QRect(0, 0, 640, 480));
  // Right and bottom are exclusive in the stored form.
  EXPECT_TRUE(region->contains(QPoint(639, 403)));
  EXPECT_FALSE(region->contains(QPoint(0, 404)));
  EXPECT_FALSE(region->contains(QPoint(639, 404)));
  EXPECT_TRUE(region->contains(QPoint(1, 404)));
  EXPECT_TRUE(region->contains(QPoint(355, 479)));
  EXPECT_FALSE(region->contains(QPoint(356, 479)));
  EXPECT_FALSE(region->contains(QPoint(283, 479)));
}

TEST(RegionFromData, RejectsEveryTruncation) {
  const QByteArray data = RegionData(kOutline);
  for (qsizetype size = 0; size < data.size(); ++size) {
    EXPECT_FALSE(TfcImageForm::RegionFromData(data.left(size)).has_value()) << size << " bytes";
  }
}

TEST(RegionFromData, RejectsInconsistentData) {
  struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
  };
  const std::vector<Case> cases = {
      {"byte count too large", [](QByteArray& d) { SetInt32At(d, 0, 32 + 16 * 7); }},
      {"byte count too small", [](QByteArray& d) { SetInt32At(d, 0, 32 + 16 * 5); }},
      {"header size", [](QByteArray& d) { SetInt32At(d, 4, 28); }},
      {"region type", [](QByteArray& d) { SetInt32At(d, 8, 2); }},
      {"more rectangles than stored", [](QByteArray& d) { SetInt32At(d, 12, 7); }},
      {"negative count", [](QByteArray& d) { SetInt32At(d, 12, -1); }},
      {"huge count", [](QByteArray& d) { SetInt32At(d, 12, 0x7FFFFFFF); }},
      {"list size", [](QByteArray& d) { SetInt32At(d, 16, 16 * 5); }},
      {"empty rectangle", [](QByteArray& d) { SetInt32At(d, 36 + 8, 0); }},
      {"rectangle outside the bounds", [](QByteArray& d) { SetInt32At(d, 36 + 12, 481); }},
      {"no rectangles", [](QByteArray& d) { d = RegionData({}); }},
  };
  for (const Case& c : cases) {
    QByteArray data = RegionData(kOutline);
    c.damage(data);
    EXPECT_FALSE(TfcImageForm::RegionFromData(data).has_value()) << c.what;
  }
}

TEST(ImageFormOutline, FallsBackToTheKeyColourWhenTheStoredRegionIsBad) {
  const QColor key(252, 4, 4);
  QImage sea(8, 4, QImage::Format_RGB32);
  sea.fill(QColor(10, 20, 200));
  // The two lower corners are the key colour.
  for (int x : {0, 1, 6, 7}) sea.setPixelColor(x, 3, key);
  sea.setPixelColor(0, 2, key);
  sea.setPixelColor(7, 2, key);
  // Close to the key colour is not the key colour.
  sea.setPixelColor(3, 0, QColor(252, 4, 5));

  TfcImageForm form;
  form.resize(8, 4);
  form.SetPicture(sea);
  form.SetTransparentColor(key);
  form.SetRegionData(QByteArray("\x10\x00\x00\x00garbage", 11));
  QRegion expected(0, 0, 8, 2);
  expected += QRect(1, 2, 6, 1);
  expected += QRect(2, 3, 4, 1);
  EXPECT_EQ(form.Outline(), expected);

  form.SetRegionData(RegionData({QRect(0, 0, 5, 5)}));
  EXPECT_EQ(form.Outline(), QRegion(0, 0, 5, 5));
}

// A window laid out like the game's: the form filling it, a title strip on top of it and one
// more picture beside the strip.
struct Window {
  Window() {
    top.setWindowFlag(Qt::FramelessWindowHint);
    top.resize(640, 480);
    top.move(100, 100);
    form = new TfcImageForm(&top);
    form->setGeometry(0, 0, 640, 480);
    QImage sea(640, 480, QImage::Format_RGB32);
    sea.fill(QColor(20, 40, 160));
    form->SetPicture(sea);
    title = new TImage(form);
    title->setGeometry(45, 0, 553, 21);
    system = new TImage(form);
    system->setGeometry(0, 0, 45, 21);
    form->SetCaptionBarControl(title);
    form->SetDragTolerance(5);
    form->SetRegionData(RegionData(kOutline));
    form->ApplyOutline();
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
  }

  // Other top-level widgets showing: the drag frame when there is one.
  static std::vector<QWidget*> Frames(const QWidget* besides) {
    std::vector<QWidget*> frames;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != besides && w->isVisible()) frames.push_back(w);
    }
    return frames;
  }

  QWidget top;
  TfcImageForm* form;
  TImage* title;
  TImage* system;
};

TEST(ImageFormDrag, StartsOnlyBeyondTheToleranceAndMovesTheWindowOnRelease) {
  struct Case {
    QPoint move;
    bool drags;
  };
  const Case cases[] = {
      {{5, 5}, false}, {{-5, -5}, false}, {{6, 0}, true}, {{0, -6}, true}, {{-40, 30}, true},
  };
  for (const Case& c : cases) {
    Window w;
    test::MouseDriver mouse(&w.top);
    const QPoint start = w.top.pos();
    const QPoint press(100, 10);
    mouse.Press(w.title, press);
    mouse.Move(w.title, press + c.move);
    EXPECT_EQ(w.form->Dragging(), c.drags) << c.move.x() << "," << c.move.y();
    const std::vector<QWidget*> frames = Window::Frames(&w.top);
    ASSERT_EQ(frames.size(), c.drags ? 1u : 0u);
    if (c.drags) {
      // The frame has the window's size and keeps the pointer's offset within the window.
      EXPECT_EQ(frames[0]->frameGeometry(), QRect(start + c.move, w.top.size()));
      EXPECT_EQ(w.top.pos(), start) << "the window itself does not follow the pointer";
    }
    mouse.Release(w.title, press + c.move);
    EXPECT_TRUE(Window::Frames(&w.top).empty());
    EXPECT_FALSE(w.form->Dragging());
    EXPECT_EQ(w.top.pos(), c.drags ? start + c.move : start);
  }
}

TEST(ImageFormDrag, OnceStartedFollowsThePointerBackInsideTheTolerance) {
  Window w;
  test::MouseDriver mouse(&w.top);
  const QPoint start = w.top.pos();
  mouse.Press(w.title, {100, 10});
  mouse.Move(w.title, {120, 10});
  mouse.Move(w.title, {102, 11});
  mouse.Release(w.title, {102, 11});
  EXPECT_EQ(w.top.pos(), start + QPoint(2, 1));
}

TEST(ImageFormDrag, NeverStartsFromAnotherControlTheFormOrAnotherButton) {
  Window w;
  test::MouseDriver mouse(&w.top);
  const QPoint start = w.top.pos();
  QSignalSpy formPresses(w.form, &TfcImageForm::MouseDown);

  mouse.Press(w.system, {10, 10});
  mouse.Move(w.system, {60, 50});
  EXPECT_FALSE(w.form->Dragging());
  mouse.Release(w.system, {60, 50});

  mouse.Press(w.form, {300, 200});
  mouse.Move(w.form, {350, 250});
  EXPECT_FALSE(w.form->Dragging());
  mouse.Release(w.form, {350, 250});

  mouse.Press(w.title, {100, 10}, Qt::RightButton);
  mouse.Move(w.title, {150, 60});
  EXPECT_FALSE(w.form->Dragging());
  mouse.Release(w.title, {150, 60}, Qt::RightButton);

  EXPECT_EQ(w.top.pos(), start);
  EXPECT_TRUE(Window::Frames(&w.top).empty());
  // Only the press on the open sea reached the form; the title strip keeps its presses.
  EXPECT_EQ(formPresses.count(), 1);
}

// Whatever takes the release away ends the drag where it stands: the frame goes at once, the
// release that comes later moves nothing, and the next press starts a drag of its own.
TEST(ImageFormDrag, EndsWithoutAMoveWhenAModalWindowOrMinimizingTakesTheRelease) {
  struct Case {
    const char* Name;
    std::function<void(Window&, QDialog&)> Interrupt, Undo;
  };
  const Case cases[] = {
      {"a modal window opens", [](Window&, QDialog& modal) { modal.show(); },
       [](Window&, QDialog& modal) { modal.hide(); }},
      {"the window is minimized", [](Window& w, QDialog&) { w.top.showMinimized(); },
       [](Window& w, QDialog&) { w.top.showNormal(); }},
  };
  auto dragFrameShows = [](const Window& w) {
    for (const QWidget* other : Window::Frames(&w.top)) {
      if (other->size() == w.top.size()) return true;
    }
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Window w;
    QDialog modal(&w.top);
    modal.setModal(true);
    modal.resize(200, 100);
    test::MouseDriver mouse(&w.top);
    const QPoint start = w.top.pos();
    mouse.Press(w.title, {100, 10});
    mouse.Move(w.title, {140, 40});
    ASSERT_TRUE(w.form->Dragging());
    ASSERT_TRUE(dragFrameShows(w));
    c.Interrupt(w, modal);
    EXPECT_FALSE(w.form->Dragging());
    EXPECT_FALSE(dragFrameShows(w));
    c.Undo(w, modal);
    mouse.Release(w.title, {140, 40});
    EXPECT_EQ(w.top.pos(), start);

    mouse.Press(w.title, {100, 10});
    mouse.Move(w.title, {102, 10});
    mouse.Release(w.title, {102, 10});
    EXPECT_EQ(w.top.pos(), start) << "a move within the tolerance moves nothing";
    mouse.Press(w.title, {100, 10});
    mouse.Move(w.title, {130, 10});
    mouse.Release(w.title, {130, 10});
    EXPECT_EQ(w.top.pos(), start + QPoint(30, 0));
  }
}

// The window minimized in the middle of a drag, the button released while it was away (the
// release went to another program) and the window restored: the controls follow the pointer
// again, as if the press had never been.
TEST(ImageFormDrag, AfterARestoreTheControlsFollowThePointerAgain) {
  Window w;
  auto* button = new TElSpeedButton(w.form);
  button->setGeometry(284, 300, 74, 50);
  button->show();
  test::MouseDriver mouse(&w.top);
  const QPoint start = w.top.pos();
  mouse.Press(w.title, {100, 10});
  mouse.Move(w.title, {250, 300});
  ASSERT_TRUE(w.form->Dragging());
  w.top.showMinimized();
  w.top.showNormal();

  // The window system's moves from now on: no button held, and no release ever came.
  auto moveTo = [&](QPoint inButton) {
    const QPoint local = button->mapTo(&w.top, inButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(w.top.mapToGlobal(local)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.top.windowHandle(), &move);
  };
  moveTo({30, 25});
  moveTo({37, 25});
  EXPECT_EQ(button->CurrentLook(), TElSpeedButton::Look::MouseIn);
  moveTo({-30, 25});
  EXPECT_EQ(button->CurrentLook(), TElSpeedButton::Look::Normal);
  EXPECT_EQ(w.top.pos(), start);
  EXPECT_FALSE(w.form->Dragging());
  // Let the test tool know the button is up again.
  mouse.Release(w.title, {250, 300});
}

TEST(ImageFormDrag, TimersGoOnFiringDuringADrag) {
  Window w;
  test::MouseDriver mouse(&w.top);
  TTimer timer;
  timer.SetInterval(10);
  int ticks = 0;
  QObject::connect(&timer, &TTimer::Timer, [&ticks] { ++ticks; });
  mouse.Press(w.title, {100, 10});
  mouse.Move(w.title, {140, 40});
  ASSERT_TRUE(w.form->Dragging());
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 2; }, 2000));
  EXPECT_TRUE(w.form->Dragging());
  mouse.Release(w.title, {140, 40});
}

TEST(ImageForm, ReportsPressesOfEveryButtonOnTheSeaInsideTheOutlineOnly) {
  Window w;
  test::MouseDriver mouse(&w.top);
  QSignalSpy presses(w.form, &TfcImageForm::MouseDown);
  mouse.Press(w.form, {320, 100}, Qt::RightButton);
  mouse.Release(w.form, {320, 100}, Qt::RightButton);
  mouse.Press(w.form, {320, 479}, Qt::MiddleButton);
  mouse.Release(w.form, {320, 479}, Qt::MiddleButton);
  // A lower corner is outside the window.
  mouse.Press(w.form, {3, 476});
  mouse.Release(w.form, {3, 476});
  ASSERT_EQ(presses.count(), 2);
  EXPECT_EQ(presses[0][0].value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(presses[0][2].toPoint(), QPoint(320, 100));
  EXPECT_EQ(presses[1][0].value<Qt::MouseButton>(), Qt::MiddleButton);
  EXPECT_EQ(w.top.mask(), TfcImageForm::RegionFromData(RegionData(kOutline)).value());
}

// A compositor may draw the whole rectangle of a shaped window: the window and the drag frame
// are translucent, and nothing is painted outside the outline or inside the frame's ring.
TEST(ImageForm, PaintsNothingOutsideTheOutlineAndTheDragFrameOnlyItsRing) {
  Window w;
  EXPECT_TRUE(w.top.testAttribute(Qt::WA_TranslucentBackground));
  const QImage shot = w.top.grab().toImage();
  EXPECT_EQ(qAlpha(shot.pixel(3, 476)), 0) << "a lower corner";
  EXPECT_EQ(qAlpha(shot.pixel(639, 479)), 0) << "a lower corner";
  EXPECT_EQ(shot.pixelColor(320, 300), QColor(20, 40, 160));
  EXPECT_EQ(shot.pixelColor(320, 479), QColor(20, 40, 160));

  test::MouseDriver mouse(&w.top);
  mouse.Press(w.title, {100, 10});
  mouse.Move(w.title, {140, 40});
  const std::vector<QWidget*> frames = Window::Frames(&w.top);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0]->testAttribute(Qt::WA_TranslucentBackground));
  const QImage frame = frames[0]->grab().toImage();
  for (QPoint ring : {QPoint(0, 0), QPoint(2, 240), QPoint(637, 479), QPoint(320, 1)}) {
    EXPECT_EQ(qAlpha(frame.pixel(ring)), 255) << ring.x() << "," << ring.y();
  }
  for (QPoint middle : {QPoint(3, 3), QPoint(320, 240), QPoint(636, 476)}) {
    EXPECT_EQ(qAlpha(frame.pixel(middle)), 0) << middle.x() << "," << middle.y();
  }
  mouse.Release(w.title, {140, 40});
}

TEST(ImageFormOutline, TheGamesStoredOutlineIsTheSeaWithoutItsKeyColour) {
  const QByteArray stored =
      assets::LayoutData(QStringLiteral("TFRMMAIN"), QStringLiteral("RegionData"));
  const QImage sea = assets::LayoutPicture(QStringLiteral("TFRMMAIN"), QStringLiteral("imgForm"));
  ASSERT_FALSE(stored.isEmpty());
  ASSERT_EQ(sea.size(), QSize(640, 480));
  const std::optional<QRegion> outline = TfcImageForm::RegionFromData(stored);
  ASSERT_TRUE(outline.has_value());
  EXPECT_EQ(outline->rectCount(), 71);
  EXPECT_EQ(*outline, TfcImageForm::RegionFromColour(sea, QColor(252, 4, 4)));
}

// At any scale the outline in the screen's pixels is what the sea shows when painted at that
// scale, without its key colour: no pixel of the edge missing or extra.
TEST(ImageFormOutline, InTheScreensPixelsItIsThePaintedSeaWithoutItsKeyColour) {
  const QRegion outline = *TfcImageForm::RegionFromData(
      assets::LayoutData(QStringLiteral("TFRMMAIN"), QStringLiteral("RegionData")));
  const QImage sea = assets::LayoutPicture(QStringLiteral("TFRMMAIN"), QStringLiteral("imgForm"))
                         .convertToFormat(QImage::Format_RGB32);
  const QColor key(252, 4, 4);
  for (const qreal scale : {1.0, 1.1, 1.25, 1.33, 1.5, 1.75, 2.0, 2.25, 3.0}) {
    SCOPED_TRACE(scale);
    QImage painted(QSize(qRound(640 * scale), qRound(480 * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    painted.fill(key);
    painted.setDevicePixelRatio(scale);
    {
      QPainter painter(&painted);
      painter.drawImage(0, 0, sea);
    }
    painted.setDevicePixelRatio(1);
    const QRegion expected = TfcImageForm::RegionFromColour(painted, key);
    const QRegion device = TfcImageForm::DeviceOutline(outline, sea.size(), sea.format(), scale);
    EXPECT_TRUE((device - expected).isEmpty()) << (device - expected).boundingRect().y();
    EXPECT_TRUE((expected - device).isEmpty()) << (expected - device).boundingRect().y();
  }
}

}  // namespace
}  // namespace zelkor
