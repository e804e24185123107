// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scores/HighScores.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zelkor {
namespace {

// A table whose first rows hold these scores; the rest stay empty.
HighScores WithScores(const std::vector<std::string>& scores) {
  HighScores table;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    // The braces build a two-character string, P0, P1 and so on, so each filled row can be told
    // apart after rows have moved.
    table[i].Name = {'P', static_cast<char>('0' + i)};  // at most ten rows
    table[i].Score = scores[i];
  }
  return table;
}

// All ten rows are taken and strictly descending, so a result enters only by beating a row; the
// lowest score to beat is 10.
const std::vector<std::string> kFull = {"100", "90", "80", "70", "60",
                                        "50",  "40", "30", "20", "10"};

// Scores fills the rows from the top, Score is the new result, and Row is the expected place
// counted from 0.
struct QualifyCase {
  const char* Name;
  std::vector<std::string> Scores;
  int32_t Score;
  std::optional<int32_t> Row;  // nothing: the result does not enter
};
void PrintTo(const QualifyCase& c, std::ostream* os) { *os << c.Name; }

class Qualify : public testing::TestWithParam<QualifyCase> {};

TEST_P(Qualify, FindsTheFirstRowTheResultBeats) {
  const QualifyCase& c = GetParam();
  // No row has the number -7, so finding it unchanged proves that a result that does not enter
  // leaves the caller's index alone.
  int32_t index = -7;
  EXPECT_EQ(IsHighScore(WithScores(c.Scores), c.Score, index), c.Row.has_value());
  EXPECT_EQ(index, c.Row.value_or(-7));
}

// Equal scores do not count as beaten: with 10, 5, 5 a new 5 passes all three and lands in row 3,
// the first empty one. The scan stops at the first row that qualifies, so 10 against 3, 50 enters
// at row 0 although 50 is higher, and a bad row further down does no harm.
INSTANTIATE_TEST_SUITE_P(
    Cases, Qualify,
    testing::Values(QualifyCase{"NoHitNeverEntersEvenAnEmptyTable", {}, 0, std::nullopt},
                    QualifyCase{"FirstHitEntersTheEmptyTableAtTheTop", {}, 1, 0},
                    QualifyCase{"EqualScoresStayAbove", {"10", "5", "5"}, 5, 3},
                    QualifyCase{"BetweenTwoRows", {"10", "5"}, 7, 1},
                    QualifyCase{"BestResultGoesFirst", kFull, 101, 0},
                    QualifyCase{"BeatsOnlyTheLastRow", kFull, 11, 9},
                    QualifyCase{"EqualToTheLastRowOfAFullTable", kFull, 10, std::nullopt},
                    QualifyCase{"BelowAFullTable", kFull, 3, std::nullopt},
                    QualifyCase{"RowsOutOfOrderStopAtTheFirstThatQualifies", {"3", "50"}, 10, 0},
                    QualifyCase{"SignedValuesAreNumbers", {"+20", "-2147483648"}, 1, 1},
                    QualifyCase{"ABadRowBelowTheEntryIsNeverRead", {"5", "abc"}, 10, 0}),
    [](const auto& info) { return info.param.Name; });

// The 50 in row 0 is not beaten by 10, so the scan must go on to row 1 and read the bad text
// there.
TEST(QualifyErrors, ARowThatIsNotANumberStopsTheScanWithTheConversionError) {
  // The two long numbers lie one beyond each end of the 32-bit range. The others show that spaces,
  // hexadecimal, a double sign and fractions are refused, and that "---%" does not pass for an
  // empty score.
  for (const std::string bad :
       {"abc", "", " 5", "5 ", "2147483648", "-2147483649", "0x10", "+-1", "1.5", "---%"}) {
    int32_t index = 4;
    try {
      IsHighScore(WithScores({"50", bad}), 10, index);
      ADD_FAILURE() << "no error for '" << bad << "'";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + bad + "' is not a valid integer value");
    }
    // The index is still the caller's 4, so the error leaves it untouched.
    EXPECT_EQ(index, 4);
  }
}

TEST(QualifyErrors, TheMessageShowsAWindowsNameAsText) {
  int32_t index = 0;
  EXPECT_THROW(
      {
        try {
          IsHighScore(WithScores({"J\xF6rg"}), 10, index);
        } catch (const ConvertError& e) {
          EXPECT_STREQ(e.what(), "'J\xC3\xB6rg' is not a valid integer value");
          // Thrown again after its text was checked, so that the surrounding EXPECT_THROW still
          // sees the exception and checks its type.
          throw;
        }
      },
      ConvertError);
}

TEST(AddHighScore, EntryAtTheTopMovesEveryRowDownAndDropsTheLast) {
  HighScores table = WithScores(kFull);
  // AddHighScore changes the table in place, so the comparison needs a copy taken beforehand.
  const HighScores before = table;
  AddHighScore(table, 0, "Zed", "18.12.2026", 120, 130);
  EXPECT_EQ(table[0].Name, "Zed");
  EXPECT_EQ(table[0].Date.str(), "18.12.2026");
  EXPECT_EQ(table[0].Score, "120");
  // 120 of 130 is 92.3 percent, shown without the fraction.
  EXPECT_EQ(table[0].Accuracy.str(), "92%");
  // Each old row r - 1 must now stand at r with all its fields; the old row 9, with a score of 10,
  // has no place left and is gone.
  for (std::size_t r = 1; r < table.size(); ++r) EXPECT_EQ(table[r], before[r - 1]) << r;
}

TEST(AddHighScore, EntryInTheMiddleKeepsTheRowsAbove) {
  HighScores table = WithScores({"9", "7", "3"});
  const HighScores before = table;
  // An empty name is accepted as it is. Old row 2 moves to row 3, and an empty row follows it at
  // row 4.
  AddHighScore(table, 2, "", "d", 5, 10);
  EXPECT_EQ(table[0], before[0]);
  EXPECT_EQ(table[1], before[1]);
  EXPECT_EQ(table[2].Name, "");
  EXPECT_EQ(table[3], before[2]);
  EXPECT_EQ(table[4], HighScoreRec{});
}

TEST(AddHighScore, EntryAtTheLastRowOverwritesItAndMovesNothing) {
  HighScores table = WithScores(kFull);
  const HighScores before = table;
  AddHighScore(table, 9, "Last", "d", 15, 15);
  // With row 9 as the target nothing lies below it to move, so the nine rows above must be
  // unchanged.
  for (std::size_t r = 0; r < 9; ++r) EXPECT_EQ(table[r], before[r]);
  EXPECT_EQ(table[9].Name, "Last");
  EXPECT_EQ(table[9].Accuracy.str(), "100%");
}

TEST(AddHighScore, ARowOutsideTheTableIsRefused) {
  HighScores table;
  // Row 10 is one past the last valid row, 9. Both refusals must come before anything is moved,
  // which the comparison with an empty table confirms.
  EXPECT_THROW(AddHighScore(table, 10, "x", "d", 1, 1), std::out_of_range);
  EXPECT_THROW(AddHighScore(table, -1, "x", "d", 1, 1), std::out_of_range);
  EXPECT_EQ(table, HighScores{});
}

TEST(Accuracy, RoundsHalvesToEvenAndShowsAPercentSign) {
  struct Case {
    int32_t Hits, Shots;
    const char* Text;
  };
  // 1/8 is 12.5 and goes down to the even 12, 3/8 is 37.5 and goes up to the even 38, and 1/200 is
  // 0.5 and goes to 0. The other cases are not halves and round to the nearest number.
  for (const Case c : {Case{1, 8, "12%"}, Case{3, 8, "38%"}, Case{2, 3, "67%"}, Case{1, 200, "0%"},
                       Case{7, 7, "100%"}, Case{1, 3, "33%"}}) {
    EXPECT_EQ(AccuracyText(c.Hits, c.Shots), c.Text) << c.Hits << "/" << c.Shots;
  }
}

// A date keeps ten characters and an accuracy four, counted in characters and not in bytes. The
// euro sign is the tenth character and takes three bytes, so that date keeps 12 bytes and loses
// just the "!". Eleven two-byte letters shrink to 20 bytes as a date and 8 as an accuracy.
TEST(Cuts, DateAndAccuracyKeepTheirFirstCharactersNeverHalfACharacter) {
  struct Case {
    const char* In;
    const char* Date;
    const char* Accuracy;
  };
  for (const Case c : {
           Case{"2026/12/18", "2026/12/18", "2026"},
           Case{"2026/12/18 Fri", "2026/12/18", "2026"},
           Case{"", "", ""},
           Case{"123456789\xE2\x82\xAC!", "123456789\xE2\x82\xAC", "1234"},  // euro sign
           Case{"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3"
                "\xA4\xC3\xA4",
                "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
                "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},
           // Not UTF-8: Windows-1252, one byte per character.
           Case{"\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4",
                "\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4", "\xE4\xE4\xE4\xE4"},
       }) {
    HighScoreRec row;
    // The cut happens in the assignment itself, so a row can never hold a longer text than its
    // field allows.
    row.Date = c.In;
    row.Accuracy = c.In;
    EXPECT_EQ(row.Date.str(), c.Date) << c.In;
    EXPECT_EQ(row.Accuracy.str(), c.Accuracy) << c.In;
  }
}

TEST(Text, ShowsUtf8AsItIsAndOtherBytesInTheAnsiCodePage) {
  // Valid UTF-8 wins over the code page: read as 1251, these bytes would show other letters.
  EXPECT_EQ(DisplayText("J\xC3\xB6rg", 1251), QString::fromUtf8("J\xC3\xB6rg"));
  // In 1252, 0x80 is the euro sign and 0x9F a Y with two dots. 0x81 is not assigned there, so it
  // becomes the character U+0081.
  EXPECT_EQ(DisplayText("J\xF6rg \x80 \x9F \x81", 1252),
            QString::fromUtf8("J\xC3\xB6rg \xE2\x82\xAC \xC5\xB8 \xC2\x81"));
  struct Case {
    int CodePage;
    const char* Bytes;
    const char* Shown;  // UTF-8
  };
  // The pages 932 to 950 use two bytes for one character, so the four bytes of the first 932 case
  // give two characters, while a lead byte left alone is shown as the character of its own number.
  for (const Case& c : {
           Case{1251, "\xC8\xE2\xE0\xED", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},  // Иван
           Case{1251, "\x98", "\xC2\x98"},  // not defined: the character of the same number
           Case{1250, "\x8A\xE8", "\xC5\xA0\xC4\x8D"},
           Case{1253, "\xC1\xE8", "\xCE\x91\xCE\xB8"},
           Case{1255, "\xF9\xE5", "\xD7\xA9\xD7\x95"},
           Case{932, "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"},  // 日本
           Case{932, "\x93", "\xC2\x93"},  // a lead byte without its second byte
           Case{936, "\xD6\xD0", "\xE4\xB8\xAD"},
           Case{949, "\xC7\xD1", "\xED\x95\x9C"},
           Case{950, "\xA4\xA4", "\xE4\xB8\xAD"},
       }) {
    EXPECT_EQ(DisplayText(c.Bytes, c.CodePage), QString::fromUtf8(c.Shown))
        << c.CodePage << " " << c.Bytes;
  }
  // Overlong forms and surrogates are not UTF-8.
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
  // Decoded blindly, these bytes would give U+D800, the first surrogate.
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  // This would be U+110000, one past the last Unicode character.
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x9A\xA2"));
}

TEST(Text, TheCodePageIsTheOneWindowsChoosesForTheLocale) {
  // The language usually decides, but a script modifier or a region can change the answer: Serbian
  // is 1251 and 1250 with @latin, Chinese is 936 or 950 by region. "rus" must not match "ru" by
  // its first letters, so it falls to 1252 like the other names without a rule.
  const std::pair<const char*, int> cases[] = {
      {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251},       {"be_BY.UTF-8", 1251}, {"bg_BG", 1251},
      {"sr_RS", 1251},       {"sr_RS@latin", 1250}, {"mk_MK", 1251},       {"cs_CZ", 1250},
      {"pl_PL.UTF-8", 1250}, {"hu_HU", 1250},       {"sk_SK", 1250},       {"sl_SI", 1250},
      {"hr_HR", 1250},       {"ro_RO", 1250},       {"sq_AL", 1250},       {"el_GR", 1253},
      {"tr_TR", 1254},       {"az_AZ", 1254},       {"he_IL.UTF-8", 1255}, {"ar_EG", 1256},
      {"fa_IR", 1256},       {"ur_PK", 1256},       {"et_EE", 1257},       {"lv_LV", 1257},
      {"lt_LT", 1257},       {"vi_VN", 1258},       {"th_TH", 874},        {"ja_JP.UTF-8", 932},
      {"zh_CN.UTF-8", 936},  {"zh_SG", 936},        {"zh_TW.UTF-8", 950},  {"zh_HK", 950},
      {"ko_KR.UTF-8", 949},  {"de_DE.UTF-8", 1252}, {"en_US", 1252},       {"fr", 1252},
      {"C", 1252},           {"C.UTF-8", 1252},     {"POSIX", 1252},       {"", 1252},
      {"rus", 1252},
  };
  for (const auto& [name, codePage] : cases) EXPECT_EQ(AnsiCodePage(name), codePage) << name;

  // The character locale of the process: LC_ALL before LC_CTYPE before LANG.
  const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_CTYPE"), qgetenv("LANG")};
  qunsetenv("LC_ALL");
  // A variable that is set but empty counts as not set, so the search goes on to LANG.
  qputenv("LC_CTYPE", "");
  qputenv("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(SystemAnsiCodePage(), 1251);
  // Without a code page argument DisplayText asks for the system's one. The same bytes give other
  // letters further down, so the answer must follow the environment and not be kept from the first
  // call.
  EXPECT_EQ(DisplayText("\xC8\xE2\xE0\xED"), QString::fromUtf8("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"));
  qputenv("LC_CTYPE", "el_GR.UTF-8");
  EXPECT_EQ(SystemAnsiCodePage(), 1253);
  qputenv("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(SystemAnsiCodePage(), 1252);
  EXPECT_EQ(DisplayText("\xC8\xE2\xE0\xED"), QString::fromUtf8("\xC3\x88\xC3\xA2\xC3\xA0\xC3\xAD"));
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // A null value means the variable was not set at all. It is removed again and not set to an
    // empty text, so later tests find the environment as it was.
    if (saved[i].isNull()) {
      qunsetenv(names[i]);
    } else {
      qputenv(names[i], saved[i]);
    }
  }
}

TEST(Names, AreOneLineOfWholeCharactersAsEntered) {
  // A carriage return with its line feed counts as one break and gives one space, while two line
  // feeds give two. In the case with two high halves and one low half, the first has no partner
  // and is dropped, and the remaining two form a whole ship.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Ann"), QStringLiteral("Ann")},
      {QStringLiteral("Ann\r\nLee"), QStringLiteral("Ann Lee")},
      {QStringLiteral("Ann\n\nLee"), QStringLiteral("Ann  Lee")},
      {QStringLiteral("Ann\rLee\tZed\vX\fY\x85Z"), QStringLiteral("Ann Lee Zed X Y Z")},
      {QStringLiteral("A\u2028B\u2029C"), QStringLiteral("A B C")},
      {QStringLiteral("\U0001F6A2\U0001F6A2"), QStringLiteral("\U0001F6A2\U0001F6A2")},
      // Halves of a pair, where a cut or a paste left them.
      {QString::fromUtf16(u"Ship\xD83D"), QStringLiteral("Ship")},
      {QString::fromUtf16(u"\xDEA2Ship"), QStringLiteral("Ship")},
      {QString::fromUtf16(u"\xD83D\xD83D\xDEA2"), QStringLiteral("\U0001F6A2")},
      {QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD")},
  };
  for (const auto& [typed, entered] : cases) {
    EXPECT_EQ(NameAsEntered(typed), entered) << typed.toStdString();
  }
}

TEST(Date, UsesTheShortFormatCutToTenCharacters) {
  const QDate day(2026, 12, 18);
  struct Case {
    QLocale Locale;
    const char* Text;
  };
  // The Algerian date is 2 + 1 + 1 + 2 + 1 + 1 + 4 = 12 characters, marks and slashes included.
  // Cutting it to ten takes the last two digits of the year, because the invisible marks count
  // too.
  for (const Case& c : {
           Case{QLocale(QLocale::English, QLocale::UnitedStates), "12/18/26"},
           Case{QLocale(QLocale::German, QLocale::Germany), "18.12.26"},
           // Twelve characters with right-to-left marks after the day and the month.
           Case{QLocale(QLocale::Arabic, QLocale::Algeria), "18\xE2\x80\x8F/12\xE2\x80\x8F/20"},
           Case{QLocale::c(), "2026/12/18"},
       }) {
    EXPECT_EQ(ShortDateText(c.Locale, day), c.Text) << c.Locale.name().toStdString();
  }
  // The system's locale and the day vary, so the expected text is built from the same two inputs
  // instead of being written out.
  EXPECT_EQ(TodayShortDate(), ShortDateText(QLocale::system(), QDate::currentDate()));
}

}  // namespace
}  // namespace zelkor
