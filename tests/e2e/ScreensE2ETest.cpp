// The real program on screens a new player may have: minimized by the window manager's own
// means, on a screen lower than the window, and with the manager's borders round the dialogs.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <optional>

#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::ProgramTest;
using zelkor::e2e::ShotPath;
using zelkor::e2e::WaitUntil;
using zelkor::e2e::XSession;

const QString kTitle = QStringLiteral("=== ZELKOR ===");
const QString kRulesTitle = QStringLiteral("How to play...");
const QString kTableTitle = QStringLiteral("Best players");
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

}  // namespace
