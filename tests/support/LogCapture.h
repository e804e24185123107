// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <mutex>

namespace zelkor::test {

// Turns on the info lines of the logging categories named by rules (as in QT_LOGGING_RULES,
// e.g. "zelkor.audio.info=true") and keeps every message of the process, as
// "category: text", until it goes; then the toolkit's own handler and rules are back.
class LogCapture {
 public:
  explicit LogCapture(const QString& rules) {
    std::lock_guard lock(Mutex());
    Lines().clear();
    previous_ = qInstallMessageHandler(&Keep);
    QLoggingCategory::setFilterRules(rules);
  }
  ~LogCapture() {
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines kept so far, and forgets them.
  QStringList Take() {
    std::lock_guard lock(Mutex());
    QStringList lines;
    lines.swap(Lines());
    return lines;
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }
  static void Keep(QtMsgType, const QMessageLogContext& context, const QString& text) {
    std::lock_guard lock(Mutex());
    Lines().append(QString::fromLatin1(context.category != nullptr ? context.category : "") +
                   QStringLiteral(": ") + text);
  }

  QtMessageHandler previous_;
};

}  // namespace zelkor::test
