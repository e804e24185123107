// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>

struct Mix_Chunk;

namespace zelkor::audio {

// The program's one audio output: shot sounds and music are mixed into it. The format is
// fixed (SDL converts for the device behind it), so chunks and the music renderer can be
// made for it once.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;  // interleaved signed 16-bit frames
// The device's buffer: 11.6 ms. The music is rendered ahead on a thread of its own, so the
// callback that fills a buffer only copies and mixes.
constexpr int kOutputChunkFrames = 512;
// How often a missing or lost output is tried again, at most.
constexpr int kOutputRetryMs = 1000;

// Shot sounds share this one mixer channel, so that a new shot cuts off the one before.
constexpr int kShotChannel = 0;

// The music's part of the mix: called on the audio thread for every buffer, first; the shots
// are mixed into what it writes.
using MusicHook = void (*)(void* unused, uint8_t* stream, int bytes);

// Opens the output if it is not open, from whichever thread asks. An output that failed to
// open, or whose device has gone (a sound server that ended, a card unplugged), is tried again
// when asked for at least kOutputRetryMs after the last try; each try is quick and never waits
// for a device. True when the output is open. The first failure, a loss and a return each say
// one line under zelkor.audio.
bool OpenAudioOutput();

// Sets the music's hook, now if the output is open and again whenever it opens anew; nullptr
// removes it, waiting for a call still running.
void SetMusicHook(MusicHook hook);

// Runs `whileClosed` if the output is not open, with the output kept from opening meanwhile;
// true when it ran. While the output is gone the music keeps its own time this way.
bool WhileOutputClosed(const std::function<void()>& whileClosed);

// Plays the chunk on the shot channel, halting the shot playing there; nothing when the output
// is not open.
void PlayShot(Mix_Chunk* chunk);

// Closes the output, so that the next OpenAudioOutput opens it afresh. The music must be
// closed first. The program leaves the output open until it exits; tests close it between
// runs.
void CloseAudioOutput();

}  // namespace zelkor::audio
