// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/HowToPlay.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <string>

#include "WindowTestSupport.h"
#include "engine/Game.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"

namespace zelkor {
namespace {

using test::CentreOf;
using test::ClickAt;

// The rules exactly as the game has always shown them, written out here on their own so that
// a slip in the window's copy shows up.
constexpr const char* kExpectedRules =
    R"(    The rules are simple... do you know the old popular "Gopher" 
game?
    You need to destroy so much enemy ships as  possible in a minute.
    At bottom of screen you can see a various buttons such as (in 
order from left to right):

- Start game
- Pause/Resume game
- Quit game
- Enable/Disable music
- Show highscores
- Show rules (this window)
- Our games at Internet.

    Also, there are a time and score counter. When time counter will 
show "00" - the game will ends. Depending of your score you may 
enter into Highscore table. Also, statistics of your game will be 
displayed at "sky" part of field.
   During a game you need to shot at "sea" field. For a simple, this field 
has 9 quadrants, where an enemy ships can be appear (such places 
marked by green corners). Your goal is to make shot, when target will
be surfaced in aimed quadrant.
    Succesful and unsuccesful shots are differing by sound and visual 
effect.
    Don't hurry to erase this game if you are unlucky. The game 
required some practice.

    "ESC" is a hotkey for window minimizing. Game will be automatically
paused  when window will be minimized.

Good luck,
Marvolden Group.)";

// The family a font resolves to, without the foundry the toolkit adds where two foundries
// share the name ("Nimbus Sans Narrow [urw]").
QString FaceOf(const QFont& font) {
  QString family = QFontInfo(font).family();
  if (family.endsWith(']')) family.truncate(family.lastIndexOf(QLatin1String(" [")));
  return family;
}

class HowToPlayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::ShowAndWait(window));
    memo = window.findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
  }

  TfrmHowToPlay window;
  QPlainTextEdit* memo = nullptr;
};

TEST_F(HowToPlayTest, ShowsTheRulesByteForByte) {
  EXPECT_EQ(memo->toPlainText().toLatin1().toStdString(), kExpectedRules);
  EXPECT_EQ(RulesText().toLatin1().toStdString(), kExpectedRules);
  // One paragraph a line: the lines are not run together or split further.
  EXPECT_EQ(memo->document()->blockCount(), 32);
  EXPECT_EQ(memo->document()->findBlockByNumber(20).text(),
            "marked by green corners). Your goal is to make shot, when target will");
}

TEST_F(HowToPlayTest, WindowAndTextBoxSettings) {
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  for (auto button :
       {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
        Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
    EXPECT_FALSE(flags & button) << button;
  EXPECT_EQ(window.windowTitle(), "How to play...");
  EXPECT_TRUE(window.isModal());
  EXPECT_EQ(window.size(), QSize(405, 265));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());

  EXPECT_EQ(window.findChild<QWidget*>("Image1")->geometry(), QRect(0, 0, 405, 265));
  EXPECT_EQ(window.findChild<TElSpeedButton*>("btnClose")->geometry(), QRect(300, 207, 74, 50));
  EXPECT_EQ(memo->geometry(), QRect(24, 56, 353, 137));
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(0, 128, 128));
  EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(Qt::white));
  // One of the narrow faces, not whatever the system falls back to.
  EXPECT_TRUE(RulesFaces().contains(FaceOf(memo->font()))) << FaceOf(memo->font()).toStdString();

  // What a player sees: teal behind white text.
  const QImage shot = memo->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(0, 128, 128));
}

// The rules read as they were written: each line fits the box whole, so none wraps to leave
// a word alone on the next line. Spaces at a line's end may hang past the edge, as they do.
// Checked in each of the narrow faces this system has (Debian 12 has both, 13 the second), so
// the face a release gives the box is tried there.
TEST_F(HowToPlayTest, EveryLineOfTheRulesFitsTheBoxWhole) {
  const qreal room = memo->viewport()->width() - 2 * memo->document()->documentMargin();
  ASSERT_GT(room, 300);
  int installed = 0;
  for (const QString& face : RulesFaces()) {
    if (!QFontDatabase::hasFamily(face)) continue;
    ++installed;
    SCOPED_TRACE(face.toStdString());
    QFont font = memo->font();
    font.setFamilies({face});
    memo->setFont(font);
    ASSERT_EQ(FaceOf(memo->font()), face);
    const QFontMetricsF metrics(memo->font());
    for (int i = 0; i < int(kRulesLines.size()); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1));
      QString line = QString::fromLatin1(kRulesLines[i]);
      while (line.endsWith(' ')) line.chop(1);
      EXPECT_LE(metrics.horizontalAdvance(line), room) << kRulesLines[i];
      // And the box lays it out so: one line on screen for each line of the rules.
      const QTextBlock block = memo->document()->findBlockByNumber(i);
      memo->document()->documentLayout()->blockBoundingRect(block);
      EXPECT_EQ(block.layout()->lineCount(), 1) << kRulesLines[i];
    }
  }
  EXPECT_GT(installed, 0) << "none of the rules' faces is installed";
}

TEST_F(HowToPlayTest, TheTextBoxNeverKeepsTheFocus) {
  window.activateWindow();
  memo->setFocus(Qt::OtherFocusReason);
  EXPECT_FALSE(memo->hasFocus());

  const QPoint inText = memo->mapTo(&window, QPoint(60, 40));
  ClickAt(window, inText);
  QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, inText);
  EXPECT_FALSE(memo->hasFocus());
  EXPECT_NE(window.focusWidget(), memo);
  EXPECT_FALSE(memo->textCursor().hasSelection());
}

TEST_F(HowToPlayTest, TheScrollBarStillScrolls) {
  QScrollBar* bar = memo->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
  // A click on the track below the handle pages down.
  const QPoint track = bar->mapTo(&window, QPoint(bar->width() / 2, bar->height() - 20));
  ClickAt(window, track);
  EXPECT_GT(bar->value(), 0);
  EXPECT_FALSE(memo->hasFocus());
  EXPECT_FALSE(bar->hasFocus());
}

TEST_F(HowToPlayTest, OnlyALeftClickOnTheCloseButtonCloses) {
  const QPoint button = CentreOf(window, "btnClose");
  ClickAt(window, button, Qt::RightButton);
  ClickAt(window, button, Qt::MiddleButton);
  EXPECT_TRUE(window.isVisible());
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) QTest::keyClick(&window, key);
  EXPECT_TRUE(window.isVisible());
  ClickAt(window, CentreOf(window, "Image1"));
  EXPECT_TRUE(window.isVisible());
  ClickAt(window, button, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

// The window manager's close box and Alt+F4 arrive as a close request on the window itself;
// the rules stay, and the close button still closes them.
TEST_F(HowToPlayTest, TheWindowManagersCloseRequestIsRefused) {
  QCloseEvent request;
  QCoreApplication::sendEvent(window.windowHandle(), &request);
  EXPECT_FALSE(request.isAccepted());
  EXPECT_TRUE(window.isVisible());
  ClickAt(window, CentreOf(window, "btnClose"));
  EXPECT_FALSE(window.isVisible());
}

// Hooks that draw nothing and close the rules window when the game has ended.
class QuietHooks : public GameHooks {
 public:
  explicit QuietHooks(TTimer& main, TTimer& boat) : main_(main), boat_(boat) {}
  void RestoreCell(int) override {}
  void BlendSprite(int, const SpriteRect&) override {}
  void RepaintCell(int) override {}
  void DrawTime() override {}
  void DrawScore() override {}
  void SetStatisticsText(const std::string&) override {}
  void SetLabelVisible(StatLabel, bool) override {}
  void SetFormCursor(FormCursor) override {}
  void ShowFireCursor() override {}
  void LoadCrossIntoSlot() override {}
  void SetClockEnabled(Clock clock, bool enabled) override {
    (clock == Clock::Main ? main_ : boat_).SetEnabled(enabled);
  }
  void RequestSound(SoundKind) override {}
  bool IsHighScore() override { return false; }
  void AddHighScore() override {}

 private:
  TTimer& main_;
  TTimer& boat_;
};

TEST(HowToPlayModal, AGameGoesOnAndEndsBehindTheWindow) {
  TTimer main, boat;
  // The game's clocks, much faster than in play but in about the same ratio, so that on a
  // loaded machine the second clock cannot run twice past the end of the time before a ship
  // tick ends the game.
  main.SetInterval(15);
  boat.SetInterval(2);
  QuietHooks hooks(main, boat);
  Game game(hooks, [] { return 1u; });
  QObject::connect(&main, &TTimer::Timer, [&] { game.tmrMainTimer(); });
  QObject::connect(&boat, &TTimer::Timer, [&] { game.tmrBoatTimer(); });

  TfrmHowToPlay window;
  bool endedWhileOpen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (game.State().Playing || !window.isVisible()) return;
    endedWhileOpen = true;
    window.btnCloseClick();
  });
  watch.start(1);
  // A safety net so that a stopped game cannot hold the test for ever.
  QTimer::singleShot(20000, &window, &TfrmHowToPlay::btnCloseClick);

  game.NewClick();
  ASSERT_TRUE(game.State().Playing);
  window.ShowModal();
  EXPECT_TRUE(endedWhileOpen);
  EXPECT_EQ(game.State().TimeLeft, 0);
}

}  // namespace
}  // namespace zelkor
