// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

#include "audio/Libraries.h"
#include "audio/Output.h"

namespace zelkor::audio {

TsndThread::TsndThread(ShotPlayer& player) : player_(player) {
  SoundRequest.store(0);
  thread_ = std::thread([this] {
    Sleep();  // created asleep: no pass before the first wake-up
    Execute();
  });
}

TsndThread::~TsndThread() {
  Stop();
  thread_.join();
}

void TsndThread::Request(SoundKind sound) {
  SoundRequest.store(static_cast<uint8_t>(sound));
  Wake();
}

void TsndThread::Stop() {
  terminated_.store(true);
  Wake();
}

void TsndThread::Wake() {
  if (!wake_pending_.exchange(true)) {
    wake_.release();
  }
}

void TsndThread::Sleep() {
  wake_.acquire();
  // Cleared only after waking, so a wake-up that finds the flag still set is one this pass
  // (which has yet to take the request and test the stop flag) already covers.
  wake_pending_.store(false);
}

void TsndThread::Execute() {
  // The stop request is tested only here, so a pass that has begun always finishes.
  while (!terminated_.load()) {
    // One exchange: a request stored while the previous sound was starting stays for this
    // pass instead of being wiped out.
    const uint8_t taken = SoundRequest.exchange(0);
    if (taken != 0) {
      player_.Play(taken == 1 ? SoundKind::Hit : SoundKind::Miss);
    }
    Sleep();
  }
}

MixerShotPlayer::MixerShotPlayer(WaveSource source) : source_(std::move(source)) {}

MixerShotPlayer::~MixerShotPlayer() {
  for (Mix_Chunk* chunk : chunks_) {
    if (chunk != nullptr) {
      Libraries()->Mix_FreeChunk(chunk);
    }
  }
}

void MixerShotPlayer::Load() {
  loaded_ = true;
  const char* names[] = {"HIT", "MISS"};
  for (size_t i = 0; i < chunks_.size(); ++i) {
    const QByteArray wave = source_ ? source_(names[i]) : QByteArray();
    if (wave.isEmpty()) {
      continue;
    }
    // The chunk is decoded into a buffer of its own, so the bytes need not outlive the call.
    SDL_RWops* rw =
        Libraries()->SDL_RWFromConstMem(wave.constData(), static_cast<int>(wave.size()));
    if (rw != nullptr) {
      chunks_[i] = Libraries()->Mix_LoadWAV_RW(rw, 1);
    }
    // Decoded to the output's format, 16-bit samples.
    if (chunks_[i] != nullptr) {
      auto* samples = reinterpret_cast<int16_t*>(chunks_[i]->abuf);
      for (Uint32 k = 0; k < chunks_[i]->alen / sizeof(int16_t); ++k) {
        samples[k] = WithShotGain(samples[k]);
      }
    }
  }
}

void MixerShotPlayer::Play(SoundKind sound) {
  if (sound == SoundKind::None) {
    return;
  }
  // Also where a missing or lost output is tried again; the sounds are decoded once it opens.
  if (!OpenAudioOutput()) {
    return;
  }
  if (!loaded_) {
    Load();
  }
  Mix_Chunk* chunk = chunks_[sound == SoundKind::Hit ? 0 : 1];
  // Playing on the shot channel halts whatever shot sound is still playing there.
  if (chunk != nullptr) {
    PlayShot(chunk);
  }
}

}  // namespace zelkor::audio
