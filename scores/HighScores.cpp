// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scores/HighScores.h"

#include <QCoreApplication>
#include <charconv>

#include "engine/Game.h"

namespace zelkor {

// Decides whether a result enters the table of best results, makes room for its row there, and
// prepares the texts that such a row holds. IsHighScore finds the index that AddHighScore takes;
// AddHighScore then fills a complete row and hands it to InsertHighScore. A stored score is text,
// so IsHighScore reads it through StrToInt, which throws on anything malformed.
int32_t StrToInt(std::string_view text) {
  // from_chars reads a minus sign but neither a plus sign nor blanks.
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int32_t value = 0;
  const char* const end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // With its plus sign removed "+-5" would read as -5, so the whole text is tested for that start.
  // A stop before the end rejects "12a", and the error code catches an empty text or a number
  // beyond 32 bits.
  if (text.starts_with("+-") || error != std::errc{} || stop != end) {
    throw ConvertError(
        QCoreApplication::translate("zelkor::HighScores", "'%1' is not a valid integer value")
            .arg(DisplayText(text))
            .toStdString());
  }
  return value;
}

bool IsHighScore(const HighScores& table, int32_t score, int32_t& newEntryIndex) {
  if (score == 0) return false;
  for (int32_t i = 0; i < kHighScoreRows; ++i) {
    const std::string& rowScore = table[static_cast<std::size_t>(i)].Score;
    // An empty row is never converted.
    if (rowScore == kEmptyScore || score > StrToInt(rowScore)) {
      // An equal score does not displace a row: with rows of 30, 20 and 10, a new 20 goes to index
      // 2.
      newEntryIndex = i;
      return true;
    }
  }
  return false;
}

std::string AccuracyText(int32_t score, int32_t shots) {
  return FirstCharacters(std::to_string(AccuracyPercent(score, shots)) + "%", kAccuracyLength);
}

void InsertHighScore(HighScores& table, int32_t newEntryIndex, const HighScoreRec& row) {
  if (newEntryIndex < 0 || newEntryIndex >= kHighScoreRows) {
    throw std::out_of_range("no row " + std::to_string(newEntryIndex) + " in the table");
  }
  const auto at = static_cast<std::size_t>(newEntryIndex);
  // Going from the bottom up copies each row before it is overwritten: for index 7, row 8 goes to
  // 9, then row 7 to 8. For index 9 nothing moves and the last row is replaced.
  for (std::size_t r = kHighScoreRows - 1; r > at; --r) table[r] = table[r - 1];
  table[at] = row;
}

void AddHighScore(HighScores& table, int32_t newEntryIndex, std::string_view name,
                  std::string_view date, int32_t score, int32_t shots) {
  HighScoreRec row;
  row.Name = std::string(name);
  row.Date = date;
  row.Score = std::to_string(score);
  row.Accuracy = AccuracyText(score, shots);
  InsertHighScore(table, newEntryIndex, row);
}

std::string ShortDateText(const QLocale& locale, QDate date) {
  // Without a chosen locale (LANG=C) Qt's short format spells the month ("18 Dec 2026") and
  // would be cut; the numeric form of the placeholder reads better.
  const QString text = locale.language() == QLocale::C
                           ? date.toString("yyyy/MM/dd")
                           : locale.toString(date, QLocale::ShortFormat);
  return FirstCharacters(text.toStdString(), kDateLength);
}

QString NameAsEntered(const QString& typed) {
  QString name;
  name.reserve(typed.size());
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const QChar c = typed[i];
    if (c.isHighSurrogate() || c.isLowSurrogate()) {
      if (c.isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
        name += c;
        name += typed[++i];
      }
      continue;
    }
    // c still holds the CR while i passes over the LF, so the pair yields one space.
    if (c == u'\r' && i + 1 < typed.size() && typed[i + 1] == u'\n') ++i;
    const bool lineOrControl = c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                               c == QChar::ParagraphSeparator;
    name += lineOrControl ? QChar(u' ') : c;
  }
  return name;
}

std::string TodayShortDate() { return ShortDateText(QLocale::system(), QDate::currentDate()); }

}  // namespace zelkor
