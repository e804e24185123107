// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Cursors.h"

#include <algorithm>
#include <vector>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

namespace zelkor {

namespace {

struct Slot {
  CursorId id;
  QCursor cursor;
  std::vector<QPointer<QWidget>> bound;
};

// The two slots the game uses, with the cursors they hold before the program sets them.
std::vector<Slot>& Slots() {
  // Never destroyed: cursors must not outlive the application's windowing system.
  static auto* table =
      new std::vector<Slot>{{CursorId::SQLWait, QCursor(Qt::BusyCursor), {}},
                            {CursorId::HandPoint, QCursor(Qt::PointingHandCursor), {}}};
  return *table;
}

Slot& Find(CursorId id) {
  auto& table = Slots();
  return *std::find_if(table.begin(), table.end(), [id](const Slot& s) { return s.id == id; });
}

void Forget(QWidget* widget) {
  for (Slot& slot : Slots()) {
    std::erase_if(slot.bound,
                  [widget](const QPointer<QWidget>& w) { return w.isNull() || w == widget; });
  }
}

// Keeps a cursor shown by ShowNow on screen until the pointer's cursor would next be refreshed
// from the control under it: the first movement with no button held, or a new press, once the
// buttons have been released. While a button is held the pressed control keeps the pointer.
class ShownCursor : public QObject {
 public:
  void Show(const QCursor& cursor) {
    if (showing_) {
      QGuiApplication::changeOverrideCursor(cursor);
    } else {
      QGuiApplication::setOverrideCursor(cursor);
      showing_ = true;
      qApp->installEventFilter(this);
    }
    released_ = false;
  }

  bool Showing() const { return showing_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) released_ = true;
        break;
      case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) End();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (released_) End();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void End() {
    if (!showing_) return;
    showing_ = false;
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
  }

  bool showing_ = false;
  bool released_ = false;
};

ShownCursor& Shown() {
  static ShownCursor* shown = new ShownCursor;  // lives as long as the application
  return *shown;
}

}  // namespace

void CursorSlot::Set(const QCursor& cursor, CursorId id) {
  Slot& slot = Find(id);
  slot.cursor = cursor;
  std::erase_if(slot.bound, [](const QPointer<QWidget>& w) { return w.isNull(); });
  for (const QPointer<QWidget>& widget : slot.bound) widget->setCursor(cursor);
}

QCursor CursorSlot::Get(CursorId id) { return Find(id).cursor; }

void CursorSlot::Bind(QWidget* widget, CursorId id) {
  Forget(widget);
  Slot& slot = Find(id);
  slot.bound.emplace_back(widget);
  widget->setCursor(slot.cursor);
}

void CursorSlot::Unbind(QWidget* widget) {
  Forget(widget);
  widget->unsetCursor();
}

void CursorSlot::ShowNow(const QCursor& cursor) { Shown().Show(cursor); }

bool CursorSlot::ShowingNow() { return Shown().Showing(); }

}  // namespace zelkor
