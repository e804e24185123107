#pragma once

#include <optional>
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

// The score file: the whole file is read at once and written at once. A save goes to a
// temporary file in the same directory, reaches the disk and then replaces the old file, so a
// crash or a full disk never leaves a half-written table behind.
class ScoreFile {
 public:
  explicit ScoreFile(std::string fileName = kScoreFileName);

  const std::string& FileName() const { return fileName_; }

  // The file's text; empty when there is no file or it cannot be read.
  IniText Read() const;
  // The same, but nothing when a file is there and cannot be read, so that a save never
  // replaces a file it could not see.
  std::optional<IniText> ReadExisting() const;
  // Replaces the file by `text`. Throws WriteError "Unable to write to <file name>".
  void Write(const IniText& text) const;

 private:
  std::string fileName_;
};

// Row i lives in section "i" under the keys "Name", "Date", "Score" and "Accuracy"; a missing
// file, section or key gives that field's placeholder.
HighScores ReadHighScores(const IniText& text);
// Writes all ten rows, empty ones included, leaving the rest of the text as it was.
void WriteHighScores(const HighScores& table, IniText& text);

void LoadHighScores(HighScores& table, const ScoreFile& file);
// Throws WriteError; the file then holds what it held before.
void SaveHighScores(const HighScores& table, const ScoreFile& file);

}  // namespace zelkor
