// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a score file: reading and writing must neither crash nor hang, and what a save
// writes must read back as the same table and save again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "scores/HighScores.h"
#include "scores/IniText.h"
#include "scores/ScoreFile.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Saves `table` into `text` and checks that the result is stable.
void CheckRoundTrip(const zelkor::HighScores& table, zelkor::IniText& text) {
  zelkor::WriteHighScores(table, text);
  const std::string saved = text.Bytes();
  zelkor::IniText again(saved);
  Check(again.Bytes() == saved);
  Check(zelkor::ReadHighScores(again) == table);
  zelkor::WriteHighScores(table, again);
  Check(again.Bytes() == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zelkor::IniText text(bytes);
  Check(text.Bytes() == bytes);  // reading alone loses nothing
  Check(zelkor::IniText::Readable(bytes) || !text.IsUtf16());
  // A file that is not what its UTF-16 mark says is never written (the save refuses it).
  if (!zelkor::IniText::Readable(bytes)) return 0;

  zelkor::HighScores table = zelkor::ReadHighScores(text);
  CheckRoundTrip(table, text);
  // Each value shown in one of the code pages a Windows table may be in, picked by the input.
  static constexpr int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256,
                                       1257, 1258, 874,  932,  936,  949,  950};
  const int codePage = kCodePages[size == 0 ? 0 : data[size - 1] % std::size(kCodePages)];
  for (const zelkor::HighScoreRec& row : table) {
    for (const std::string* field : {&row.Name, &row.Date.str(), &row.Score, &row.Accuracy.str()}) {
      Check(zelkor::DisplayText(*field, codePage).size() <= static_cast<qsizetype>(field->size()));
    }
  }

  // A new result named after the input, as the name prompt could give it (one line).
  std::string name(bytes.substr(0, zelkor::kMaxNameLength));
  for (char& c : name) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Typed names are UTF-8; a file of UTF-16 takes nothing else back unchanged.
  if (text.IsUtf16()) name = zelkor::DisplayText(name).toStdString();
  const int32_t score = size == 0 ? 1 : static_cast<int32_t>(data[0]) + 1;
  int32_t row = 0;
  try {
    if (zelkor::IsHighScore(table, score, row)) {
      zelkor::AddHighScore(table, row, name, name, score, score + (size > 1 ? data[1] : 0));
      Check(table[static_cast<std::size_t>(row)].Name == name);
      CheckRoundTrip(table, text);
    }
  } catch (const zelkor::ConvertError&) {
    // A row that is not a number: the table stays as it was.
  }
  return 0;
}
