// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEvent>
#include <functional>
#include <string>
#include <vector>

class QObject;

namespace zelkor::audio {

// Called when a play reaches its end: on the audio thread, while the output is locked. It
// must return quickly and must not call back into the Midi functions; posting a message to
// the user-interface thread (PostEventTo) is what it is for. A stop never calls it.
using MidiNotify = std::function<void()>;

// Runs on the thread that loads the soundfont, before it loads; tests hold the load there.
using MidiLoadHook = std::function<void()>;

// The background music: a Standard MIDI File rendered by the software synthesizer into the
// program's audio output. Each call answers true on success; failures are silent.
//
// Opens the file (read into memory once) and the audio output if it is not open yet, and
// starts loading the first soundfont of SoundfontCandidates() that loads on a thread of its
// own, so that the call returns at once. False, quickly, when the file is missing or not a
// playable MIDI file, or no candidate is a readable soundfont. Without an audio output the
// music opens all the same and keeps its time, to be heard once an output opens. A
// soundfont that looks right but does not load leaves the music open and silent: MidiPlay
// then answers false.
bool MidiOpen(MidiNotify notify, const std::string& file);
// The same with the soundfonts to try given, in order.
bool MidiOpen(MidiNotify notify, const std::string& file,
              const std::vector<std::string>& soundfonts, MidiLoadHook before_load = {});
// Plays the piece from its beginning, also after a stop in the middle; the end of this play,
// when the last event of the file has played (a note still sounding does not hold it up),
// calls the notify callback once. Asked for while the soundfont still loads, the play starts
// from the beginning once it has loaded, in silence until then.
bool MidiPlay();
// Silences the piece, or cancels a play still waiting for the soundfont; no notice follows.
// False when nothing is open.
bool MidiStop();
// Stops, waits for a soundfont still loading, and releases the synthesizer. When it returns
// the notify callback is not running and will not be called again. Always true.
bool MidiClose();

// Where the soundfont is looked for, in order: the entries of $SDL_SOUNDFONTS (separated by
// ':' or ';'), then the General MIDI soundfonts that Debian installs.
std::vector<std::string> SoundfontCandidates();

// The message that tells the main window a play has ended.
QEvent::Type MciNotifyEvent();

// A notify callback that posts an event of the given type to the receiver's event queue, to
// be handled on the receiver's thread, also inside modal windows' event loops. The receiver
// must outlive the open music (MidiClose before it is destroyed).
MidiNotify PostEventTo(QObject* receiver, QEvent::Type type = MciNotifyEvent());

}  // namespace zelkor::audio
