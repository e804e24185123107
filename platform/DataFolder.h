// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>
#include <vector>

namespace zelkor {

// One thing that will not be kept or used. The sentence is kept untranslated, with %1 the
// folder, %2 the system's reason and %3 the packaged music, because it is first said on
// standard error, before the translations are loaded, and later in the player's language in
// the error box.
struct DataFolderFailure {
  const char* Sentence = "";
  std::string Folder;
  std::string Reason;
  std::string Packaged;

  // In the language of the translations loaded when it is asked for; English before them.
  [[nodiscard]] QString Text() const;
};

// The installed game keeps its data in the player's data folder, as Linux games do: the score
// file, and the music, which the game plays from there so that a player can put a piece of
// their own in its place.
struct DataFolder {
  std::string Folder;     // "$XDG_DATA_HOME/zelkor"; empty when no home folder is known
  bool InFolder = false;  // the folder is the working directory: the table is kept there
  std::string MusicFile;  // what to play: "midi.mid" there, or the packaged file
  // What will not be kept or used, for the error box and standard error.
  std::vector<DataFolderFailure> Failures;
};

// With HOME unset or empty, the home folder of the user's passwd entry, as the C library and
// the toolkit's own paths expect it; answers the home folder, empty when none is known.
std::string EnsureHome();

// Finds or makes the data folder as the toolkit's standard paths do (a relative
// XDG_DATA_HOME counts as unset), makes it the working directory and puts the packaged music
// there: when none is there yet, when the one there is a copy put there by an earlier
// version, and when it is a cut copy (a disk that was full). A file of the player's own is
// never replaced. Each copy is whole or not made at all. Runs before any other thread starts.
DataFolder PrepareDataFolder(const std::string& packagedMusic);

}  // namespace zelkor
