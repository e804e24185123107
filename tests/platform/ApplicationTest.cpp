// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include <QTest>
#include <QTimer>

#include "platform/Application.h"
#include "platform/Picture.h"
#include "tests/platform/MouseDriver.h"

namespace zelkor {
namespace {

// Checks how an error turns into a message box: first the rule for the text alone, then the way an
// exception thrown in a Qt handler reaches the installed error handler while the event loop goes
// on. The fixture's tests put a recorder in that handler's place, cause an error and compare the
// captions and texts recorded. The last test stands apart and minimizes a window through the
// application object.
TEST(ErrorBoxText, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
  // The last character decides by its code: '-' (0x2D) comes just before '.' (0x2E) and adds
  // nothing, '/' (0x2F) comes just after and gets the stop. An empty message stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "abc."},
      {"done.", "done."},
      {"x!", "x!"},  // '!' sorts before '.'
      {"x)", "x)"},
      {"x9", "x9."},
      {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
      {"Unable to write to .\\zelkor.ini", "Unable to write to .\\zelkor.ini."},
      {"x-", "x-"},
      {"x/", "x/."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) {
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(message)), QString::fromUtf8(shown)) << message;
  }
  // A last letter outside ASCII also counts as after the full stop: U+00FC is above 0x2E.
  EXPECT_EQ(ErrorBoxText(QStringLiteral("Fehler \u00fc")), QStringLiteral("Fehler \u00fc."));
}

// Records what the error box would show, for as long as the test runs.
class ErrorBoxes : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = TApplication::SetErrorHandler([this](const QString& caption, const QString& text) {
      shown_.push_back({caption, text});
    });
  }
  // The recorder holds a pointer to this fixture, so it must be taken out before the fixture is
  // destroyed. This runs even when an ASSERT ends the test early.
  void TearDown() override { TApplication::SetErrorHandler(previous_); }

  std::vector<std::pair<QString, QString>> shown_;

 private:
  TApplication::ErrorHandler previous_;
};

TEST_F(ErrorBoxes, ShowErrorCaptionsTheBoxWithTheTitle) {
  ASSERT_NE(TApplication::Instance(), nullptr);
  TApplication::ShowError(QStringLiteral("Unable to write to x"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, QStringLiteral("=== ZELKOR ==="));
  EXPECT_EQ(shown_[0].second, QStringLiteral("Unable to write to x."));
}

TEST_F(ErrorBoxes, AnExceptionInATimerHandlerIsShownAndTheLoopGoesOn) {
  QTimer timer;
  int ticks = 0;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] {
    // The count rises before the throw, so only the first tick fails; reaching 3 takes two more
    // ticks after it.
    if (++ticks == 1) throw std::runtime_error("'x1' is not a valid integer value");
  });
  timer.start(5);
  ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 3; }, 2000));
  timer.stop();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].second, QStringLiteral("'x1' is not a valid integer value."));
}

TEST_F(ErrorBoxes, AnExceptionInAMouseHandlerEndsThatHandlerOnly) {
  QWidget top;
  top.resize(100, 100);
  auto* image = new TImage(&top);
  image->setGeometry(0, 0, 50, 50);
  top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
  int presses = 0;
  int finished = 0;
  int releases = 0;
  QObject::connect(image, &TImage::MouseDown, [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    ++presses;
    // An int can't be caught as std::exception, so this needs a handler for any type.
    if (presses == 1) throw 42;  // not even a standard exception
    ++finished;
  });
  QObject::connect(image, &TImage::MouseUp,
                   [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++releases; });
  test::MouseDriver mouse(&top);
  mouse.Press(image, {10, 10});
  mouse.Release(image, {10, 10});
  mouse.Press(image, {10, 10});
  mouse.Release(image, {10, 10});
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(finished, 1) << "the first handler ended at the throw";
  EXPECT_EQ(releases, 2) << "the program went on handling the mouse";
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, QStringLiteral("=== ZELKOR ==="));
}

TEST(Application, MinimizeKeepsTheMainWindowInTheTaskbar) {
  TApplication* app = TApplication::Instance();
  ASSERT_NE(app, nullptr);
  QWidget main;
  main.resize(64, 48);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  app->SetMainWindow(&main);
  app->Minimize();
  EXPECT_TRUE(main.isMinimized());
  EXPECT_TRUE(main.isVisible()) << "minimized, not hidden";
  // The window is a local, so the application must not keep it past this test.
  app->SetMainWindow(nullptr);
}

}  // namespace
}  // namespace zelkor
