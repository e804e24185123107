// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program under a real window manager, Openbox, which frames, places and focuses the
// windows and offers the player its own caption buttons: what the game asks of it, and what
// the manager's own requests do.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <cstdlib>

#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::kGameMs;
using zelkor::e2e::kPatienceMs;
using zelkor::e2e::kPromptTitle;
using zelkor::e2e::kRulesTitle;
using zelkor::e2e::kTableTitle;
using zelkor::e2e::ProgramTest;
using zelkor::e2e::WaitUntil;
using zelkor::e2e::XSession;

// The caption buttons a window asks for, from its _MOTIF_WM_HINTS: without the functions
// flag, or with "all", every one.
struct Buttons {
  bool Minimize = true;
  bool Maximize = true;
  bool Close = true;
  bool operator==(const Buttons&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Buttons& b) {
  return os << "{minimize " << b.Minimize << ", maximize " << b.Maximize << ", close " << b.Close
            << "}";
}

// "x,y wxh", for messages.
std::string Text(const std::optional<QRect>& r) {
  if (!r) return "nothing";
  return QStringLiteral("%1,%2 %3x%4")
      .arg(r->x())
      .arg(r->y())
      .arg(r->width())
      .arg(r->height())
      .toStdString();
}

class UnderOpenbox : public ProgramTest {
 protected:
  UnderOpenbox() { manager = XSession::Manager::Openbox; }

  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartProgram();
  }

  Buttons AskedFor(unsigned long id) {
    Buttons asked;
    const auto hints = session->Numbers(id, QStringLiteral("_MOTIF_WM_HINTS"));
    constexpr unsigned long kFunctionsFlag = 1, kAll = 1, kMinimize = 8, kMaximize = 16,
                            kClose = 32;
    if (hints && hints->size() >= 2 && ((*hints)[0] & kFunctionsFlag) != 0 &&
        ((*hints)[1] & kAll) == 0) {
      const unsigned long functions = (*hints)[1];
      asked = {(functions & kMinimize) != 0, (functions & kMaximize) != 0,
               (functions & kClose) != 0};
    }
    return asked;
  }

  // A fixed size: the manager offers neither resizing nor maximizing.
  void ExpectFixedSize(unsigned long id) {
    const QStringList allowed = session->Atoms(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    ASSERT_FALSE(allowed.isEmpty()) << "the manager lists no actions";
    for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
      EXPECT_FALSE(allowed.contains(QString::fromLatin1(action))) << action;
    }
  }

  // The window's frame on the screen: its place and size grown by the manager's borders.
  QRect Frame(unsigned long id) {
    const auto client = session->Geometry(id);
    return client ? FrameAround(id, *client) : QRect();
  }
  // The frame around the window when it stands at `client`: one reading of its place serves
  // both, so a move between two readings cannot mix them.
  QRect FrameAround(unsigned long id, const QRect& client) {
    const auto extents = session->Numbers(id, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (!extents || extents->size() != 4) return {};
    const auto& e = *extents;  // left, right, top, bottom
    return client.adjusted(-static_cast<int>(e[0]), -static_cast<int>(e[2]), static_cast<int>(e[1]),
                           static_cast<int>(e[3]));
  }

  bool DragFrameShows() {
    for (const QRect& r : session->UnmanagedWindows()) {
      if (r.size() == QSize(640, 480)) return true;
    }
    return false;
  }

  static constexpr QPoint kRules{509, 429};  // btnAbout, which opens How to play
  static constexpr QPoint kTitle{300, 10};   // the title strip, which drags the window
};

TEST_F(UnderOpenbox, TheRulesOfferNoCaptionButtonAndRefuseTheManagersClose) {
  ASSERT_TRUE(session->Click(At(kRules.x(), kRules.y())));
  const unsigned long rules = session->FindWindow(kRulesTitle);
  ASSERT_NE(rules, 0u) << "no managed window titled " << kRulesTitle.toStdString() << " within "
                       << kPatienceMs / 1000 << " s";
  EXPECT_EQ(AskedFor(rules), (Buttons{false, false, false}));
  ExpectFixedSize(rules);

  // The manager's close request, as its close box and wmctrl -c send it; then a move through
  // the manager, which handles requests in order: once the window has moved, the close has
  // reached the program before anything that follows.
  const QString id = QString::number(rules);
  ASSERT_EQ(session->Run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), id})
                .ExitCode,
            0);
  ASSERT_EQ(
      session
          ->Run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), id,
                                           QStringLiteral("-e"), QStringLiteral("0,40,40,-1,-1")})
          .ExitCode,
      0);
  std::optional<QRect> place;
  ASSERT_TRUE(WaitUntil(
      [&] {
        place = session->Geometry(rules);
        return place && FrameAround(rules, *place).topLeft() == QPoint(40, 40);
      },
      kPatienceMs))
      << "the manager did not move the window's frame to 40,40 within " << kPatienceMs / 1000
      << " s";

  // Still there and answering: a click on the scroll bar's track pages the rules down. What the
  // page shows before is taken once the rules are drawn there (the box's teal fills most of
  // it), so that their first paint is not taken for the page turning.
  const QRect text(place->topLeft() + QPoint(26, 58), QSize(320, 130));
  QImage before;
  ASSERT_TRUE(WaitUntil(
      [&] {
        before = Shot().copy(text);
        qsizetype teal = 0;
        for (int y = 0; y < before.height(); ++y) {
          for (int x = 0; x < before.width(); ++x) {
            teal += before.pixel(x, y) == qRgb(0, 128, 128) ? 1 : 0;
          }
        }
        return teal * 2 > qsizetype(text.width()) * text.height();
      },
      kPatienceMs))
      << "the rules' text box is not drawn at the window's new place within " << kPatienceMs / 1000
      << " s; see " << zelkor::e2e::ShotPath(QStringLiteral("wm-00-rules-not-drawn")).toStdString()
      << (Shot(QStringLiteral("wm-00-rules-not-drawn")).isNull() ? " (no screenshot)" : "")
      << (session->Gone(rules) ? "; the rules window is gone" : "; the rules window is mapped");
  ASSERT_TRUE(session->Click(place->topLeft() + QPoint(368, 175)));
  EXPECT_TRUE(
      WaitUntil([&] { return !session->Gone(rules) && Shot().copy(text) != before; }, kPatienceMs))
      << "the rules window closed on the manager's request, or its page did not turn within "
      << kPatienceMs / 1000 << " s";
  Shot(QStringLiteral("wm-01-rules-after-close-request"));

  // The close button still closes it.
  ASSERT_TRUE(session->Click(place->topLeft() + QPoint(337, 232)));
  EXPECT_TRUE(WaitUntil([&] { return session->Gone(rules); }, kPatienceMs))
      << "the close button does not close the rules within " << kPatienceMs / 1000 << " s";
  QuitAndExpectCleanExit();
}

TEST_F(UnderOpenbox, TheTableOpensInTheMiddleOfTheScreenWithOnlyItsCloseBox) {
  // The main window out of the middle first, so that a table centred on it would show.
  ASSERT_EQ(session
                ->Run(QStringLiteral("wmctrl"),
                      {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(window),
                       QStringLiteral("-e"), QStringLiteral("0,0,0,-1,-1")})
                .ExitCode,
            0);
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto g = session->Geometry(window);
        return g && g->topLeft() == QPoint(0, 0);
      },
      kPatienceMs))
      << "the manager did not move the main window to 0,0 within " << kPatienceMs / 1000 << " s";
  origin = QPoint(0, 0);
  ASSERT_TRUE(session->Click(At(kHighScore.x(), kHighScore.y())));
  const unsigned long table = session->FindWindow(kTableTitle);
  ASSERT_NE(table, 0u) << "no managed window titled " << kTableTitle.toStdString() << " within "
                       << kPatienceMs / 1000 << " s";
  Shot(QStringLiteral("wm-02-table"));

  // Centred on the screen: the window itself or its frame, whichever the manager keeps to.
  const auto client = session->Geometry(table);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->size(), QSize(369, 309));
  const QRect frame = Frame(table);
  const QPoint centred((1024 - 369) / 2, (768 - 309) / 2);
  EXPECT_LE(std::abs(client->left() - centred.x()), client->left() - frame.left() + 1)
      << client->left();
  EXPECT_LE(std::abs(client->top() - centred.y()), client->top() - frame.top() + 1)
      << client->top();
  EXPECT_EQ(AskedFor(table), (Buttons{false, false, true}));
  ExpectFixedSize(table);

  CloseWithKey(table, kTableTitle, QStringLiteral("Escape"));
  QuitAndExpectCleanExit();
}

TEST_F(UnderOpenbox, TheEndOfAGameEndsADragAndTheNamePromptShowsItsWholeCaption) {
  HitAShip();
  ASSERT_FALSE(HasFatalFailure());
  // In the last seconds, take the title strip and drag; the game ends meanwhile. Taken with
  // ten seconds to go, so that the drag frame is seen before the end however slowly the
  // screen is read.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int time = Counter(Shot(), kTime);
        return time > 0 && time <= 10;
      },
      kGameMs))
      << "the time counter does not reach the last ten seconds";
  const auto before = session->Geometry(window);
  ASSERT_TRUE(before);
  ASSERT_TRUE(session->Press(At(kTitle.x(), kTitle.y())));
  ASSERT_TRUE(session->MoveTo(At(kTitle.x() + 20, kTitle.y() + 15)));
  ASSERT_TRUE(session->MoveTo(At(kTitle.x() + 40, kTitle.y() + 30)));
  bool promptFirst = false;
  ASSERT_TRUE(WaitUntil(
      [&] {
        promptFirst = session->FindWindow(kPromptTitle, 0) != 0;
        return promptFirst || DragFrameShows();
      },
      kPatienceMs))
      << "no drag frame within " << kPatienceMs / 1000 << " s";
  ASSERT_FALSE(promptFirst) << "the game ended before a drag frame was seen";

  const unsigned long prompt = session->FindWindow(kPromptTitle);
  ASSERT_NE(prompt, 0u) << "the game did not end with the name prompt within " << kPatienceMs / 1000
                        << " s";
  // The player lets go while the prompt is up.
  ASSERT_TRUE(session->Release());
  Shot(QStringLiteral("wm-03-prompt"));

  // The prompt: its close box only, a fixed size, and room for its caption in the manager's
  // title font (Openbox's stock one: bold sans of 8 points) beside the icon and the buttons.
  EXPECT_EQ(AskedFor(prompt), (Buttons{false, false, true}));
  ExpectFixedSize(prompt);
  QFont titleFont(QStringLiteral("Sans"));
  titleFont.setBold(true);
  titleFont.setPointSizeF(8);
  const int caption = QFontMetrics(titleFont).horizontalAdvance(kPromptTitle);
  EXPECT_GE(Frame(prompt).width(), caption + 100) << "the caption is cut";

  ASSERT_TRUE(Focus(prompt));
  ASSERT_TRUE(session->Key(QStringLiteral("Return")));
  const unsigned long table = session->FindWindow(kTableTitle);
  ASSERT_NE(table, 0u) << "Return on the prompt does not open the table within "
                       << kPatienceMs / 1000 << " s";
  CloseWithKey(table, kTableTitle, QStringLiteral("Escape"));
  ASSERT_FALSE(HasFatalFailure());

  // The drag ended when the prompt opened: no frame left behind, and the window stayed put.
  EXPECT_TRUE(WaitUntil([&] { return !DragFrameShows(); }, kPatienceMs)) << "the drag frame stays";
  Shot(QStringLiteral("wm-04-after-the-table"));
  EXPECT_EQ(Text(session->Geometry(window)), Text(before));

  // The next press on the strip is a press of its own: a move of 2 pixels moves nothing. The
  // table opened afterwards shows that the release has been handled.
  ASSERT_TRUE(session->Press(At(kTitle.x(), kTitle.y())));
  ASSERT_TRUE(session->MoveTo(At(kTitle.x() + 2, kTitle.y())));
  ASSERT_TRUE(session->Release());
  ASSERT_TRUE(session->Click(At(kHighScore.x(), kHighScore.y())));
  const unsigned long again = session->FindWindow(kTableTitle);
  ASSERT_NE(again, 0u) << "btnHighScore does not open the table within " << kPatienceMs / 1000
                       << " s; see "
                       << zelkor::e2e::ShotPath(QStringLiteral("wm-05-no-table")).toStdString()
                       << (Shot(QStringLiteral("wm-05-no-table")).isNull() ? " (no screenshot)"
                                                                           : "");
  EXPECT_EQ(Text(session->Geometry(window)), Text(before)) << "the window jumped";
  CloseWithKey(again, kTableTitle, QStringLiteral("Escape"));
  QuitAndExpectCleanExit();
}

}  // namespace
