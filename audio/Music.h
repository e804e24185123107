// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "audio/Midi.h"
#include "engine/Files.h"

namespace zelkor::audio {

// The four operations of the MIDI device, each true on success.
class MidiBackend {
 public:
  virtual ~MidiBackend() = default;
  virtual bool Open(const std::string& file) = 0;
  virtual bool Play() = 0;
  virtual bool Stop() = 0;
  virtual bool Close() = 0;
};

// The real device: forwards to MidiOpen, MidiPlay, MidiStop and MidiClose.
class MidiDevice final : public MidiBackend {
 public:
  explicit MidiDevice(MidiNotify notify) : notify_(std::move(notify)) {}
  bool Open(const std::string& file) override { return MidiOpen(notify_, file); }
  bool Play() override { return MidiPlay(); }
  bool Stop() override { return MidiStop(); }
  bool Close() override { return MidiClose(); }

 private:
  MidiNotify notify_;
};

// The main window's part of the music: the two flags, the restart at the end of a play, the
// Music command and the check mark of the Music menu item. All of it runs on the
// user-interface thread.
class MusicControl {
 public:
  explicit MusicControl(MidiBackend& backend) : backend_(backend) {}

  // Start-up: open the file and, if it opened, start playing.
  void Start(const std::string& file = kMusicFileName);
  // A play has ended (or any other notice came): while the music is meant to be on, play
  // it again from the beginning. The check mark is left alone.
  void MMMciNotify();
  // The Music command. Answers the new state of the check mark, or nothing when the music
  // could not be opened, in which case nothing changes at all.
  std::optional<bool> btnMusicClick();
  // Close: stop the music if it is on, close the device if it was opened.
  void Close();

  bool MusicOpened() const { return MusicOpened_; }
  bool MusicPlaying() const { return MusicPlaying_; }
  // The check mark of the Music menu item: on from the start, whatever the start achieved;
  // afterwards only the Music command changes it.
  bool MenuChecked() const { return MenuChecked_; }

 private:
  MidiBackend& backend_;
  bool MusicOpened_ = false;
  bool MusicPlaying_ = false;
  bool MenuChecked_ = true;
};

}  // namespace zelkor::audio
