// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "scores/HighScores.h"
#include "scores/IniText.h"

namespace zelkor {

// The name of the score file as the game uses it: in the current directory at each access.
inline constexpr const char* kScoreFileName = "./zelkor.ini";

// A score file that could not be written. The file on disk is as it was before the attempt.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The score file: the whole file is read at once and written at once.
//
// Only a regular file is read (a symbolic link is followed to it); anything else there, such
// as a directory or a pipe, is a file that cannot be read, and reading it never waits.
//
// A save goes through symbolic links to the file they lead to, and writes it all or not at
// all: the new text goes to a temporary file in the target's folder (unnamed, or where the file
// system has none a hidden ".<name>.saving.XXXXXX"), reaches the disk and then takes the old
// file's place, with the old file's permissions. A file with more than one hard link is
// rewritten in place instead, so that every name keeps showing the same file. A file or folder
// that may not be written, or a file that cannot be read, is left as it is. No other file
// beside it is touched: only a hidden temporary file that a killed save left is removed.
class ScoreFile {
 public:
  explicit ScoreFile(std::string fileName = kScoreFileName);

  const std::string& FileName() const { return fileName_; }

  // The file's text; empty when there is no file or it cannot be read. What the read saw is
  // kept for the next Update.
  IniText Read();

  // Reads the file again, lets `edit` change its text and writes the result. `changed` tells
  // whether the file differs (in its size, time or bytes) from what Read or the last Update
  // saw; it is false when the file was never read. A file that changes after it was read
  // again and before the new text takes its place is never replaced: `edit` runs again on
  // its new text. Throws WriteError "Unable to write to <file name>" when the file cannot be
  // read or written, or (with a longer message) when another copy of the game kept the folder's
  // lock for more than five seconds; the file is then as it was.
  void Update(const std::function<void(IniText& text, bool changed)>& edit);

  // What a read saw of the file: whether it was there, which file it was and what it held.
  struct State {
    enum class Kind : uint8_t { Missing, Unreadable, Regular };
    Kind Type = Kind::Missing;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;
    std::size_t Hash = 0;  // of the bytes
    bool operator==(const State&) const = default;
  };

 private:
  std::string fileName_;
  std::optional<State> seen_;
};

// Row i lives in section "i" under the keys "Name", "Date", "Score" and "Accuracy"; a missing
// file, section or key gives that field's placeholder.
HighScores ReadHighScores(const IniText& text);
// Writes all ten rows, empty ones included, leaving the rest of the text as it was.
void WriteHighScores(const HighScores& table, IniText& text);

void LoadHighScores(HighScores& table, ScoreFile& file);
// Writes the table. When another program (another copy of the game) has written the file since
// it was read, the file's own table is kept and only `newResults`, the rows this run entered,
// in the order they were entered, go into it by the rules of a new result. Throws WriteError;
// the file then holds what it held before.
void SaveHighScores(const HighScores& table, ScoreFile& file,
                    std::span<const HighScoreRec> newResults = {});

}  // namespace zelkor
