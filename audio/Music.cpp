// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Music.h"

namespace zelkor::audio {

void MusicControl::Start(const std::string& file) {
  MusicOpened_ = backend_.Open(file);
  if (MusicOpened_) {
    MusicPlaying_ = backend_.Play();
  }
}

void MusicControl::MMMciNotify() {
  // The notice of a stop made by the Music command arrives with the music already off.
  if (!MusicPlaying_) {
    return;
  }
  backend_.Stop();
  MusicPlaying_ = backend_.Play();
}

std::optional<bool> MusicControl::btnMusicClick() {
  if (!MusicOpened_) {
    return std::nullopt;
  }
  if (MusicPlaying_) {
    // A stop that fails leaves the music on.
    MusicPlaying_ = !backend_.Stop();
  } else {
    MusicPlaying_ = backend_.Play();
  }
  MenuChecked_ = MusicPlaying_;
  return MenuChecked_;
}

void MusicControl::Close() {
  if (MusicPlaying_) {
    backend_.Stop();
  }
  if (MusicOpened_) {
    backend_.Close();
  }
}

}  // namespace zelkor::audio
