// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCursor>
#include <QWidget>

namespace zelkor {

// Numbered slots of the screen cursor table that controls show by reference.
enum class CursorId {
  SQLWait = -17,    // crSQLWait, reused as the game cursor
  HandPoint = -21,  // crHandPoint, the hand over links
};

// A control bound to a slot shows whatever cursor the slot holds at that moment: putting a new
// cursor into the slot changes the pointer over every bound control at once.
class CursorSlot {
 public:
  static void Set(const QCursor& cursor, CursorId slot = CursorId::SQLWait);
  static QCursor Get(CursorId slot = CursorId::SQLWait);
  static void Bind(QWidget* widget, CursorId slot = CursorId::SQLWait);
  // Back to the default arrow, no longer following any slot.
  static void Unbind(QWidget* widget);

  // Puts a cursor on screen at once, past every slot. It stays until the pointer's cursor is
  // next refreshed: the first movement with no button held, or the next press, after the
  // release.
  static void ShowNow(const QCursor& cursor);
  // Whether a cursor put up by ShowNow is still on screen.
  static bool ShowingNow();
};

}  // namespace zelkor
