// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The end of the session with a result entered: the table is saved and the program ends well.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <array>
#include <csignal>

#include "tests/e2e/Aiming.h"
#include "tests/e2e/ProgramTest.h"

namespace zelkor::e2e {
namespace {

const QString kName = QStringLiteral("Session Ender");

// How the session ends: a signal to the program, or the X server's end (0).
struct Ending {
  const char* Name;
  int Signal;
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.Name; }

class SessionEnd : public ProgramTest, public testing::WithParamInterface<Ending> {
 protected:
  // Plays until one ship is hit: a score above nothing enters the empty table. Each look holds
  // the game still, so that a ship seen is still there when the click arrives.
  void HitAShip() {
    std::array<bool, 9> shotAt{};
    int looks = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          QElapsedTimer stood;
          stood.start();
          {
            const Freeze freeze(session->Program().processId());
            if (!freeze.Stopped()) return true;
            const QImage shot = Shot();
            ++looks;
            if (Counter(shot, kScore) > 0) return true;
            const int time = Counter(shot, kTime);
            if (time >= 0 && time <= 2) return true;
            std::vector<QPoint> targets;
            for (std::size_t i = 0; i < kCellCentres.size(); ++i) {
              if (!ShowsShip(shot, origin, kCellCentres[i])) {
                shotAt[i] = false;
              } else if (!shotAt[i]) {
                shotAt[i] = true;
                targets.push_back(kCellCentres[i]);
              }
            }
            if (!targets.empty()) {
              EXPECT_TRUE(ClickAll(targets));
            }
          }
          QThread::msleep(static_cast<unsigned long>(std::max<qint64>(200, 2 * stood.elapsed())));
          return false;
        },
        240000))
        << "no hit after " << looks << " looks";
  }

  // The X server's own process: this test's child named Xvfb.
  static qint64 ServerPid() {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
      QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      // "pid (comm) state ppid ..."
      const QByteArray line = stat.readAll();
      const qsizetype close = line.lastIndexOf(')');
      const QList<QByteArray> rest = line.mid(close + 2).split(' ');
      if (line.contains("(Xvfb)") && rest.size() > 1 && rest[1].toLongLong() == ::getpid()) {
        return entry.toLongLong();
      }
    }
    return 0;
  }
};

TEST_P(SessionEnd, KeepsTheResultEnteredAndEndsWithStatusZero) {
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(session->Click(At(kPlay.x(), kPlay.y())));
  HitAShip();
  ASSERT_FALSE(HasFatalFailure());

  const unsigned long prompt = session->FindWindow(kPromptTitle, 120000);
  ASSERT_NE(prompt, 0u) << "no window titled " << kPromptTitle.toStdString();
  ASSERT_TRUE(Focus(prompt));
  ASSERT_TRUE(session->Key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(
      session
          ->Run(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), kName})
          .ExitCode == 0);
  ASSERT_TRUE(session->Key(QStringLiteral("Return")));
  // The result is in the table once the table shows; it is still open when the session ends.
  ASSERT_NE(session->FindWindow(kTableTitle, 20000), 0u)
      << "no window titled " << kTableTitle.toStdString();
  const QString file = workDir.filePath(QStringLiteral("zelkor.ini"));
  EXPECT_FALSE(QFile::exists(file)) << "the file was written before the end";

  const Ending ending = GetParam();
  const qint64 target = ending.Signal != 0 ? session->Program().processId() : ServerPid();
  ASSERT_GT(target, 0);
  ASSERT_EQ(::kill(static_cast<pid_t>(target), ending.Signal != 0 ? ending.Signal : SIGTERM), 0);

  ASSERT_TRUE(session->WaitForExit(30000)) << "the program did not end";
  QProcess& program = session->Program();
  const QByteArray err = program.readAllStandardError();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
  QStringList unexpected = UnexpectedErrorLines(err);
  // The toolkit's own word that the display went.
  unexpected.removeIf([](const QString& line) {
    return line.startsWith(QLatin1String("The X11 connection broke"));
  });
  EXPECT_TRUE(unexpected.isEmpty()) << "standard error:\n" << err.toStdString();

  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "no score file after the end";
  const QByteArray bytes = saved.readAll();
  EXPECT_TRUE(bytes.startsWith("[0]\r\nName=" + kName.toUtf8() + "\r\n")) << bytes.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Endings, SessionEnd,
                         testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGHUP", SIGHUP},
                                         Ending{"XServerEnds", 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zelkor::e2e
