// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "engine/Files.h"
#include "engine/PeriodicClock.h"
#include "scores/ScoreFile.h"

class QDialog;
class QMenu;
class QObject;
class QWidget;

namespace zelkor::audio {
class MidiBackend;
class ShotPlayer;
}  // namespace zelkor::audio

namespace zelkor::ui {

// What the main window asks of the desktop around it. The program uses the real desktop;
// tests swap in recorders so that menus, minimizing and web pages never block or leave the
// test, and can put the two clocks on a virtual time line so whole games run without real time.
struct MainEnvironment {
  // Shows a pop-up menu with its top-left corner at a screen point and returns once it closed.
  std::function<void(QMenu& menu, QPoint anchor)> Popup;
  // Minimizes the application, leaving its taskbar entry.
  std::function<void()> Minimize;
  // Opens a web page with the desktop's default handler.
  std::function<void(const QString& url)> OpenUrl;
  // Makes tmrMain and tmrBoat; unset, they run on real time.
  zelkor::ClockFactory MakeClock;
  // Shows one of the other windows modally and returns once it closed; unset, the window runs
  // its own modal loop.
  std::function<void(QDialog& window)> ShowModal;
  // Asks for the name under which a new result enters the table; unset, the name prompt asks.
  std::function<std::string(QWidget* parent)> AskName;
  // Plays the shot sounds; unset, the sound card does.
  std::function<std::unique_ptr<audio::ShotPlayer>()> MakeShotPlayer;
  // Plays the music; unset, the synthesizer does.
  std::function<std::unique_ptr<audio::MidiBackend>(QObject* notifyReceiver)> MakeMidi;
  // The two files the game keeps beside it, relative to the working directory; without a score
  // file's name the table is neither read nor written.
  std::string ScoreFileName = zelkor::kScoreFileName;
  std::string MusicFileName = zelkor::kMusicFileName;
  // Unset, the window's creation opens and starts the music; set, it leaves that to the
  // controller's OpenMusic, which the program calls once the first frame is on screen.
  bool MusicAfterFirstFrame = false;

  // The real desktop: QMenu::exec, TApplication::Minimize, ShellOpen.
  static MainEnvironment Desktop();
};

}  // namespace zelkor::ui
