// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <semaphore>
#include <thread>

#include "engine/Hooks.h"

struct Mix_Chunk;

namespace zelkor::audio {

// Starts one shot sound. Play returns as soon as the sound has started; a sound that cannot
// be played is skipped without a word.
class ShotPlayer {
 public:
  virtual ~ShotPlayer() = default;
  virtual void Play(SoundKind sound) = 0;
};

// The shot-sound worker. The click handlers only store a one-byte request and wake it; the
// worker takes the request and starts the sound, so the user-interface thread never waits
// for the audio output.
//
// The thread exists from construction on but its body starts only at the first wake-up.
// Stop() asks it to end without starting another sound and does not wait. The destructor
// stops it and joins it: once woken with the stop request it has at most the pass it is in
// to finish (starting a sound returns at once), and joining keeps it from outliving the
// player it uses.
class TsndThread {
 public:
  explicit TsndThread(ShotPlayer& player);
  ~TsndThread();
  TsndThread(const TsndThread&) = delete;
  TsndThread& operator=(const TsndThread&) = delete;

  // User-interface thread: store the request, replacing one not yet taken, and wake the worker.
  void Request(SoundKind sound);
  // User-interface thread: set the stop request and wake the worker.
  void Stop();

 private:
  void Wake();
  void Sleep();
  void Execute();

  ShotPlayer& player_;
  std::atomic<uint8_t> SoundRequest{0};
  std::atomic<bool> terminated_{false};
  // A wake-up given while the worker is awake is remembered by the semaphore. The flag keeps
  // a second wake-up in the same pass from releasing it past its maximum of one.
  std::binary_semaphore wake_{0};
  std::atomic<bool> wake_pending_{false};
  std::thread thread_;
};

// A shot's sample as it is mixed: halved, as the music is (kMusicGain), so that a shot at full
// scale over the music's loudest moment stays under full scale. Rounded to the nearest value.
inline int16_t WithShotGain(int16_t sample) {
  return static_cast<int16_t>(sample >= 0 ? (sample + 1) / 2 : -((1 - sample) / 2));
}

// Where the player gets a WAVE resource's bytes ("HIT", "MISS"); an empty array when there
// is none.
using WaveSource = std::function<QByteArray(const char* name)>;

// Plays the shot sounds through the program's audio output, all on one mixer channel. The
// output is opened (or tried again, see OpenAudioOutput) at every Play, and the two sounds are
// decoded on the first Play that finds it open, on the calling (worker)
// thread; a sound that fails to load stays silent for the rest of the run.
class MixerShotPlayer final : public ShotPlayer {
 public:
  explicit MixerShotPlayer(WaveSource source);
  ~MixerShotPlayer() override;
  MixerShotPlayer(const MixerShotPlayer&) = delete;
  MixerShotPlayer& operator=(const MixerShotPlayer&) = delete;

  void Play(SoundKind sound) override;

 private:
  void Load();

  WaveSource source_;
  bool loaded_ = false;
  std::array<Mix_Chunk*, 2> chunks_{};  // hit, miss
};

}  // namespace zelkor::audio
