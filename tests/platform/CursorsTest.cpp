// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QBitmap>
#include <QGuiApplication>
#include <QTest>

#include "platform/Cursors.h"
#include "platform/Picture.h"
#include "tests/platform/MouseDriver.h"

namespace zelkor {
namespace {

// Checks that the cursor slots reach the widgets bound to them, by reading cursors back from
// pictures in an exposed window. The first test sets, binds and unbinds, comparing each picture's
// cursor after every change. The second sends presses, moves and releases through a mouse driver,
// because the cursor shown by ShowNow ends on pointer events. The slots are reached through static
// calls and are not tied to one window, so each test ends with none of its pictures bound.
QCursor Drawn(QColor colour, QPoint hotSpot) {
  QPixmap pixmap(32, 32);
  pixmap.fill(colour);
  return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

// Pixels count only for bitmap cursors. The shapes are already known to be equal there, so testing
// a alone is enough, and comparing as images goes by content, not by pixmap identity.
bool Same(const QCursor& a, const QCursor& b) {
  if (a.shape() != b.shape() || a.hotSpot() != b.hotSpot()) return false;
  return a.shape() != Qt::BitmapCursor || a.pixmap().toImage() == b.pixmap().toImage();
}

// The pictures are children of top and go with it, so a test may delete one early but must not use
// its pointer afterwards.
struct Window {
  Window() {
    top.resize(300, 200);
    for (int i = 0; i < 2; ++i) {
      cells[i] = new TImage(&top);
      cells[i]->setGeometry(10 + 60 * i, 10, 50, 50);
    }
    other = new TImage(&top);
    other->setGeometry(200, 10, 50, 50);
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
  }
  QWidget top;
  TImage* cells[2];
  TImage* other;
};

TEST(CursorSlot, BoundControlsShowWhatTheSlotHoldsNow) {
  Window w;
  const QCursor cross = Drawn(Qt::green, {15, 15});
  CursorSlot::Set(cross);
  for (TImage* cell : w.cells) CursorSlot::Bind(cell);
  for (TImage* cell : w.cells) EXPECT_TRUE(Same(cell->cursor(), cross));

  const QCursor other = Drawn(Qt::red, {3, 4});
  CursorSlot::Set(other);
  EXPECT_TRUE(Same(CursorSlot::Get(), other));
  for (TImage* cell : w.cells) EXPECT_TRUE(Same(cell->cursor(), other));
  // cursor() on a widget without one of its own gives the parent's, so the attribute is what tells
  // whether a cursor was set here.
  EXPECT_FALSE(w.other->testAttribute(Qt::WA_SetCursor)) << "unbound controls keep the arrow";

  // The hand slot is a slot of its own.
  CursorSlot::Bind(w.other, CursorId::HandPoint);
  CursorSlot::Set(QCursor(Qt::PointingHandCursor), CursorId::HandPoint);
  EXPECT_EQ(w.other->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(Same(w.cells[0]->cursor(), other));

  CursorSlot::Unbind(w.cells[1]);
  CursorSlot::Set(cross);
  EXPECT_TRUE(Same(w.cells[0]->cursor(), cross));
  EXPECT_FALSE(w.cells[1]->testAttribute(Qt::WA_SetCursor)) << "back to the arrow";
  EXPECT_EQ(w.other->cursor().shape(), Qt::PointingHandCursor);

  // A bound control that is gone is forgotten.
  delete w.cells[0];
  // This Set would reach the deleted widget if the slot still held it.
  CursorSlot::Set(other);
  CursorSlot::Unbind(w.other);
}

TEST(CursorSlot, ShowNowStaysUntilTheFirstMoveAfterTheRelease) {
  Window w;
  const QCursor cross = Drawn(Qt::green, {15, 15});
  const QCursor fire = Drawn(Qt::yellow, {15, 15});
  CursorSlot::Set(cross);
  CursorSlot::Bind(w.cells[0]);
  QObject::connect(
      w.cells[0], &TImage::MouseDown,
      [&fire](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { CursorSlot::ShowNow(fire); });
  test::MouseDriver mouse(&w.top);

  mouse.Press(w.cells[0], {20, 20});
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Same(*QGuiApplication::overrideCursor(), fire));
  EXPECT_TRUE(Same(CursorSlot::Get(), cross)) << "the slot keeps the cross-hair";
  mouse.Move(w.cells[0], {25, 25});  // the button is still held
  EXPECT_TRUE(CursorSlot::ShowingNow());
  mouse.Release(w.cells[0], {25, 25});
  EXPECT_TRUE(CursorSlot::ShowingNow()) << "the release alone refreshes nothing";
  // A move of one pixel, from 25 to 26, is enough once the button is up.
  mouse.Move(w.cells[0], {26, 25});
  EXPECT_FALSE(CursorSlot::ShowingNow());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Same(w.cells[0]->cursor(), cross));

  // Two shots without moving: the second press shows the fire cursor again, once.
  mouse.Press(w.cells[0], {26, 25});
  mouse.Release(w.cells[0], {26, 25});
  mouse.Press(w.cells[0], {26, 25});
  EXPECT_TRUE(CursorSlot::ShowingNow());
  mouse.Release(w.cells[0], {26, 25});
  mouse.Move(w.cells[0], {30, 30});
  // Qt stacks override cursors, so a second one pushed by the second press would still be here
  // after the move took one off.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no override left stacked";

  // A press elsewhere after the release also refreshes the pointer.
  mouse.Press(w.cells[0], {30, 30});
  mouse.Release(w.cells[0], {30, 30});
  mouse.Press(w.other, {5, 5});
  EXPECT_FALSE(CursorSlot::ShowingNow());
  mouse.Release(w.other, {5, 5});
  CursorSlot::Unbind(w.cells[0]);
}

}  // namespace
}  // namespace zelkor
