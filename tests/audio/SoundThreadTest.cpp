// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <semaphore>
#include <vector>

#include "audio/Sound.h"

namespace zelkor::audio {
namespace {

// Records the sounds started. While holding, each Play waits until the test lets it go, so
// the test decides when the worker's pass ends; Entered() waits until a Play has begun.
class RecordingPlayer final : public ShotPlayer {
 public:
  void Play(SoundKind sound) override {
    {
      std::lock_guard lock(mutex_);
      played_.push_back(sound);
    }
    entered_.release();
    let_go_.acquire();
  }

  void Entered() { entered_.acquire(); }
  void LetGo() { let_go_.release(); }

  std::vector<SoundKind> Played() {
    std::lock_guard lock(mutex_);
    return played_;
  }

 private:
  std::mutex mutex_;
  std::vector<SoundKind> played_;
  std::counting_semaphore<64> entered_{0};
  std::counting_semaphore<64> let_go_{0};
};

using Sounds = std::vector<SoundKind>;
constexpr SoundKind kHit = SoundKind::Hit;
constexpr SoundKind kMiss = SoundKind::Miss;

TEST(TsndThread, PlaysNothingUntilTheFirstShot) {
  RecordingPlayer player;
  {
    TsndThread worker(player);
    worker.Stop();
  }  // joined: the body ran only for the stop, and started no sound
  EXPECT_EQ(player.Played(), Sounds{});
}

TEST(TsndThread, RequestGivenDuringAPassPlaysOnTheNextPass) {
  RecordingPlayer player;
  {
    TsndThread worker(player);
    worker.Request(kHit);
    player.Entered();  // the worker is inside its first pass
    worker.Request(kMiss);
    player.LetGo();
    // No further wake-up: the one given during the pass was remembered.
    player.Entered();
    player.LetGo();
  }
  EXPECT_EQ(player.Played(), (Sounds{kHit, kMiss}));
}

TEST(TsndThread, NewerRequestReplacesOneNotYetTaken) {
  RecordingPlayer player;
  {
    TsndThread worker(player);
    worker.Request(kMiss);
    player.Entered();
    // Many shots while the worker is busy: only the last is pending, and the many wake-ups
    // make one more pass, not one each.
    for (int i = 0; i < 50; ++i) {
      worker.Request(i % 2 == 0 ? kMiss : kHit);
    }
    worker.Request(kMiss);
    worker.Request(kHit);
    player.LetGo();
    player.Entered();
    player.LetGo();
  }
  EXPECT_EQ(player.Played(), (Sounds{kMiss, kHit}));
}

TEST(TsndThread, StopWithARequestInTheSlotStartsNoOtherSound) {
  RecordingPlayer player;
  {
    TsndThread worker(player);
    worker.Request(kHit);
    player.Entered();
    worker.Request(kMiss);  // still in the slot when the pass ends
    worker.Stop();
    player.LetGo();
  }
  EXPECT_EQ(player.Played(), Sounds{kHit});
}

TEST(TsndThread, StopAfterShotsEndsTheWorker) {
  RecordingPlayer player;
  std::optional<TsndThread> worker(std::in_place, player);
  for (SoundKind sound : {kHit, kMiss, kHit}) {
    worker->Request(sound);
    player.Entered();
    player.LetGo();
  }
  worker->Stop();
  worker->Stop();  // a second stop, and the destructor's own, are harmless
  worker.reset();
  EXPECT_EQ(player.Played(), (Sounds{kHit, kMiss, kHit}));
}

}  // namespace
}  // namespace zelkor::audio
