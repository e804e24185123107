// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SessionEnd.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTest>
#include <csignal>

#include "tests/support/LogCapture.h"

namespace zelkor {
namespace {

// Each ending signal reaches the program's close once, in the message loop, never inside the
// handler; the handlers are the program's only while the object stands.
TEST(SessionEnd, EachEndingSignalRunsTheCloseOnceInTheMessageLoop) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    int ends = 0;
    bool inHandler = false;
    {
      const SessionEnd end([&] { ++ends; }, [] {});
      struct sigaction installed {};
      ASSERT_EQ(::sigaction(signal, nullptr, &installed), 0);
      EXPECT_NE(installed.sa_handler, SIG_DFL) << strsignal(signal);
      inHandler = true;
      ::raise(signal);
      ::raise(signal);
      inHandler = false;
      EXPECT_EQ(ends, 0) << "the close ran inside the handler";
      EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 5000)) << strsignal(signal);
      QTest::qWait(50);
      EXPECT_EQ(ends, 1) << strsignal(signal);
    }
    EXPECT_FALSE(inHandler);
    struct sigaction restored {};
    ASSERT_EQ(::sigaction(signal, nullptr, &restored), 0);
    EXPECT_EQ(restored.sa_handler, SIG_DFL) << strsignal(signal);
  }
}

TEST(SessionEnd, KnowsTheToolkitsWordForALostDisplay) {
  EXPECT_TRUE(SessionEnd::SaysDisplayLost(
      QtWarningMsg, QStringLiteral("The X11 connection broke (error 1). Did the X11 server die?")));
  EXPECT_TRUE(SessionEnd::SaysDisplayLost(
      QtWarningMsg, QStringLiteral("The X11 connection broke: I/O error (code 1)")));
  EXPECT_FALSE(SessionEnd::SaysDisplayLost(QtInfoMsg, QStringLiteral("The X11 connection broke")));
  EXPECT_FALSE(SessionEnd::SaysDisplayLost(QtWarningMsg, QStringLiteral("qt.qpa.xcb: X server")));
}

// Rules that switch the toolkit's plain warnings off cannot hide the lost display from it,
// and still hide every other warning.
TEST(SessionEnd, HearsOfALostDisplayWhateverTheLoggingRules) {
  test::LogCapture log(QStringLiteral("default.warning=false"));
  {
    const SessionEnd end([] {}, [] {});
    EXPECT_TRUE(QLoggingCategory::defaultCategory()->isWarningEnabled());
    qWarning("Another warning");
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=true"));
    qWarning("Wanted now");
  }
  EXPECT_EQ(log.Take(), QStringList{QStringLiteral("default: Wanted now")});
}

}  // namespace
}  // namespace zelkor
