// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The Debian package made from this build tree: built and checked by package_test.sh, then the
// game started from the unpacked package, on an X server of its own, and quit again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>

#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::ProgramTest;

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Package : public ProgramTest {};

TEST_F(Package, BuildsPassesLintianAndPlaysFromItsUnpackedTree) {
  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  check.start(QStringLiteral(ZELKOR_PACKAGE_CHECK),
              {QStringLiteral(ZELKOR_BUILD_DIR), QStringLiteral(ZELKOR_PACKAGE_DIR)});
  ASSERT_TRUE(check.waitForStarted());
  // However long cpack and lintian take on a busy machine; the test's own time limit rules.
  ASSERT_TRUE(check.waitForFinished(-1));
  const QByteArray report = check.readAll();
  std::cout << report.toStdString();
  ASSERT_EQ(check.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(check.exitCode(), 0) << report.toStdString();

  // The launcher of the unpacked tree, as a player starts it: a home of its own and no
  // XDG_DATA_HOME, so the data folder is the default one.
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env;
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString());
  StartProgram(env);
  if (HasFatalFailure()) return;

  // The window is the game's, and the launcher put the packaged music beside the score file.
  EXPECT_EQ(size, QSize(640, 480));
  const QString data = home.filePath(QStringLiteral(".local/share/zelkor"));
  const QByteArray music =
      Contents(QStringLiteral(ZELKOR_PACKAGE_DIR "/root/usr/share/zelkor/midi.mid"));
  EXPECT_FALSE(music.isEmpty());
  EXPECT_TRUE(Contents(data + "/midi.mid") == music)
      << "the music was not copied to " << data.toStdString();

  QuitAndExpectCleanExit();
  // Closing wrote the table into the player's data folder.
  EXPECT_TRUE(QFile::exists(data + "/zelkor.ini"));
}

}  // namespace
