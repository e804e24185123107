// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <utility>

#include "ui/HighScore.h"

namespace {

using zelkor::HighScores;
using zelkor::NamePrompt;
using zelkor::TfrmHighScores;

// Drives the two score windows, the ten-row table and the name prompt, through their real widgets
// and compares texts, places, fonts and answers. Table cells are found by object name and numbered
// column by column: row r of column c, both from 0, is Label(c * 10 + r + 1), so names are 1 to
// 10, scores 11 to 20, accuracies 21 to 30 and dates 31 to 40. Tests that open a dialog modally
// must queue their action with WhenShown before the blocking call, because the action runs inside
// that call's event loop and has to close the dialog for the call to return.
QLabel* Cell(const QWidget& window, int n) {
  return window.findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
}

TEST(BestPlayers, LaysOutTheHeadersAndTheFortyCells) {
  TfrmHighScores window;
  EXPECT_EQ(window.windowTitle(), "Best players");
  EXPECT_EQ(window.size(), QSize(369, 309));
  ASSERT_NE(window.findChild<QWidget*>("Panel1"), nullptr);
  EXPECT_EQ(window.findChild<QWidget*>("Panel1")->geometry(), QRect(0, 0, 369, 281));
  EXPECT_EQ(window.findChild<QWidget*>("Bevel1")->geometry(), QRect(8, 28, 345, 2));

  struct Header {
    const char* Name;
    const char* Text;
    QRect Place;
  };
  for (const Header& h : {Header{"lblName", "Player", {16, 8, 137, 13}},
                          Header{"lblScore", "Score", {136, 8, 48, 13}},
                          Header{"lblAccuracy", "Accuracy", {210, 8, 54, 13}},
                          Header{"lblDate", "Date", {296, 8, 48, 13}}}) {
    const auto* label = window.findChild<QLabel*>(h.Name);
    ASSERT_NE(label, nullptr) << h.Name;
    EXPECT_EQ(label->text(), h.Text);
    EXPECT_EQ(label->geometry(), h.Place) << h.Name;
    EXPECT_TRUE(label->font().bold());
  }

  struct Column {
    int Left, Width;
    Qt::Alignment Align;
  };
  // Each header shares an edge with its column: the Accuracy header ends at 210 + 54 = 264 and its
  // narrower cells at 224 + 40 = 264, while the Date header and its cells both start at 296.
  const Column columns[] = {{16, 121, Qt::AlignLeft},
                            {136, 48, Qt::AlignRight},
                            {224, 40, Qt::AlignRight},
                            {296, 49, Qt::AlignLeft}};
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 10; ++r) {
      const QLabel* label = Cell(window, c * 10 + r + 1);
      ASSERT_NE(label, nullptr);
      // Rows are 24 pixels apart from 40 down, so the last one covers 256 to 269 and stays inside
      // the 281 pixels of Panel1.
      EXPECT_EQ(label->geometry(), QRect(columns[c].Left, 40 + 24 * r, columns[c].Width, 13));
      // AlignAbsolute belongs to the horizontal mask. It keeps left and right as they are when the
      // layout direction is right to left; without it Qt would mirror the columns.
      EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                columns[c].Align | Qt::AlignAbsolute);
      // With Qt's automatic text format, a name that looks like markup would be rendered as rich
      // text.
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      EXPECT_FALSE(label->wordWrap());
      const QColor colour = label->palette().color(QPalette::WindowText);
      // Comparing the two conditions tests both ways at once: the top row must be red and the nine
      // others must not be.
      EXPECT_EQ(colour == QColor(255, 0, 0), r == 0) << label->objectName().toStdString();
    }
  }
  const auto* ok = window.findChild<QPushButton*>("btnOk");
  ASSERT_NE(ok, nullptr);
  // The button fills the foot of the window: 284 + 25 = 309, the window's height.
  EXPECT_EQ(ok->geometry(), QRect(0, 284, 369, 25));
  EXPECT_TRUE(ok->isDefault());
}

TEST(BestPlayers, FillShowsEachFieldInItsCellAsPlainText) {
  HighScores table;
  // The entry goes in before row 4 is named, since an insertion at row 0 moves the rows below it
  // down. 12 hits of 15 shots give the 80% expected below.
  zelkor::AddHighScore(table, 0, "<b>Ann</b> &amp;", "18.12.2026", 12, 15);
  // 0xF6 followed by a plain letter is not valid UTF-8, so the cell must convert it; in
  // Windows-1252 it is the o with two dots.
  table[4].Name = "J\xF6rg";  // from a Windows file
  TfrmHighScores window;
  window.Fill(table);
  EXPECT_EQ(Cell(window, 1)->text(), "<b>Ann</b> &amp;");
  EXPECT_EQ(Cell(window, 11)->text(), "12");
  EXPECT_EQ(Cell(window, 21)->text(), "80%");
  EXPECT_EQ(Cell(window, 31)->text(), "18.12.2026");
  EXPECT_EQ(Cell(window, 5)->text(), QString::fromUtf8("J\xC3\xB6rg"));
  for (int r = 2; r <= 10; ++r) {
    // Label 5 is table[4], whose name was set above, so it no longer shows the dashes of an empty
    // row.
    if (r == 5) continue;
    EXPECT_EQ(Cell(window, r)->text(), "--------");
    EXPECT_EQ(Cell(window, r + 10)->text(), "---");
    EXPECT_EQ(Cell(window, r + 20)->text(), "---%");
    EXPECT_EQ(Cell(window, r + 30)->text(), "----/--/--");
  }
}

// The columns from the left edge of a cell's picture to its first and last dark pixel.
std::pair<int, int> InkColumns(QLabel& cell) {
  // grab() renders the label into a picture even though its window was never shown.
  const QImage shown = cell.grab().toImage();
  // Both stay -1 when nothing dark is drawn, which callers have to tell apart from column 0.
  int first = -1;
  int last = -1;
  for (int x = 0; x < shown.width(); ++x) {
    for (int y = 0; y < shown.height(); ++y) {
      // Pure red has a qGray of 255 * 11 / 32 = 87, so the red text of the top row would count as
      // ink as well, while pale antialiased edges do not.
      if (qGray(shown.pixel(x, y)) < 100) {
        first = first < 0 ? x : first;
        last = x;
        // One dark pixel is enough for a column. As x only grows, `last` ends at the rightmost
        // one.
        break;
      }
    }
  }
  return {first, last};
}

// A right-to-left name keeps its direction but stands at the side of its column, as the others.
TEST(BestPlayers, ARightToLeftNameStandsWhereTheColumnsNamesStart) {
  HighScores table;
  table[1].Name = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // Shalom
  table[2].Name = "Ann";
  // A single digit keeps the ink narrow, so the check that it begins in the right half of the
  // score cell means something.
  table[1].Score = "9";
  TfrmHighScores window;
  window.Fill(table);
  const auto [hebrewLeft, hebrewRight] = InkColumns(*Cell(window, 2));
  const auto [latinLeft, latinRight] = InkColumns(*Cell(window, 3));
  // Without this check a blank cell would give -1, which could still lie within two pixels of the
  // Latin name's start.
  ASSERT_GE(hebrewLeft, 0);
  // Letters leave slightly different gaps before their first stroke, hence the two pixels of
  // tolerance.
  EXPECT_LE(std::abs(hebrewLeft - latinLeft), 2) << hebrewLeft << " against " << latinLeft;
  EXPECT_LT(hebrewRight, Cell(window, 2)->width() / 2);
  // A score stays at the right of its column.
  EXPECT_GT(InkColumns(*Cell(window, 12)).first, Cell(window, 12)->width() / 2);
}

// A name in a script that the table's face lacks comes from the system's fallback face for it,
// where the system has one.
TEST(BestPlayers, ANameInAnotherScriptIsDrawnFromTheFallbackFace) {
  if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
    GTEST_SKIP() << "no Japanese face installed";
  }
  TfrmHighScores window;
  HighScores table;
  table[0].Name = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Ab";
  window.Fill(table);
  // Laying out the cell's own text in the cell's own font shows which face each glyph really comes
  // from, which the label does not tell.
  QTextLayout layout(Cell(window, 1)->text(), Cell(window, 1)->font());
  // The layout needs at least one line between beginLayout and endLayout, or it has no glyph runs
  // to return.
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (const quint32 glyph : run.glyphIndexes()) {
      // Glyph 0 is the one a font draws for a character it lacks.
      EXPECT_NE(glyph, 0u) << "a box in " << run.rawFont().familyName().toStdString();
      ++glyphs;
    }
  }
  // Three Japanese characters, the space, A and b make six. The count also fails the test when the
  // layout yields no runs and the loop above checked nothing.
  EXPECT_EQ(glyphs, 6);
}

// Runs `act` on the modal dialog as soon as it is up.
void WhenShown(std::function<void(QWidget&)> act) {
  // A timer of 0 fires on the next turn of an event loop, which is the one the modal call starts.
  // The action is moved into the lambda because this function has returned by then.
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

// Ten characters are the most a date field keeps, so this measures a date of full length against
// the 49 pixels of the column.
TEST(BestPlayers, AFullDateFitsItsCell) {
  TfrmHighScores window;
  for (int n = 31; n <= 40; ++n) {
    const QLabel* date = Cell(window, n);
    EXPECT_LE(QFontMetrics(date->font()).horizontalAdvance(QStringLiteral("2026/12/18")),
              date->width())
        << n;
  }
}

TEST(BestPlayers, OkEscAndTheCloseBoxAllCloseIt) {
  for (const auto& close : std::vector<std::function<void(QWidget&)>>{
           [](QWidget& w) {
             QTest::mouseClick(w.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
           },
           [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); },
           [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); },
           [](QWidget& w) { w.close(); }}) {
    // Each way of closing gets a fresh window, so no case inherits the state the previous one
    // left.
    TfrmHighScores window;
    WhenShown(close);
    window.exec();
    EXPECT_FALSE(window.isVisible());
  }
}

// Act plays the user on the open prompt; Answer is the UTF-8 text that Ask must return afterwards.
struct PromptCase {
  const char* Name;
  std::function<void(QWidget&)> Act;
  std::string Answer;
};
// GoogleTest finds this by argument type and prints the case's name instead of a dump of the
// struct's bytes.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.Name; }

// Takes the first line edit below the window, or null if there is none; the cases use the result
// unchecked.
QLineEdit* Edit(QWidget& w) { return w.findChild<QLineEdit*>(); }

// Its instances run under the name Cases/Prompt, so the plain TEST(Prompt, ...) tests below can
// share the suite name without a clash.
class Prompt : public testing::TestWithParam<PromptCase> {};

TEST_P(Prompt, AnswersTheName) {
  WhenShown(GetParam().Act);
  EXPECT_EQ(NamePrompt::Ask(nullptr), GetParam().Answer);
}

// Finds a button by its visible caption, leaving out the ampersand that marks a keyboard shortcut.
// text() returns a copy, so the button itself keeps its shortcut. The result is null if no caption
// matches.
QPushButton* Button(QWidget& w, const char* text) {
  for (auto* b : w.findChildren<QPushButton*>()) {
    if (b->text().remove('&') == text) return b;
  }
  return nullptr;
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Prompt,
    testing::Values(PromptCase{"EnterKeepsUnknown",
                               [](QWidget& w) { QTest::keyClick(Edit(w), Qt::Key_Return); },
                               "Unknown"},
                    PromptCase{"TypingReplacesTheSelection",
                               [](QWidget& w) {
                                 // "Unknown" is selected when the prompt opens, so the first key
                                 // replaces it. The trailing space must survive into the answer.
                                 QTest::keyClicks(Edit(w), "Zed ");
                                 QTest::keyClick(Edit(w), Qt::Key_Return);
                               },
                               "Zed "},
                    PromptCase{"OkOnAnEmptiedFieldGivesAnEmptyName",
                               [](QWidget& w) {
                                 // One Backspace deletes the whole selection. An empty name
                                 // confirmed with OK stays empty and does not turn back into
                                 // "Unknown".
                                 QTest::keyClick(Edit(w), Qt::Key_Backspace);
                                 QTest::mouseClick(Button(w, "OK"), Qt::LeftButton);
                               },
                               ""},
                    PromptCase{"CancelGivesUnknown",
                               [](QWidget& w) {
                                 QTest::keyClicks(Edit(w), "Zed");
                                 QTest::mouseClick(Button(w, "Cancel"), Qt::LeftButton);
                               },
                               "Unknown"},
                    PromptCase{"EscGivesUnknown",
                               [](QWidget& w) {
                                 QTest::keyClicks(Edit(w), "Zed");
                                 QTest::keyClick(Edit(w), Qt::Key_Escape);
                               },
                               "Unknown"},
                    PromptCase{"TheCloseBoxGivesUnknown",
                               [](QWidget& w) {
                                 QTest::keyClicks(Edit(w), "Zed");
                                 w.close();
                               },
                               "Unknown"},
                    PromptCase{"TakesAtMost255Characters",
                               [](QWidget& w) {
                                 Edit(w)->insert(QString(300, QChar(0xE9)));
                                 QTest::keyClick(Edit(w), Qt::Key_Return);
                               },
                               [] {
                                 std::string s;
                                 // Each of these letters takes two bytes in UTF-8, so the answer
                                 // is 510 bytes long: the limit counts characters of the field,
                                 // not bytes of the result.
                                 for (int i = 0; i < 255; ++i) s += "\xC3\xA9";
                                 return s;
                               }()},
                    // 300 emoji are 600 units: the limit of 255 keeps 127 whole ones.
                    PromptCase{"CutsAPastedTextAtAWholeCharacter",
                               [](QWidget& w) {
                                 QString ships;
                                 for (int i = 0; i < 300; ++i)
                                   ships += QStringLiteral("\U0001F6A2");
                                 Edit(w)->insert(ships);
                                 QTest::keyClick(Edit(w), Qt::Key_Return);
                               },
                               [] {
                                 std::string s;
                                 // 127 pairs take 254 units and the 255th would be half a pair, so
                                 // it is dropped. Each ship is four bytes in the answer.
                                 for (int i = 0; i < 127; ++i) s += "\xF0\x9F\x9A\xA2";
                                 return s;
                               }()},
                    // What the field shows is one line, the line the table shows and stores.
                    PromptCase{"TakesAPastedLineBreakOrTabAsASpace",
                               [](QWidget& w) {
                                 Edit(w)->insert(QStringLiteral("Ann\r\nLee\tZed\u2028Y"));
                                 // Checked before Enter, so the line breaks must be replaced when
                                 // the text is inserted and not only when the answer is made.
                                 EXPECT_EQ(Edit(w)->text(), QStringLiteral("Ann Lee Zed Y"));
                                 // The carriage return and line feed together become one space, so
                                 // the length is 3 + 1 + 3 + 1 + 3 + 1 + 1 = 13 and the cursor
                                 // stands at the end.
                                 EXPECT_EQ(Edit(w)->cursorPosition(), 13);
                                 QTest::keyClick(Edit(w), Qt::Key_Return);
                               },
                               "Ann Lee Zed Y"}),
    [](const auto& info) { return info.param.Name; });

TEST(Prompt, ShowsItsTextsWithUnknownSelected) {
  NamePrompt prompt;
  EXPECT_EQ(prompt.windowTitle(), "You achieved a High Score result!");
  bool found = false;
  for (const auto* label : prompt.findChildren<QLabel*>())
    found |= label->text() == "Please input your name";
  EXPECT_TRUE(found);
  EXPECT_EQ(Edit(prompt)->text(), "Unknown");
  EXPECT_EQ(Edit(prompt)->selectedText(), "Unknown");
  EXPECT_EQ(Edit(prompt)->maxLength(), 255);
  EXPECT_TRUE(Button(prompt, "OK")->isDefault());
}

// Over a main window away from the middle, the table still opens in the middle of the screen.
TEST(BestPlayers, OpensInTheMiddleOfTheScreenWhereverItsOwnerStands) {
  QWidget owner;
  // The owner's middle is near (330, 250), so on a larger screen a table centred on its owner
  // would miss the middle.
  owner.setGeometry(10, 10, 640, 480);
  owner.show();
  TfrmHighScores window(&owner);
  QRect shown;
  // The geometry is taken while the window is up. Capturing by reference works because the action
  // runs before ShowModal returns.
  WhenShown([&](QWidget& w) {
    shown = w.geometry();
    w.close();
  });
  window.ShowModal();
  EXPECT_EQ(shown.size(), QSize(369, 309));
  // Give or take the width of a window frame.
  const QPoint off = shown.center() - QGuiApplication::primaryScreen()->geometry().center();
  EXPECT_LE(off.manhattanLength(), 8) << off.x() << "," << off.y();
}

// A fixed size with the close box its only caption button, and wide enough for its caption in
// a bold title font with the manager's icon and buttons beside it.
TEST(Prompt, IsOfAFixedSizeWithTheCloseBoxOnlyAndRoomForItsCaption) {
  NamePrompt prompt;
  const Qt::WindowFlags flags = prompt.windowFlags();
  // This flag turns off the default caption buttons, so that just the hints set beside it count.
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes are what stop the user from resizing the window.
  EXPECT_EQ(prompt.minimumSize(), prompt.maximumSize());
  EXPECT_EQ(prompt.size(), prompt.minimumSize());
  QFont title = prompt.font();
  title.setBold(true);
  EXPECT_GE(prompt.width(), QFontMetrics(title).horizontalAdvance(prompt.windowTitle()) + 100);
}

}  // namespace
