// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The installed game where its data folder cannot be made: it opens, says what will not be
// kept, plays and ends well, writing nothing anywhere.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/e2e/ProgramTest.h"

namespace zelkor::e2e {
namespace {

// A plain file stands where the data home should be, so making a folder under it fails with "Not a
// directory" whatever rights the user has; taking write permission away would not stop root.
TEST_F(ProgramTest, ADataFolderThatCannotBeMadeOpensTheGameWithAnErrorBox) {
  QDir work(workDir.path());
  ASSERT_TRUE(work.mkdir(QStringLiteral("share")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZELKOR_MIDI_FILE), work.filePath("share/midi.mid")));
  QFile blocker(work.filePath(QStringLiteral("data")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.write("a file where the data home should be");
  blocker.close();
  QProcessEnvironment env;
  // As the launcher starts it.
  env.insert(QStringLiteral("ZELKOR_SHARE_DIR"), work.filePath(QStringLiteral("share")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), blocker.fileName());
  // The home is the share folder, so that anything written to the home instead would show in the
  // last listing below.
  env.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("share")));
  StartProgram(env);
  ASSERT_FALSE(HasFatalFailure());

  unsigned long box = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto r = session->Run(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^=== ZELKOR ===$")});
        // The search can list the main window too, so only an id other than its own is the box.
        // With no match the output is empty and split() still gives one empty piece, which is
        // skipped.
        for (const QByteArray& id : r.Out.trimmed().split('\n')) {
          if (!id.isEmpty() && id.toULong() != window) box = id.toULong();
        }
        return box != 0;
      },
      20000))
      << "no error box at start";
  Shot(QStringLiteral("data-folder-error-box"));
  // The box gets the focus first, so that Return goes to it and not to the main window; play
  // starts only after that.
  ASSERT_TRUE(Focus(box));
  ASSERT_TRUE(session->Key(QStringLiteral("Return")));
  PlayGame();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(session->Click(At(kClose.x(), kClose.y())));
  ASSERT_TRUE(session->WaitForExit(20000)) << "the program did not end after Quit";
  QProcess& program = session->Program();
  // Reading empties the buffer, so the text is kept for both the messages and the comparison
  // below.
  const QByteArray err = program.readAllStandardError();
  EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
  const QString said = QStringLiteral(
                           "zelkor: The data folder %1/zelkor cannot be made (Not a directory): "
                           "the Best players table will not be kept.")
                           .arg(blocker.fileName());
  // The whole list is compared: a second complaint, or the same one twice, fails as surely as
  // none.
  EXPECT_EQ(UnexpectedErrorLines(err), QStringList{said}) << err.toStdString();
  // Nothing written: not beside the program's working directory, not in the packaged files.
  EXPECT_EQ(work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("data"), QStringLiteral("share")}));
  // Hidden entries count as well, so a .local or .config made in the home would fail this.
  EXPECT_EQ(QDir(work.filePath(QStringLiteral("share")))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("midi.mid")});
}

}  // namespace
}  // namespace zelkor::e2e
