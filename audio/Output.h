#pragma once

namespace zelkor::audio {

// The program's one audio output: shot sounds and music are mixed into it. The format is
// fixed (SDL converts for the device behind it), so chunks and the music renderer can be
// made for it once.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;  // interleaved signed 16-bit frames
constexpr int kOutputChunkFrames = 1024;

// Shot sounds share this one mixer channel, so that a new shot cuts off the one before.
constexpr int kShotChannel = 0;

// Starts loading the audio libraries on a helper thread (once; later calls find them loading or
// loaded), and opening the output on another once they are in, as OpenAudioOutput does when
// asked. The program calls it first of all, so that both are done by the time the music opens.
void PreloadLibraries();

// Opens the output the first time it is asked for, from whichever thread asks first; later
// calls answer what the first one found. True when the output is open.
bool OpenAudioOutput();

// Closes the output, so that the next OpenAudioOutput opens it afresh. The music must be
// closed first. The program leaves the output open until it exits; tests close it between
// runs.
void CloseAudioOutput();

}  // namespace zelkor::audio
