// The real program on a real X server, driven from outside with the pointer and the keyboard.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "assets/Resources.h"
#include "tests/e2e/XSession.h"

// The test main's list of leaks inside system libraries; handed on to the program under test,
// which in the sanitizer build is checked for leaks of its own at exit.
extern "C" const char* __lsan_default_suppressions();

namespace {

using zelkor::e2e::WaitUntil;
using zelkor::e2e::XSession;

const QString kProgram = QStringLiteral(ZELKOR_PROGRAM);
const QString kTitle = QStringLiteral("=== ZELKOR ===");

QString ShotPath(const QString& name) {
  QDir().mkpath(QStringLiteral(ZELKOR_SHOTS_DIR));
  return QStringLiteral(ZELKOR_SHOTS_DIR "/") + name + ".png";
}

QImage Layout(const QString& name) {
  return zelkor::assets::LayoutPicture(QStringLiteral("TFRMMAIN"), name)
      .convertToFormat(QImage::Format_RGB32);
}

// Pixel for pixel, whatever colour space the screenshot's file names.
bool ShowsPicture(const QImage& shot, QPoint topLeft, const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (shot.pixel(topLeft + QPoint(x, y)) != picture.pixel(x, y)) {
        return false;
      }
    }
  }
  return !picture.isNull();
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

// The two digits of a counter whose face lies at `face` on the screen, or -1 if unreadable.
int CounterAt(const QImage& shot, QPoint face, const QString& list) {
  const int tens = DigitAt(shot, face + QPoint(1, 1), list);
  const int ones = DigitAt(shot, face + QPoint(17, 1), list);
  return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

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
    EXPECT_TRUE(p.waitForFinished(10000));
    return std::make_tuple(p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError());
  };
  const QByteArray refusal = "zelkor: this game needs a graphical display (X11); none was found.\n";
  {
    auto [code, out, err] = run({QStringLiteral("--version")}, {});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "Zelkor 1.00.0\n");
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

class OnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XSession::ToolsInstalled()) {
      GTEST_SKIP() << "Xvfb, xdotool, xwininfo or import missing";
    }
    session = std::make_unique<XSession>();
    ASSERT_TRUE(session->Ok()) << "Xvfb did not start";
    ASSERT_TRUE(workDir.isValid());
    QFile suppressions(workDir.filePath(QStringLiteral("lsan.supp")));
    ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly));
    suppressions.write(__lsan_default_suppressions());
    suppressions.close();
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("LSAN_OPTIONS"), "suppressions=" + suppressions.fileName());
    // An unknown argument is ignored.
    ASSERT_TRUE(session->Start(kProgram, {QStringLiteral("--unknown")}, workDir.path(), extra));
    window = session->FindWindow(kTitle);
    ASSERT_NE(window, 0u) << "no window titled " << kTitle.toStdString();
    const auto geometry = session->Geometry(window);
    ASSERT_TRUE(geometry);
    origin = geometry->topLeft();
    size = geometry->size();
    // The first frame takes a moment to reach the screen.
    ASSERT_TRUE(WaitUntil([&] { return Counter(Shot(), kTime) == 59; }, 10000))
        << "the time counter does not show 59; see " << ShotPath("00-first-frame").toStdString()
        << (Shot(QStringLiteral("00-first-frame")).isNull() ? " (no screenshot)" : "");
  }

  QImage Shot(const QString& name = {}) {
    return session->Screenshot(name.isEmpty() ? QString() : ShotPath(name));
  }
  int Counter(const QImage& shot, int which) {
    return which == kTime ? CounterAt(shot, origin + QPoint(256, 368), "LEDImageList")
                          : CounterAt(shot, origin + QPoint(384, 368), "ScoreImageList");
  }
  QPoint At(int x, int y) const { return origin + QPoint(x, y); }

  static constexpr int kTime = 0;
  static constexpr int kScore = 1;
  std::unique_ptr<XSession> session;
  QTemporaryDir workDir;
  unsigned long window = 0;
  QPoint origin;
  QSize size;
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
  const QImage idle = Shot();
  session->Click(At(53, 401));  // btnPlay
  ASSERT_TRUE(WaitUntil([&] { return Counter(Shot(), kTime) == 58; }, 3000)) << "clock runs";

  // Fire at the ships as they show, and into the water now and then, until one is hit.
  const QPoint cells[] = {{24, 184},  {112, 224}, {176, 272}, {336, 168}, {192, 176},
                          {448, 184}, {536, 208}, {264, 224}, {408, 256}};
  int misses = 0;
  const bool hit = WaitUntil(
      [&] {
        const QImage shot = Shot();
        if (Counter(shot, kScore) > 0) {
          return true;
        }
        for (QPoint cell : cells) {
          const QRect r(At(cell.x(), cell.y()), QSize(50, 50));
          if (shot.copy(r) != idle.copy(r)) {
            session->Click(r.center());
            return false;
          }
        }
        if (++misses % 5 == 0) {
          session->Click(At(100, 320));
        }
        return false;
      },
      30000);
  const QImage playing = Shot(QStringLiteral("02-playing"));
  ASSERT_TRUE(hit) << "no ship was hit";
  EXPECT_GE(Counter(playing, kScore), 1);
  EXPECT_LE(Counter(playing, kTime), 58);

  // Esc pauses (and asks the desktop to minimize): the time stands still.
  session->MoveTo(At(320, 300));
  session->Key(QStringLiteral("Escape"));
  QThread::msleep(300);
  const int pausedAt = Counter(Shot(), kTime);
  QThread::msleep(2200);
  EXPECT_EQ(Counter(Shot(QStringLiteral("03-paused")), kTime), pausedAt);

  // The Pause button resumes.
  session->Click(At(133, 429));
  EXPECT_TRUE(WaitUntil([&] { return Counter(Shot(), kTime) < pausedAt; }, 3000));

  session->Click(At(225, 445));  // btnClose
  ASSERT_TRUE(session->WaitForExit(5000));
  EXPECT_EQ(session->Program().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(session->Program().exitCode(), 0)
      << session->Program().readAllStandardError().toStdString();
}

}  // namespace
