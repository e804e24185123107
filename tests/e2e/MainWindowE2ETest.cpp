// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program on a real X server, driven from outside with the pointer and the keyboard.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::kPatienceMs;
using zelkor::e2e::ProgramTest;
using zelkor::e2e::WaitUntil;

const QString kProgram = QStringLiteral(ZELKOR_PROGRAM);

TEST(Program, AnswersVersionAndRefusesToStartWithoutADisplay) {
  auto run = [](const QStringList& args, const QString& display) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display.isEmpty()) {
      env.remove(QStringLiteral("DISPLAY"));
    } else {
      env.insert(QStringLiteral("DISPLAY"), display);
    }
    p.setProcessEnvironment(env);
    p.start(kProgram, args);
    EXPECT_TRUE(p.waitForFinished(kPatienceMs)) << "the program did not end";
    return std::make_tuple(p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError());
  };
  const QByteArray refusal = "zelkor: this game needs a graphical display (X11); none was found.\n";
  {
    auto [code, out, err] = run({QStringLiteral("--version")}, {});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "Zelkor " ZELKOR_VERSION "\n");
  }
  {
    auto [code, out, err] = run({QStringLiteral("--no-such-option")}, {});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, refusal);
  }
  {
    // A display that nobody serves.
    auto [code, out, err] = run({}, QStringLiteral(":4711"));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, refusal);
  }
}

class OnXServer : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // An unknown argument is ignored.
    StartProgram({}, {QStringLiteral("--unknown")});
  }
};

TEST_F(OnXServer, OpensCentredWithItsShapedOutline) {
  EXPECT_EQ(size, QSize(640, 480));
  EXPECT_EQ(origin, QPoint((1024 - 640) / 2, (768 - 480) / 2));

  // The window has an outline of its own; its rectangles are not listed by xwininfo, so the
  // pixels behind the corners tell its course.
  const auto shape = session->ShapeExtents(window);
  ASSERT_TRUE(shape) << "the window has no outline";
  EXPECT_EQ(*shape, QRect(0, 0, 640, 480));

  // Behind the lower corners the black root window shows; inside, the sea.
  const QImage shot = Shot(QStringLiteral("01-start"));
  for (QPoint corner :
       {At(0, 479), At(639, 479), At(20, 470), At(620, 470), At(283, 479), At(356, 479)}) {
    EXPECT_EQ(shot.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
  }
  for (QPoint inside : {At(0, 403), At(639, 403), At(284, 479), At(355, 479)}) {
    EXPECT_NE(shot.pixel(inside), qRgb(0, 0, 0)) << inside.x() << "," << inside.y();
  }
  // No key colour anywhere on the screen: the outline cuts it all away.
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      ASSERT_NE(shot.pixel(x, y), qRgb(252, 4, 4)) << x << "," << y;
    }
  }
  EXPECT_EQ(Counter(shot, kScore), 0);
}

TEST_F(OnXServer, PlaysPausesWithEscAndQuits) {
  HitAShip();
  ASSERT_FALSE(HasFatalFailure());
  const QImage playing = Shot(QStringLiteral("02-playing"));
  EXPECT_GE(Counter(playing, kScore), 1);
  EXPECT_LE(Counter(playing, kTime), 58);

  // Esc pauses (and asks the desktop to minimize, which a bare server does not): the time
  // stands still. The pointer goes onto the Pause button after the key, and the button's look
  // under the pointer shows only once the program has handled what came before it, the key
  // too; the time shown then is the time paused at.
  const QRect pauseFace(At(kPause.x() - 20, kPause.y() - 12), QSize(40, 24));
  ASSERT_TRUE(session->MoveTo(At(kWater.x(), kWater.y())));
  const QImage away = Shot().copy(pauseFace);
  ASSERT_TRUE(Focus(window));
  ASSERT_TRUE(session->Key(QStringLiteral("Escape")));
  ASSERT_TRUE(session->MoveTo(At(kPause.x(), kPause.y())));
  int pausedAt = -1;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QImage shot = Shot();
        pausedAt = Counter(shot, kTime);
        return shot.copy(pauseFace) != away;
      },
      kPatienceMs))
      << "the Pause button does not show the pointer over it within " << kPatienceMs / 1000 << " s";
  ASSERT_GT(pausedAt, 0);
  // Longer than two ticks of the clock.
  QThread::msleep(2500);
  EXPECT_EQ(Counter(Shot(QStringLiteral("03-paused")), kTime), pausedAt) << "the clock runs on";

  // The Pause button resumes.
  ASSERT_TRUE(session->Click(At(kPause.x(), kPause.y())));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const int time = Counter(Shot(), kTime);
        return time >= 0 && time < pausedAt;
      },
      kPatienceMs))
      << "the clock does not go on from " << pausedAt << " within " << kPatienceMs / 1000
      << " s of the click on Pause";

  QuitAndExpectCleanExit();
}

}  // namespace
