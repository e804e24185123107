// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program on screens a new player may have: minimized by the window manager's own
// means, on a screen lower than the window, with the manager's borders round the dialogs, and at
// fractional scales of the toolkit.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QRegion>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "assets/Resources.h"
#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::kRulesTitle;
using zelkor::e2e::kTableTitle;
using zelkor::e2e::kTitle;
using zelkor::e2e::ProgramTest;
using zelkor::e2e::ShotPath;
using zelkor::e2e::WaitUntil;
using zelkor::e2e::XSession;

constexpr QPoint kRulesButton{509, 429};  // btnAbout, which opens How to play
constexpr QPoint kRulesClose{337, 232};   // the rules window's close button

// The program on a screen of its own size, with or without a window manager.
class Screens : public ProgramTest {
 protected:
  void UseScreen(QSize screen, XSession::Manager wm) {
    manager = wm;
    ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (screen != session->ScreenSize()) {
      session = std::make_unique<XSession>(screen, manager);
      ASSERT_TRUE(session->Ok()) << "Xvfb or the window manager did not start";
    }
  }
  void SetUp() override {}

  // The window's WM_STATE: 1 normal, 3 iconic; 0 when it has none.
  unsigned long WmState(unsigned long id) {
    const auto state = session->Numbers(id, QStringLiteral("WM_STATE"));
    return state && !state->empty() ? state->front() : 0;
  }

  bool Run(const QString& tool, const QStringList& args) {
    return session->Run(tool, args).ExitCode == 0;
  }

  // The manager's frame round a window: its place grown by _NET_FRAME_EXTENTS.
  std::optional<QRect> Frame(unsigned long id) {
    const auto client = session->Geometry(id);
    const auto e = session->Numbers(id, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (!client || !e || e->size() != 4) return std::nullopt;
    return client->adjusted(-static_cast<int>((*e)[0]), -static_cast<int>((*e)[2]),
                            static_cast<int>((*e)[1]), static_cast<int>((*e)[3]));
  }
};

// Minimized by the manager the running game stops, and stays stopped once the window is back,
// until Resume.
TEST_F(Screens, AMinimizeByTheWindowManagerPausesARunningGame) {
  UseScreen({1024, 768}, XSession::Manager::Openbox);
  if (IsSkipped() || HasFatalFailure()) return;
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  PlayGame();
  ASSERT_FALSE(HasFatalFailure());
  const QString id = QString::number(window);

  struct Route {
    const char* Name;
    std::function<bool()> Minimize;
    std::function<bool()> Restore;
  };
  unsigned long rules = 0;
  std::optional<QRect> rulesPlace;
  const Route routes[] = {
      // The ICCCM request (WM_CHANGE_STATE) that task bars and xdotool send.
      {"WM_CHANGE_STATE iconic",
       [&] {
         return Run("xdotool", {"windowminimize", id});
       },
       [&] {
         return Run("wmctrl", {"-i", "-a", id});
       }},
      // The manager's state request, as a pager or a script sends it.
      {"_NET_WM_STATE hidden",
       [&] {
         return Run("wmctrl", {"-i", "-r", id, "-b", "add,hidden"});
       },
       [&] {
         return Run("wmctrl", {"-i", "-a", id});
       }},
      // A dialog's minimize box: Openbox iconifies the dialog and the window it belongs to. How
      // to play is the one window that leaves the game running behind it.
      {"the rules window's minimize",
       [&] {
         if (!session->Click(At(kRulesButton.x(), kRulesButton.y()))) return false;
         rules = session->FindWindow(kRulesTitle);
         rulesPlace = session->Geometry(rules);
         return rules != 0 && Run("xdotool", {"windowminimize", QString::number(rules)});
       },
       [&] {
         return Run("wmctrl", {"-i", "-a", QString::number(rules)});
       }},
  };
  int step = 0;
  for (const Route& route : routes) {
    SCOPED_TRACE(route.Name);
    const int before = Counter(Shot(), kTime);
    ASSERT_GT(before, 10) << "the game is nearly over";
    QElapsedTimer toMinimized;
    toMinimized.start();
    ASSERT_TRUE(route.Minimize());
    ASSERT_TRUE(WaitUntil([&] { return WmState(window) == 3; }, 15000)) << "not minimized";
    // The clock ticks at most once a second until the window is minimized, never early.
    const int lowest = before - 1 - static_cast<int>(toMinimized.elapsed() / 1000);
    // Long enough for the clock to have moved, had it run on.
    QThread::msleep(2500);
    ASSERT_TRUE(route.Restore());
    ASSERT_TRUE(WaitUntil([&] { return WmState(window) == 1; }, 15000)) << "not restored";
    if (rules != 0) {
      // Back where it was: Openbox draws the way back to it first.
      ASSERT_TRUE(rulesPlace);
      ASSERT_TRUE(WaitUntil(
          [&] { return WmState(rules) == 1 && session->Geometry(rules) == rulesPlace; }, 15000))
          << "the rules window did not come back";
      ASSERT_TRUE(session->Click(rulesPlace->topLeft() + kRulesClose));
      ASSERT_TRUE(WaitUntil([&] { return session->FindWindow(kRulesTitle, 0) == 0; }, 15000));
      rules = 0;
    }
    int shown = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
          shown = Counter(Shot(), kTime);
          return shown >= 0;
        },
        15000));
    Shot(QStringLiteral("screens-01-restored-%1").arg(++step));
    EXPECT_GE(shown, lowest) << "the clock ran while the window was minimized";
    QThread::msleep(2000);
    EXPECT_EQ(Counter(Shot(), kTime), shown) << "the game was not paused";

    // Resume goes on from there.
    ASSERT_TRUE(session->Click(At(kPause.x(), kPause.y())));
    ASSERT_TRUE(WaitUntil(
        [&] {
          const int now = Counter(Shot(), kTime);
          return now >= 0 && now < shown;
        },
        15000))
        << "Resume did not start the clock again";
  }
  QuitAndExpectCleanExit();
}

// A screen lower than the window: its title strip, the only handle to drag it by, is on the
// screen, with a window manager or without.
TEST_F(Screens, OnALowScreenTheTitleStripIsOnTheScreen) {
  for (const XSession::Manager wm : {XSession::Manager::None, XSession::Manager::Openbox}) {
    SCOPED_TRACE(wm == XSession::Manager::None ? "bare server" : "Openbox");
    UseScreen({1024, 400}, wm);
    if (IsSkipped() || HasFatalFailure()) return;
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    Shot(wm == XSession::Manager::None ? QStringLiteral("screens-02-low-screen")
                                       : QStringLiteral("screens-03-low-screen-openbox"));
    EXPECT_EQ(origin, QPoint(192, 0));
    // The strip can be taken and dragged: the window follows it down by 40 pixels. (Quit is
    // below the screen's edge then; the session ends the program.)
    const QPoint strip = At(300, 10);
    ASSERT_TRUE(session->Press(strip));
    ASSERT_TRUE(session->MoveTo(strip + QPoint(20, 20)));
    ASSERT_TRUE(session->MoveTo(strip + QPoint(30, 40)));
    ASSERT_TRUE(session->Release());
    EXPECT_TRUE(WaitUntil(
        [&] {
          const auto g = session->Geometry(window);
          return g && g->topLeft() == QPoint(222, 40);
        },
        15000))
        << "the window did not move with its strip";
    session.reset();
  }
}

// Best players and How to play stand with their frames in the middle of the screen, as soon as
// they open and each time.
TEST_F(Screens, TheDialogsFramesAreCentredUnderOpenbox) {
  UseScreen({1024, 768}, XSession::Manager::Openbox);
  if (IsSkipped() || HasFatalFailure()) return;
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  auto expectCentred = [&](unsigned long id) {
    std::optional<QRect> frame;
    ASSERT_TRUE(WaitUntil(
        [&] {
          frame = Frame(id);
          return frame.has_value();
        },
        15000))
        << "the manager gave no frame";
    const QPoint centre = QRect(QPoint(0, 0), session->ScreenSize()).center();
    EXPECT_LE(std::abs(frame->center().x() - centre.x()), 4) << frame->x();
    EXPECT_LE(std::abs(frame->center().y() - centre.y()), 4) << frame->y();
  };
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    ASSERT_TRUE(session->Click(At(kHighScore.x(), kHighScore.y())));
    const unsigned long table = session->FindWindow(kTableTitle);
    ASSERT_NE(table, 0u);
    expectCentred(table);
    Shot(QStringLiteral("screens-04-table-%1").arg(time));
    ASSERT_TRUE(Focus(table));
    ASSERT_TRUE(session->Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntil([&] { return session->FindWindow(kTableTitle, 0) == 0; }, 15000));
  }
  ASSERT_TRUE(session->Click(At(kRulesButton.x(), kRulesButton.y())));
  const unsigned long rules = session->FindWindow(kRulesTitle);
  ASSERT_NE(rules, 0u);
  expectCentred(rules);
  Shot(QStringLiteral("screens-05-rules"));
  const auto place = session->Geometry(rules);
  ASSERT_TRUE(place);
  ASSERT_TRUE(session->Click(place->topLeft() + kRulesClose));
  ASSERT_TRUE(WaitUntil([&] { return session->FindWindow(kRulesTitle, 0) == 0; }, 15000));
  QuitAndExpectCleanExit();
}

// The window's outline as the X server has it (the shape extension's bounding rectangles).
std::optional<QRegion> XShape(const QString& display, unsigned long window) {
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(
      xcb_connect(display.toLatin1().constData(), nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(x.get())) return std::nullopt;
  const std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> reply(
      xcb_shape_get_rectangles_reply(
          x.get(),
          xcb_shape_get_rectangles(x.get(), static_cast<xcb_window_t>(window),
                                   XCB_SHAPE_SK_BOUNDING),
          nullptr),
      &std::free);
  if (!reply) return std::nullopt;
  const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
  QRegion shape;
  for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i) {
    shape += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
  }
  return shape;
}

class FractionalScale : public Screens, public ::testing::WithParamInterface<double> {};

// At the scale the toolkit paints the sea picture, the outline is exactly the pixels painted
// in other colours than the outside's key colour: none missing on the edge, none extra.
TEST_P(FractionalScale, TheOutlineIsExactlyThePicturePaintedAtTheScale) {
  const double scale = GetParam();
  UseScreen({1600, 1200}, XSession::Manager::None);
  if (IsSkipped() || HasFatalFailure()) return;

  // The picture as the toolkit paints it into a window of this scale.
  const QImage sea =
      zelkor::assets::LayoutPicture(QStringLiteral("TFRMMAIN"), QStringLiteral("imgForm"))
          .convertToFormat(QImage::Format_RGB32);
  const QSize device(qRound(sea.width() * scale), qRound(sea.height() * scale));
  QImage painted(device, QImage::Format_ARGB32_Premultiplied);
  painted.fill(Qt::transparent);
  painted.setDevicePixelRatio(scale);
  {
    QPainter painter(&painted);
    painter.drawImage(0, 0, sea);
  }
  constexpr QRgb kKey = qRgb(252, 4, 4);
  auto inside = [&](int x, int y) {
    const QRgb pixel = painted.pixel(x, y);
    return qAlpha(pixel) != 0 && (pixel | 0xFF000000) != kKey;
  };
  QRegion expected;
  for (int y = 0; y < device.height(); ++y) {
    for (int x = 0; x < device.width();) {
      const int start = x;
      while (x < device.width() && inside(x, y)) ++x;
      if (x > start) expected += QRect(start, y, x - start, 1);
      while (x < device.width() && !inside(x, y)) ++x;
    }
  }

  QProcessEnvironment env;
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
  ASSERT_TRUE(session->Start(QStringLiteral(ZELKOR_PROGRAM), {}, workDir.path(), env));
  const unsigned long id = session->FindWindow(kTitle, 30000);
  ASSERT_NE(id, 0u);
  const auto geometry = session->Geometry(id);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->size(), device);

  std::optional<QRegion> shape;
  const bool exact = WaitUntil(
      [&] {
        shape = XShape(session->Display(), id);
        return shape && *shape == expected;
      },
      15000);
  ASSERT_TRUE(shape) << "the window has no shape";
  EXPECT_TRUE(exact) << "missing " << (expected - *shape).rectCount() << " rectangles, e.g. "
                     << (expected - *shape).boundingRect().y() << "; extra "
                     << (*shape - expected).rectCount() << " rectangles";

  // What shows down the left edge, where no control lies, is that picture as painted, once the
  // first frame is on the screen: the comparison above is with what the window really draws.
  QString mismatch;
  const bool shows = WaitUntil(
      [&] {
        const QImage shot = session->Screenshot();
        if (shot.isNull()) return false;
        const QImage shown = shot.copy(QRect(geometry->topLeft(), device));
        for (int y = qRound(30 * scale); y < qRound(360 * scale); ++y) {
          for (int x = 0; x < qRound(12 * scale); ++x) {
            if (expected.contains(QPoint(x, y)) &&
                (shown.pixel(x, y) | 0xFF000000) != (painted.pixel(x, y) | 0xFF000000)) {
              mismatch = QStringLiteral("%1,%2").arg(x).arg(y);
              return false;
            }
          }
        }
        return true;
      },
      15000);
  session->Screenshot(ShotPath(QStringLiteral("screens-06-scale-%1").arg(scale)));
  EXPECT_TRUE(shows) << "the edge differs from the painted picture at " << mismatch.toStdString();
}

// Named by the scale in hundredths: Scale125 for 1.25.
INSTANTIATE_TEST_SUITE_P(
    , FractionalScale, ::testing::Values(1.25, 1.5, 1.75, 2.0),
    [](const ::testing::TestParamInfo<double>& info) {
      return QStringLiteral("Scale%1").arg(qRound(info.param * 100)).toStdString();
    });

}  // namespace
