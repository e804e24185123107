#pragma once

namespace zelkor::audio {

// The program's one audio output: shot sounds and music are mixed into it. The format is
// fixed (SDL converts for the device behind it), so chunks and the music renderer can be
// made for it once.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;  // interleaved signed 16-bit frames
// The device's buffer: 11.6 ms. The music is rendered ahead on a thread of its own, so the
// callback that fills a buffer only copies and mixes.
constexpr int kOutputChunkFrames = 512;

// Shot sounds share this one mixer channel, so that a new shot cuts off the one before.
constexpr int kShotChannel = 0;

// Opens the output the first time it is asked for, from whichever thread asks first; later
// calls answer what the first one found. True when the output is open.
bool OpenAudioOutput();

// Closes the output, so that the next OpenAudioOutput opens it afresh. The music must be
// closed first. The program leaves the output open until it exits; tests close it between
// runs.
void CloseAudioOutput();

}  // namespace zelkor::audio
