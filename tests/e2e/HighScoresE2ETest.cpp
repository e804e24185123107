// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole real game that enters the table, and the table after a restart.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <array>

#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::kGameMs;
using zelkor::e2e::kPatienceMs;
using zelkor::e2e::kPromptTitle;
using zelkor::e2e::kTableTitle;
using zelkor::e2e::ProgramTest;
using zelkor::e2e::WaitUntil;

using Sections = QMap<QString, QMap<QString, QString>>;

// The score file as plain text, read here without the game's own reader.
Sections ReadIni(const QByteArray& bytes) {
  Sections sections;
  QString current;
  for (QByteArray line : bytes.split('\n')) {
    line = line.trimmed();
    if (line.startsWith('[') && line.endsWith(']')) {
      current = QString::fromUtf8(line.mid(1, line.size() - 2));
    } else if (const qsizetype eq = line.indexOf('='); eq > 0) {
      sections[current][QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
  }
  return sections;
}

// The height of the text drawn in a cell of the table, in rows that hold a pixel of it. Row 1
// is red; the placeholder "--------" is one dash thick, a name or a number is a line of
// letters.
int InkHeight(const QImage& shot, const QRect& cell, bool red) {
  int top = -1;
  int bottom = -1;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) {
      const QRgb p = shot.pixel(x, y);
      const bool ink = red ? qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90
                           : qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
      if (ink) {
        top = top < 0 ? y : top;
        bottom = y;
        break;
      }
    }
  }
  return top < 0 ? 0 : bottom - top + 1;
}

class HighScores : public ProgramTest {
 protected:
  // The yellow values of the statistics in the sky: the shots and the accuracy of the game.
  bool ShowsStatistics(const QImage& shot) const {
    const QRect values(At(330, 48), QSize(69, 85));
    for (int y = values.top(); y <= values.bottom(); ++y) {
      for (int x = values.left(); x <= values.right(); ++x) {
        if (shot.pixel(x, y) == qRgb(255, 255, 0)) {
          return true;
        }
      }
    }
    return false;
  }

  // Finds the table window and checks that row 1 holds a real entry (name and score in red)
  // and row 2 the placeholders.
  void ExpectTableWithOneEntry(const QString& shotName) {
    tableWindow = session->FindWindow(kTableTitle);
    ASSERT_NE(tableWindow, 0u) << "no window titled " << kTableTitle.toStdString() << " within "
                               << kPatienceMs / 1000 << " s";
    const auto table = session->Geometry(tableWindow);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), QSize(369, 309));
    // The labels are drawn a moment after the window is mapped.
    QImage shot;
    const auto cell = [&](int left, int top, int width) {
      return QRect(table->topLeft() + QPoint(left, top), QSize(width, 13));
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
          shot = Shot(shotName);
          return InkHeight(shot, cell(16, 40, 121), true) >= 6 &&
                 InkHeight(shot, cell(136, 40, 48), true) >= 6;
        },
        kPatienceMs))
        << "row 1 does not show a name and a score in red within " << kPatienceMs / 1000
        << " s; see " << zelkor::e2e::ShotPath(shotName).toStdString();
    EXPECT_EQ(InkHeight(shot, cell(16, 64, 121), true), 0) << "only row 1 is red";
    EXPECT_LE(InkHeight(shot, cell(16, 64, 121), false), 3) << "row 2 is not \"--------\"";
    EXPECT_LE(InkHeight(shot, cell(136, 64, 48), false), 3) << "row 2 is not \"---\"";
  }

  QByteArray ScoreFileBytes() {
    QFile file(workDir.filePath(QStringLiteral("zelkor.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  unsigned long tableWindow = 0;
};

TEST_F(HighScores, AWholeGameEntersTheTableWhichSurvivesARestart) {
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(session->Click(At(kPlay.x(), kPlay.y())));

  // Shoots at the ships on view for the whole minute. The clicks stop two seconds before the
  // end: once the prompt is up they would land on it.
  std::array<bool, 9> firedAt{};
  Look look;
  int looks = 0;
  int aimed = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int before = look.Time;
        look = LookAndFire(firedAt, 2);
        ++looks;
        aimed += look.Aimed;
        look.Time = look.Time >= 0 ? look.Time : before;
        return !look.Held || (look.Time >= 0 && look.Time <= 2);
      },
      kGameMs))
      << "the clock stopped at " << look.Time << " after " << looks << " looks";
  ASSERT_TRUE(look.Held) << "the program could not be held still";
  EXPECT_GT(aimed, 0) << "no ship was seen in " << looks << " looks at the sea";

  const unsigned long prompt = session->FindWindow(kPromptTitle);
  ASSERT_NE(prompt, 0u) << "no window titled " << kPromptTitle.toStdString() << " within "
                        << kPatienceMs / 1000 << " s of the game's last seconds";
  // The main window's last paint may reach the screen after the prompt has.
  QImage over;
  EXPECT_TRUE(WaitUntil(
      [&] {
        over = Shot(QStringLiteral("10-game-over"));
        return ShowsStatistics(over);
      },
      kPatienceMs))
      << "no statistics in the sky behind the prompt within " << kPatienceMs / 1000 << " s";
  const int score = Counter(over, kScore);
  EXPECT_GT(score, 0);

  ASSERT_TRUE(Focus(prompt));
  ASSERT_TRUE(session->Key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(
      session
          ->Run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                            QStringLiteral("30"), QStringLiteral("Tester Zed")})
          .ExitCode == 0);
  ASSERT_TRUE(session->Key(QStringLiteral("Return")));

  ExpectTableWithOneEntry(QStringLiteral("11-best-players"));
  EXPECT_TRUE(session->Gone(prompt)) << "the prompt is still open";
  // Nothing touches the file before the close.
  EXPECT_FALSE(QFile::exists(workDir.filePath(QStringLiteral("zelkor.ini"))));
  CloseWithKey(tableWindow, kTableTitle, QStringLiteral("Return"));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(WaitUntil([&] { return ShowsStatistics(Shot(QStringLiteral("13-after-table"))); },
                        kPatienceMs))
      << "no statistics in the sky after the table within " << kPatienceMs / 1000 << " s";
  QuitAndExpectCleanExit();

  const QByteArray saved = ScoreFileBytes();
  const Sections ini = ReadIni(saved);
  ASSERT_TRUE(ini.contains(QStringLiteral("0"))) << saved.toStdString();
  const auto& row = ini[QStringLiteral("0")];
  EXPECT_EQ(row.value(QStringLiteral("Name")), QStringLiteral("Tester Zed"));
  bool numeric = false;
  const int savedScore = row.value(QStringLiteral("Score")).toInt(&numeric);
  EXPECT_TRUE(numeric) << row.value(QStringLiteral("Score")).toStdString();
  EXPECT_GT(savedScore, 0);
  if (score >= 0) {
    // The counter has two digits.
    EXPECT_EQ(savedScore % 100, score) << "the file holds another score than the counter showed";
  }
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}%$"))
                  .match(row.value(QStringLiteral("Accuracy")))
                  .hasMatch())
      << row.value(QStringLiteral("Accuracy")).toStdString();
  EXPECT_NE(row.value(QStringLiteral("Date")), QStringLiteral("----/--/--"));
  for (int i = 1; i < 10; ++i) {
    EXPECT_EQ(ini[QString::number(i)].value(QStringLiteral("Score")), QStringLiteral("---")) << i;
  }

  // The second run shows the saved row and leaves the file as it was, also at its close.
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(session->Click(At(kHighScore.x(), kHighScore.y())));
  ExpectTableWithOneEntry(QStringLiteral("12-best-players-after-restart"));
  EXPECT_EQ(ScoreFileBytes(), saved);
  CloseWithKey(tableWindow, kTableTitle, QStringLiteral("Escape"));
  ASSERT_FALSE(HasFatalFailure());
  QuitAndExpectCleanExit();
  EXPECT_EQ(ScoreFileBytes(), saved);
}

}  // namespace
