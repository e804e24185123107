// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/About.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <utility>

#include "WindowTestSupport.h"
#include "assets/Resources.h"
#include "platform/FlatAnimation.h"
#include "platform/LanguageId.h"
#include "platform/OutlinedLabel.h"
#include "ui/Config.h"

namespace zelkor {
namespace {

using test::CentreOf;
using test::ClickAt;

// Shows the about card, finds its child controls by object name, and sends it clicks and keys to
// see which of them close it. The fixture builds a new card for each of its tests and shows it
// first, so a test body starts with a visible card and a running flag. The card can be shown again
// after closing, and tests that loop over cases rely on this to restart from a visible one. The
// modal run stands outside the fixture with its own owner window, since ShowModal returns only
// after the card closes.
class AboutTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test::ShowAndWait(about)); }
  TFlatAnimation* Flag() { return about.findChild<TFlatAnimation*>("FlatAnimation1"); }

  TfrmAbout about;
};

TEST_F(AboutTest, IsABorderlessCardWithItsControlsInPlace) {
  EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(about.isModal());
  EXPECT_EQ(about.windowTitle(), "About...");
  EXPECT_EQ(about.size(), QSize(405, 265));

  struct Place {
    const char* name;
    QRect rect;
  };
  const Place fixed[] = {
      {"imgAbout", {0, 0, 405, 265}},
      {"Label1", {68, 238, 15, 23}},
      {"FlatAnimation1", {80, 190, 17, 11}},
  };
  for (const auto& place : fixed) {
    auto* control = about.findChild<QWidget*>(place.name);
    // The assertion ends the whole test on a missing name, because the next line would dereference
    // null.
    ASSERT_NE(control, nullptr) << place.name;
    EXPECT_EQ(control->geometry(), place.rect) << place.name;
  }
  // Centred links and right-aligned outlined labels keep their middle or right edge and top;
  // they may be wider than drawn for, never narrower.
  struct Anchored {
    const char* name;
    QRect drawn;
    bool centred;
  };
  const Anchored anchored[] = {
      {"lblWWW", {128, 120, 154, 16}, true},      {"lblEmail", {128, 136, 151, 16}, true},
      {"lblProgName", {211, 45, 169, 26}, false}, {"lblVersion", {292, 69, 88, 18}, false},
      {"lblFree", {292, 89, 88, 18}, false},
  };
  for (const auto& a : anchored) {
    auto* control = about.findChild<QWidget*>(a.name);
    ASSERT_NE(control, nullptr) << a.name;
    const QRect r = control->geometry();
    EXPECT_EQ(r.top(), a.drawn.top()) << a.name;
    EXPECT_EQ(r.height(), a.drawn.height()) << a.name;
    EXPECT_GE(r.width(), a.drawn.width()) << a.name;
    if (a.centred) {
      // QRect::center() rounds to whole pixels, so a label widened by an odd amount cannot keep
      // its middle exactly. Drawn at 128 and 154 wide, lblWWW has its middle at 204; at 155 wide
      // it comes out as 204 or 205.
      EXPECT_LE(std::abs(r.center().x() - a.drawn.center().x()), 1) << a.name;
    } else {
      // QRect::right() is left + width - 1: lblProgName gives 211 + 169 - 1 = 379, and the other
      // two give 292 + 88 - 1 = 379.
      EXPECT_EQ(r.right(), 379) << a.name;  // all three end at column 380
    }
  }
  // The card names the program and its version as a player has always seen them.
  const std::pair<const char*, const char*> captions[] = {
      {"lblProgName", "Marvolden Zelkor"},
      {"lblVersion", "Version 1.00"},
  };
  for (const auto& [name, caption] : captions) {
    auto* label = about.findChild<TfcLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->Caption(), QString::fromLatin1(caption)) << name;
  }

  auto* www = about.findChild<QLabel*>("lblWWW");
  auto* email = about.findChild<QLabel*>("lblEmail");
  EXPECT_EQ(www->text(), config::WebSiteUrl);
  EXPECT_EQ(email->text(), config::SupportEmail);
  EXPECT_TRUE(www->font().underline());
  EXPECT_EQ(www->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(email->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(about.findChild<QLabel*>("Label1")->text(), QString(QChar(0x00a9)));
}

TEST_F(AboutTest, TheSignStandsInTheGapAfterTheNoticesFirstWord) {
  auto* notice = about.findChild<QLabel*>("lblCopyRight");
  ASSERT_NE(notice, nullptr);
  const QString text = notice->text();
  const QString firstWord = text.section(' ', 0, 0);
  // The sign is a label of its own laid over the notice, so the notice must leave exactly seven
  // spaces for it: seven are required here, and the next check refuses an eighth.
  ASSERT_TRUE(text.mid(firstWord.size()).startsWith("       "));
  EXPECT_NE(text.at(firstWord.size() + 7), ' ');

  const QFontMetrics metrics(notice->font());
  const int gapLeft = notice->x() + metrics.horizontalAdvance(firstWord);
  const int gapRight = notice->x() + metrics.horizontalAdvance(text.left(firstWord.size() + 7));
  const QRect sign = about.findChild<QLabel*>("Label1")->geometry();
  const QFontMetrics signMetrics(about.findChild<QLabel*>("Label1")->font());
  const int signWidth = signMetrics.horizontalAdvance(QChar(0x00a9));
  // Measured from the glyph's own width about the middle of Label1, since the label's box may be
  // wider than the glyph. The extra pixel on each side allows for the halves being rounded.
  EXPECT_GE(sign.center().x() - signWidth / 2, gapLeft - 1);
  EXPECT_LE(sign.center().x() + signWidth / 2, gapRight + 1);
  EXPECT_GE(notice->x(), 0);
  // The card is 405 wide, so 404 is its last column.
  EXPECT_LE(notice->geometry().right(), 404);

  // Sized to the notice's line and standing on its baseline, not large and high above it.
  auto* label = about.findChild<QLabel*>("Label1");
  // QFontInfo tells the size of the font really in use, which may differ from the one asked for.
  EXPECT_EQ(QFontInfo(label->font()).pixelSize(), QFontInfo(notice->font()).pixelSize());
  const QRect ink = signMetrics.boundingRect(QChar(0x00a9));
  // Text at the top of a label has its baseline one ascent below the contents' top. Each label
  // uses its own metrics, so the two agree only if the sign is placed for its own font.
  const int signBaseline = sign.top() + label->contentsRect().top() + signMetrics.ascent();
  const int noticeBaseline = notice->y() + notice->contentsRect().top() + metrics.ascent();
  EXPECT_EQ(signBaseline, noticeBaseline);
  // The glyph's rectangle is relative to the baseline, with positive values below it; the bottom
  // may therefore be compared directly with the notice's descent.
  EXPECT_LE(ink.height(), metrics.ascent() + 1);
  EXPECT_LE(ink.bottom(), metrics.descent());
}

TEST_F(AboutTest, WhichClicksCloseTheCard) {
  struct Case {
    const char* where;
    Qt::MouseButton button;
    bool closes;
  };
  const Case cases[] = {
      {"imgAbout", Qt::LeftButton, true},         {"imgAbout", Qt::RightButton, false},
      {"lblProgName", Qt::LeftButton, true},      {"lblProgName", Qt::RightButton, false},
      {"lblVersion", Qt::LeftButton, true},       {"lblVersion", Qt::MiddleButton, false},
      {"lblFree", Qt::LeftButton, true},          {"lblFree", Qt::RightButton, false},
      {"lblCopyRight", Qt::LeftButton, true},     {"lblCopyRight", Qt::RightButton, false},
      {"Label1", Qt::LeftButton, false},          {"Label1", Qt::RightButton, false},
      {"lblWWW", Qt::LeftButton, false},          {"lblEmail", Qt::LeftButton, false},
      {"FlatAnimation1", Qt::LeftButton, true},   {"FlatAnimation1", Qt::RightButton, true},
      {"FlatAnimation1", Qt::MiddleButton, true},
  };
  // Set up before the loop because two of the cases left-click links, and their https and mailto
  // addresses are to arrive here.
  test::UrlCatcher catcher({"https", "mailto"});
  for (const auto& c : cases) {
    // The case before may have closed the card, and a hidden card would make the next result
    // meaningless.
    ASSERT_TRUE(test::ShowAndWait(about));
    QPoint at = CentreOf(about, c.where);
    // Over the notice but clear of the sign, and on open picture clear of every label.
    if (std::string_view(c.where) == "lblCopyRight") at.setX(about.width() - 100);
    // The picture fills the card, so its middle, about (202, 132), lies on lblWWW, which covers
    // rows 120 to 135. A click there would test the link instead.
    if (std::string_view(c.where) == "imgAbout") at = QPoint(30, 150);
    ClickAt(about, at, c.button);
    EXPECT_EQ(!about.isVisible(), c.closes) << c.where << " button " << c.button;
  }
}

TEST_F(AboutTest, TheFlagClosesOnThePressAlone) {
  const QPoint flag = CentreOf(about, "FlatAnimation1");
  // Nothing is released before the check, so the press by itself must have closed the card.
  test::PressAt(about, flag, Qt::RightButton);
  EXPECT_FALSE(about.isVisible());
  // The player lets go over the place where the card was; that changes nothing.
  test::ReleaseAt(about, flag, Qt::RightButton);
  EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutTest, ALeftPressReleasedOffTheLabelDoesNotClose) {
  test::PressAt(about, CentreOf(about, "lblProgName"), Qt::LeftButton);
  // A full left click at this same spot closes the card, so staying open here shows that the press
  // and the release must belong to one control.
  test::ReleaseAt(about, QPoint(30, 150), Qt::LeftButton);
  EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutTest, LinksOpenTheirAddressesAndLeaveTheCardOpen) {
  test::UrlCatcher catcher({"https", "mailto"});
  ClickAt(about, CentreOf(about, "lblWWW"));
  ClickAt(about, CentreOf(about, "lblEmail"));
  ClickAt(about, CentreOf(about, "lblWWW"), Qt::RightButton);  // right clicks open nothing
  // Compares the whole list, so the order counts and a third entry from the right click would
  // fail.
  EXPECT_EQ(catcher.opened,
            QStringList({QString(config::WebSiteUrl), QString("mailto:") + config::SupportEmail}));
  EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutTest, OnlyEscapeClosesFromTheKeyboard) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
  };
  const Case cases[] = {
      {Qt::Key_Return, {}, false},
      {Qt::Key_Enter, {}, false},
      {Qt::Key_Space, {}, false},
      {Qt::Key_A, {}, false},
      {Qt::Key_F4, Qt::AltModifier, false},
      {Qt::Key_Escape, {}, true},
      {Qt::Key_Escape, Qt::ShiftModifier, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(test::ShowAndWait(about));
    QTest::keyClick(&about, c.key, c.modifiers);
    EXPECT_EQ(!about.isVisible(), c.closes) << "key " << c.key;
  }
}

TEST_F(AboutTest, ShowingRunsTheFlagAndClosingStopsItWhereItWas) {
  TFlatAnimation* flag = Flag();
  EXPECT_TRUE(flag->Active());
  // Two steps by hand take the flag from frame 0 to frame 2, the frame expected when the card is
  // shown again.
  flag->NextFrame();
  flag->NextFrame();
  about.close();
  EXPECT_FALSE(flag->Active());
  // Stopping removes the timer altogether rather than pausing it.
  EXPECT_EQ(flag->findChild<QTimer*>(), nullptr);
  ASSERT_TRUE(test::ShowAndWait(about));
  EXPECT_TRUE(flag->Active());
  EXPECT_EQ(flag->Frame(), 2);
  EXPECT_EQ(flag->FrameCount(), 4);
  EXPECT_EQ(flag->FrameWidth(), 17);
  EXPECT_EQ(flag->Interval(), 100);
}

TEST_F(AboutTest, PreparationLoadsOnlyTheStripWithTheSystemsExactNumber) {
  TFlatAnimation* flag = Flag();
  const QImage russian = assets::LoadBitmap(1049);
  // Holds whether or not the bitmap is present: a null image is right exactly when HasBitmap says
  // there is none.
  EXPECT_EQ(russian.isNull(), !assets::HasBitmap(1049));
  about.PrepareAnimation(1049);
  EXPECT_EQ(flag->Picture(), russian);
  // Russian of Moldova, US English and a locale without a number find no strip, and the one
  // loaded before is dropped.
  for (LangId other : {LangId{2073}, LangId{1033}, kLocaleCustomUnspecified}) {
    // Loaded anew on each pass, so that an empty picture can only come from the second call. 2073
    // shares its primary language with 1049 (2 * 1024 + 25 against 1 * 1024 + 25), which shows
    // that the whole number must match.
    about.PrepareAnimation(1049);
    about.PrepareAnimation(other);
    EXPECT_TRUE(flag->Picture().isNull()) << other;
  }
  EXPECT_EQ(flag->FrameCount(), 4);
  EXPECT_EQ(flag->FrameWidth(), 17);
}

TEST(AboutModal, ShowModalCentresTheCardAndReturnsWhenItCloses) {
  QWidget owner;
  owner.resize(640, 480);
  TfrmAbout about(&owner);
  QRect placed;
  // Queued beforehand because ShowModal blocks: the call runs once the modal loop turns, notes the
  // position while the card is up, then closes it so that ShowModal can return.
  QTimer::singleShot(0, &about, [&] {
    placed = about.geometry();
    QTest::keyClick(&about, Qt::Key_Escape);
  });
  about.ShowModal();
  EXPECT_FALSE(about.isVisible());
  // The middle is taken from the whole screen, not from the owner, which is never shown.
  const QRect screen = owner.screen()->geometry();
  EXPECT_LE(std::abs(placed.center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(placed.center().y() - screen.center().y()), 1);
}

}  // namespace
}  // namespace zelkor
