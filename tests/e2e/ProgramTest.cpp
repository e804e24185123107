// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/e2e/ProgramTest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "assets/Resources.h"

// The test main's list of leaks inside system libraries; handed on to the program under test,
// which in the sanitizer build is checked for leaks of its own at exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's hook has this name.
extern "C" const char* __lsan_default_suppressions();

namespace zelkor::e2e {
namespace {

const QString kProgram = QStringLiteral(ZELKOR_PROGRAM);

QImage Layout(const QString& name) {
  return assets::LayoutPicture(QStringLiteral("TFRMMAIN"), name)
      .convertToFormat(QImage::Format_RGB32);
}

// Pixel for pixel, whatever colour space the screenshot's file names.
bool ShowsPicture(const QImage& shot, QPoint topLeft, const QImage& picture) {
  if (picture.isNull() || !shot.rect().contains(QRect(topLeft, picture.size()))) {
    return false;
  }
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (shot.pixel(topLeft + QPoint(x, y)) != picture.pixel(x, y)) {
        return false;
      }
    }
  }
  return true;
}

// Which digit of a list a 16 x 21 part of the screen shows, or -1.
int DigitAt(const QImage& shot, QPoint topLeft, const QString& list) {
  for (int d = 0; d < 10; ++d) {
    if (ShowsPicture(shot, topLeft, Layout(QStringLiteral("%1.%2").arg(list).arg(d)))) {
      return d;
    }
  }
  return -1;
}

}  // namespace

QString ShotPath(const QString& name) {
  QDir().mkpath(QStringLiteral(ZELKOR_SHOTS_DIR));
  return QStringLiteral(ZELKOR_SHOTS_DIR "/") + name + ".png";
}

int CounterAt(const QImage& shot, QPoint face, const QString& list) {
  const int tens = DigitAt(shot, face + QPoint(1, 1), list);
  const int ones = DigitAt(shot, face + QPoint(17, 1), list);
  return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

QStringList UnexpectedErrorLines(const QByteArray& err) {
  // SDL's disk driver announces itself on every start.
  static const QRegularExpression harmless(
      QStringLiteral("^CRITICAL: (You are using the SDL disk i/o audio driver!|"
                     " Writing to file \\[.*\\]\\.)$"));
  QStringList unexpected;
  for (const QString& line : QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts)) {
    if (!harmless.match(line).hasMatch()) {
      unexpected << line;
    }
  }
  return unexpected;
}

const std::vector<QPoint> ProgramTest::kCellCentres = {{49, 209},  {137, 249}, {201, 297},
                                                       {361, 193}, {217, 201}, {473, 209},
                                                       {561, 233}, {289, 249}, {433, 281}};

void ProgramTest::SetUp() {
  if (!XSession::ToolsInstalled(manager)) {
    GTEST_SKIP() << "Xvfb, xdotool, xwininfo or import missing, or the window manager's tools";
  }
  session = std::make_unique<XSession>(QSize(1024, 768), manager);
  ASSERT_TRUE(session->Ok()) << "Xvfb or the window manager did not start";
  ASSERT_TRUE(workDir.isValid());
  ASSERT_TRUE(runtimeDir_.isValid());
  // Outside the working directory, which a test may compare before and after a run.
  suppressions_ = runtimeDir_.filePath(QStringLiteral("lsan.supp"));
  QFile suppressions(suppressions_);
  ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly));
  suppressions.write(__lsan_default_suppressions());
}

void ProgramTest::StartProgram(const QProcessEnvironment& extra, const QStringList& arguments) {
  QProcessEnvironment env;
  // Without the list of the suppressions used, which would land on standard error.
  env.insert(QStringLiteral("LSAN_OPTIONS"),
             "suppressions=" + suppressions_ + ":print_suppressions=0");
  // A private runtime directory keeps Qt from noting on standard error that it has none.
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
  for (const QString& key : extra.keys()) {
    env.insert(key, extra.value(key));
  }
  ASSERT_TRUE(session->Start(kProgram, arguments, workDir.path(), env))
      << "the program did not start";
  window = session->FindWindow(kTitle);
  ASSERT_NE(window, 0u) << "no window titled " << kTitle.toStdString() << " was mapped"
                        << (manager == XSession::Manager::None ? "" : " and managed") << " within "
                        << kPatienceMs / 1000 << " s; standard error: "
                        << session->Program().readAllStandardError().toStdString();
  // The first frame takes a moment to reach the screen. Looked for where the window is at each
  // look, which is where the clicks that follow go.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto geometry = session->Geometry(window);
        if (!geometry) {
          return false;
        }
        origin = geometry->topLeft();
        size = geometry->size();
        return Counter(Shot(), kTime) == 59;
      },
      kPatienceMs))
      << "the window does not show its first frame (the time counter at 59) within "
      << kPatienceMs / 1000 << " s; see " << ShotPath("00-first-frame").toStdString()
      << (Shot(QStringLiteral("00-first-frame")).isNull() ? " (no screenshot)" : "");
}

void ProgramTest::PlayGame() {
  ASSERT_TRUE(session->Click(At(kPlay.x(), kPlay.y())));
  // Screenshots are slow on a busy machine, so any second below 59 will do.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int time = Counter(Shot(), kTime);
        return time >= 0 && time <= 58;
      },
      kPatienceMs))
      << "the clock does not run (the time counter below 59) within " << kPatienceMs / 1000
      << " s of the click on Play";
}

void ProgramTest::QuitAndExpectCleanExit() {
  ASSERT_TRUE(session->Click(At(kClose.x(), kClose.y())));
  ASSERT_TRUE(session->WaitForExit(kPatienceMs))
      << "the program did not end within " << kPatienceMs / 1000 << " s of the click on Quit";
  QProcess& program = session->Program();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  const QByteArray err = program.readAllStandardError();
  EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(UnexpectedErrorLines(err).isEmpty()) << "standard error:\n" << err.toStdString();
}

QImage ProgramTest::Shot(const QString& name) {
  return session->Screenshot(name.isEmpty() ? QString() : ShotPath(name));
}

int ProgramTest::Counter(const QImage& shot, Which which) const {
  return which == kTime ? CounterAt(shot, origin + QPoint(256, 368), "LEDImageList")
                        : CounterAt(shot, origin + QPoint(384, 368), "ScoreImageList");
}

bool ProgramTest::ClickAll(const std::vector<QPoint>& points) {
  QStringList args;
  for (QPoint p : points) {
    const QPoint screen = origin + p;
    args << QStringLiteral("mousemove") << QString::number(screen.x())
         << QString::number(screen.y()) << QStringLiteral("click") << QStringLiteral("1");
  }
  return session->Run(QStringLiteral("xdotool"), args).ExitCode == 0;
}

bool ProgramTest::Focus(unsigned long id) {
  const bool focused = session->Focus(id);
  if (!focused) {
    ADD_FAILURE() << "window " << id << " did not get the keyboard within " << kPatienceMs / 1000
                  << " s; the keyboard is on " << session->FocusedWindow();
  }
  return focused;
}

void ProgramTest::CloseWithKey(unsigned long id, const QString& title, const QString& key) {
  ASSERT_TRUE(Focus(id));
  ASSERT_TRUE(session->Key(key));
  ASSERT_TRUE(WaitUntil([&] { return session->Gone(id); }, kPatienceMs))
      << key.toStdString() << " does not close " << title.toStdString() << " within "
      << kPatienceMs / 1000 << " s";
}

}  // namespace zelkor::e2e
