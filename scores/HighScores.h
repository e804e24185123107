// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QDate>
#include <QLocale>

#include "scores/ProfileText.h"

// The table of the ten best results. Its texts are kept as the bytes of the score file (see
// ProfileText.h); a score stays text and is read as a number only when a result is compared.
namespace zelkor {

constexpr int kHighScoreRows = 10;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kAccuracyLength = 4;
constexpr std::size_t kMaxNameLength = 255;  // what the name prompt takes

inline constexpr std::string_view kEmptyName = "--------";
inline constexpr std::string_view kEmptyDate = "----/--/--";
inline constexpr std::string_view kEmptyScore = "---";
inline constexpr std::string_view kEmptyAccuracy = "---%";
inline constexpr std::string_view kUnknownName = "Unknown";

// Text that holds at most Capacity characters: every assignment keeps the first Capacity and
// drops the rest.
template <std::size_t Capacity>
class CutText {
 public:
  CutText() = default;
  // Implicit on purpose: a row's fields are set from plain text.
  // NOLINTNEXTLINE(google-explicit-constructor)
  CutText(std::string_view text) : text_(FirstCharacters(text, Capacity)) {}
  CutText& operator=(std::string_view text) {
    text_ = FirstCharacters(text, Capacity);
    return *this;
  }
  const std::string& str() const { return text_; }
  bool operator==(const CutText&) const = default;

 private:
  std::string text_;
};

struct HighScoreRec {
  std::string Name{kEmptyName};
  CutText<kDateLength> Date{kEmptyDate};
  std::string Score{kEmptyScore};
  CutText<kAccuracyLength> Accuracy{kEmptyAccuracy};
  bool operator==(const HighScoreRec&) const = default;
};

// Index 0 is the best row. Insertion keeps the rows in descending order; nothing sorts them.
using HighScores = std::array<HighScoreRec, kHighScoreRows>;

// A text that should have been a whole number but is not one.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A signed 32-bit decimal number, with an optional sign; anything else throws ConvertError
// with the message "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// Whether `score` enters the table. A game without a hit never does. Rows are scanned from the
// top; the first empty row, or the first whose score is below `score`, takes the result, and
// `newEntryIndex` is set to it. When the answer is false `newEntryIndex` is left as it was.
// A row reached by the scan whose score is not a number throws ConvertError.
bool IsHighScore(const HighScores& table, int32_t score, int32_t& newEntryIndex);

// "<percent>%" for `score` hits in `shots` shots, at most four characters.
std::string AccuracyText(int32_t score, int32_t shots);

// Puts `row` into row `newEntryIndex`, moving the rows below it down by one and dropping the
// last.
void InsertHighScore(HighScores& table, int32_t newEntryIndex, const HighScoreRec& row);

// Puts the result into row `newEntryIndex`, moving the rows below it down by one and dropping
// the last.
void AddHighScore(HighScores& table, int32_t newEntryIndex, std::string_view name,
                  std::string_view date, int32_t score, int32_t shots);

// `date` in `locale`'s short format, as UTF-8, cut to the ten characters of a row's date. The
// C locale, which is no user's choice, gives "yyyy/MM/dd".
std::string ShortDateText(const QLocale& locale, QDate date);
// Today's local date in the user's short date format, for a new row.
std::string TodayShortDate();

// A name as the name prompt takes it, typed or pasted: one line, so each line break (CR LF,
// CR, LF, U+0085, U+2028, U+2029), tab or other control character becomes one space, as it
// shows in the table and is stored; and whole characters only, so half of a surrogate pair
// (left where the field's length limit cut a pasted text) goes.
QString NameAsEntered(const QString& typed);

}  // namespace zelkor
