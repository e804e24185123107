// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace zelkor::test {

// Catches what the windows ask the system shell to open, per scheme, for as long as it lives.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  explicit UrlCatcher(QStringList schemes) : schemes_(std::move(schemes)) {
    for (const auto& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~UrlCatcher() override {
    for (const auto& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
  }
  QStringList opened;

 public slots:
  void Open(const QUrl& url) { opened << url.toString(); }

 private:
  QStringList schemes_;
};

// Mouse input through the window, as a player's would arrive: the control under the point
// gets it, not the one the test names.
inline void ClickAt(QWidget& window, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(window.windowHandle(), button, {}, pos);
}
inline void PressAt(QWidget& window, QPoint pos, Qt::MouseButton button) {
  QTest::mousePress(window.windowHandle(), button, {}, pos);
}
inline void ReleaseAt(QWidget& window, QPoint pos, Qt::MouseButton button) {
  QTest::mouseRelease(window.windowHandle(), button, {}, pos);
}

// The middle of a named control, in its window's coordinates.
inline QPoint CentreOf(QWidget& window, const char* name) {
  auto* control = window.findChild<QWidget*>(name);
  return control ? control->mapTo(&window, control->rect().center()) : QPoint(-1, -1);
}

inline bool ShowAndWait(QWidget& window) {
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

}  // namespace zelkor::test
