// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program with a score file that is not a file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::kPatienceMs;
using zelkor::e2e::kTitle;
using zelkor::e2e::ProgramTest;
using zelkor::e2e::WaitUntil;

class ScoreFileE2E : public ProgramTest {
 protected:
  // The mapped windows titled like the program: the main window and any error box.
  QList<unsigned long> TitledWindows() { return session->MappedWindows(kTitle); }
};

// A folder named zelkor.ini: the game starts without a word, with an empty table, plays, and
// at Quit says that it cannot write the table; the folder stays as it was.
TEST_F(ScoreFileE2E, AFolderInPlaceOfTheFileIsLeftAloneAndReportedAtQuit) {
  QDir work(workDir.path());
  ASSERT_TRUE(work.mkdir(QStringLiteral("zelkor.ini")));
  QFile inside(work.filePath(QStringLiteral("zelkor.ini/inside")));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.write("kept");
  inside.close();

  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TitledWindows(), QList<unsigned long>{window}) << "a message came at start-up";
  PlayGame();
  ASSERT_FALSE(HasFatalFailure());

  ASSERT_TRUE(session->Click(At(kClose.x(), kClose.y())));
  unsigned long box = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (unsigned long id : TitledWindows()) {
          if (id != window) box = id;
        }
        return box != 0;
      },
      kPatienceMs))
      << "no error box within " << kPatienceMs / 1000 << " s of the click on Quit";
  Shot(QStringLiteral("score-folder-error-box"));
  const auto geometry = session->Geometry(box);
  ASSERT_TRUE(geometry);
  EXPECT_LT(geometry->width(), 640) << "the second window is not a message box";
  ASSERT_TRUE(Focus(box));
  ASSERT_TRUE(session->Key(QStringLiteral("Return")));
  ASSERT_TRUE(session->WaitForExit(kPatienceMs))
      << "the program did not end within " << kPatienceMs / 1000 << " s of Return on the error box";
  QProcess& program = session->Program();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  const QByteArray err = program.readAllStandardError();
  EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(zelkor::e2e::UnexpectedErrorLines(err).isEmpty()) << "standard error:\n"
                                                                << err.toStdString();

  EXPECT_EQ(work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("zelkor.ini")});
  EXPECT_EQ(QDir(work.filePath(QStringLiteral("zelkor.ini")))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("inside")});
  ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
  EXPECT_EQ(inside.readAll(), "kept");
}

}  // namespace
