// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The real audio path: shot sounds and music mixed into SDL's disk output, a file of raw
// 16-bit stereo frames at 44.1 kHz written in real time, which the tests read back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "../support/LogCapture.h"
#include "Pieces.h"
#include "Soundfonts.h"
#include "assets/Resources.h"
#include "audio/Log.h"
#include "audio/Midi.h"
#include "audio/Music.h"
#include "audio/Output.h"
#include "audio/Sound.h"

namespace zelkor::audio {
namespace {

using namespace std::chrono_literals;
using namespace testing;

constexpr size_t kRate = kOutputRate;
constexpr size_t Frames(double seconds) { return static_cast<size_t>(seconds * kRate); }
// Two buffers: what may still hold the sound from before a start or a stop.
constexpr size_t kSettle = 2 * size_t{kOutputChunkFrames};

// Waits for something the audio thread brings about, polling what it has written.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) {
      return false;
    }
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

std::vector<int16_t> Tone(double seconds, double hertz, double amplitude, double phase) {
  std::vector<int16_t> samples(Frames(seconds));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(std::lround(
        amplitude * std::sin(2 * M_PI * hertz * static_cast<double>(i) / kRate + phase)));
  }
  return samples;
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
  to = std::min(to, samples.size());
  if (from >= to) {
    return 0;
  }
  double sum = 0;
  for (size_t i = from; i < to; ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

class DiskOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = ::testing::TempDir() + "zelkor-audio-" + std::to_string(getpid()) + "-" + name;
    output_ = dir_ + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    // Real time, as a sound card plays: the test of a sound cut off by the next needs the
    // stream to wait for the shots.
    unsetenv("SDL_DISKAUDIODELAY");
  }

  void TearDown() override {
    MidiClose();
    CloseAudioOutput();
    std::remove(output_.c_str());
    for (const std::string& file : files_) {
      std::remove(file.c_str());
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  std::string WriteFile(const std::string& suffix, const QByteArray& data) {
    std::string path = dir_ + suffix;
    std::ofstream(path, std::ios::binary).write(data.constData(), data.size());
    files_.push_back(path);
    return path;
  }
  std::string WriteFile(const std::string& suffix, const testing::Pieces& pieces) {
    std::string path = dir_ + suffix;
    EXPECT_TRUE(testing::WriteSparse(QString::fromStdString(path), pieces));
    files_.push_back(path);
    return path;
  }

  size_t FramesWritten() const {
    std::ifstream in(output_, std::ios::binary | std::ios::ate);
    return in ? static_cast<size_t>(in.tellg()) / (2 * sizeof(int16_t)) : 0;
  }

  // The left channel of everything written so far.
  std::vector<int16_t> Written() const {
    std::vector<int16_t> left;
    const std::vector<int16_t> both = WrittenFrames();
    for (size_t i = 0; i + 1 < both.size(); i += 2) {
      left.push_back(both[i]);
    }
    return left;
  }

  // Both channels of everything written so far, interleaved, in whole frames.
  std::vector<int16_t> WrittenFrames() const {
    std::vector<int16_t> samples(2 * FramesWritten());
    std::ifstream in(output_, std::ios::binary);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    samples.resize(static_cast<size_t>(in.gcount()) / (2 * sizeof(int16_t)) * 2);
    return samples;
  }

  std::string dir_, output_;
  std::vector<std::string> files_;
};

// Where the first frames of a sound appear in the output, or npos.
size_t Find(const std::vector<int16_t>& out, const std::vector<int16_t>& sound) {
  const auto head = sound.begin() + 64;
  const auto at = std::search(out.begin(), out.end(), sound.begin(), head);
  return at == out.end() ? std::string::npos : static_cast<size_t>(at - out.begin());
}

TEST_F(DiskOutput, MissCutsOffTheHitStillPlaying) {
  // Without music the shots are heard all the same.
  EXPECT_FALSE(MidiOpen(nullptr, dir_ + "-missing.mid"));

  const std::vector<int16_t> hit_wave = Tone(0.5, 880, 9000, 1.0);
  const std::vector<int16_t> miss_wave = Tone(0.3, 330, 7000, 0.5);
  MixerShotPlayer player([&](const char* name) {
    const std::string n = name;
    return n == "HIT"    ? WaveFile(hit_wave, kRate)
           : n == "MISS" ? WaveFile(miss_wave, kRate)
                         : QByteArray();
  });
  // The sounds as they are mixed.
  std::vector<int16_t> hit(hit_wave.size()), miss(miss_wave.size());
  std::transform(hit_wave.begin(), hit_wave.end(), hit.begin(), WithShotGain);
  std::transform(miss_wave.begin(), miss_wave.end(), miss.begin(), WithShotGain);
  TsndThread worker(player);

  worker.Request(SoundKind::Hit);
  ASSERT_TRUE(WaitUntil([&] { return Find(Written(), hit) != std::string::npos; }));
  worker.Request(SoundKind::Miss);
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<int16_t> out = Written();
    const size_t at = Find(out, miss);
    return at != std::string::npos && out.size() > at + miss.size() + Frames(0.1);
  }));
  worker.Stop();

  const std::vector<int16_t> out = Written();
  const size_t hit_at = Find(out, hit);
  const size_t miss_at = Find(out, miss);
  ASSERT_LT(hit_at, miss_at);
  ASSERT_LT(miss_at, hit_at + hit.size()) << "the miss started after the hit had ended";
  EXPECT_TRUE(std::all_of(out.begin(), out.begin() + hit_at, [](int16_t s) { return s == 0; }));
  EXPECT_TRUE(std::equal(out.begin() + hit_at, out.begin() + miss_at, hit.begin()));
  // From its start on the miss plays alone: nothing of the hit is mixed into it, and the
  // hit does not come back after it.
  EXPECT_TRUE(std::equal(miss.begin(), miss.end(), out.begin() + miss_at));
  const auto after = out.begin() + miss_at + miss.size();
  EXPECT_TRUE(std::all_of(after, out.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(DiskOutput, ShotSoundsWithoutAnOutputAreSkipped) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  int asked = 0;
  MixerShotPlayer player([&](const char*) {
    ++asked;
    return WaveFile(Tone(0.1, 440, 5000, 0), kRate);
  });
  player.Play(SoundKind::Hit);
  player.Play(SoundKind::Miss);
  EXPECT_EQ(asked, 0) << "nothing to decode the sounds for";
  EXPECT_FALSE(OpenAudioOutput());
}

// A short piece: one note of a quarter second, and the end a little after it.
QByteArray ShortPiece() {
  return MidiFile(Track().NoteOn(0, 72).NoteOff(kTicksPerSecond / 4, 72).End(kTicksPerSecond / 20));
}

TEST_F(DiskOutput, MusicEndsIsRestartedByTheNoticeAndSoundsAgain) {
  std::counting_semaphore<16> notices(0);
  MidiDevice device([&] { notices.release(); });
  MusicControl music(device);
  music.Start(WriteFile(".mid", ShortPiece()));
  ASSERT_TRUE(music.MusicOpened());
  ASSERT_TRUE(music.MusicPlaying());

  ASSERT_TRUE(notices.try_acquire_for(5s)) << "the first play did not end";
  const size_t restart = FramesWritten();
  music.MMMciNotify();
  EXPECT_TRUE(music.MusicPlaying());
  ASSERT_TRUE(notices.try_acquire_for(5s)) << "the second play did not end";
  const size_t second_end = FramesWritten();
  music.Close();

  const std::vector<int16_t> out = Written();
  EXPECT_GT(Rms(out, 0, restart), 50);
  // Past the first buffer after the restart: the new note, not the end of the old one.
  EXPECT_GT(Rms(out, restart + kSettle, second_end), 50);
}

TEST_F(DiskOutput, PieceWhoseLastNoteNeverEndsStillEnds) {
  std::binary_semaphore ended(0);
  const std::string piece =
      WriteFile(".mid", MidiFile(Track().NoteOn(0, 60).End(kTicksPerSecond / 5)));
  ASSERT_TRUE(MidiOpen([&] { ended.release(); }, piece));
  const size_t start = FramesWritten();
  ASSERT_TRUE(MidiPlay());
  ASSERT_TRUE(ended.try_acquire_for(5s));
  EXPECT_LT(FramesWritten() - start, Frames(0.6));
  // The note still sounds: a stop silences it, a new play starts it over.
  EXPECT_TRUE(MidiStop());
  EXPECT_TRUE(MidiPlay());
  EXPECT_TRUE(ended.try_acquire_for(5s));
  EXPECT_TRUE(MidiClose());
}

TEST_F(DiskOutput, EndNoticeComesAsTheLastEventIsHandedToTheOutput) {
  // The last event is a note about half a second in. The music may be rendered ahead of the
  // output, but the notice must wait until the output is handed the buffer the note starts in,
  // and come no later than that either. The note falls in each of four buffers in turn, so that
  // a notice sent when the note is rendered comes early wherever a block rendered ahead starts.
  const double first = std::floor(0.47 * kRate / kOutputChunkFrames) + 0.5;
  for (const double buffers : {first, first + 1, first + 2, first + 3}) {
    SCOPED_TRACE(::testing::Message() << "note " << buffers << " buffers in");
    const auto ticks =
        static_cast<uint32_t>(buffers * kOutputChunkFrames / kRate * kTicksPerSecond);
    std::binary_semaphore ended(0);
    std::atomic<size_t> written_at_notice{0};
    ASSERT_TRUE(MidiOpen(
        [&] {
          // On the audio thread, before it writes the buffer it has just been handed.
          written_at_notice = FramesWritten();
          ended.release();
        },
        WriteFile(".mid", MidiFile(Track().NoteOn(ticks, 72).End()))));
    const size_t start = FramesWritten();
    ASSERT_TRUE(MidiPlay());
    ASSERT_TRUE(ended.try_acquire_for(5s));
    const size_t notice = written_at_notice;
    ASSERT_TRUE(
        WaitUntil([&] { return FramesWritten() > notice + 3 * size_t{kOutputChunkFrames}; }));
    const std::vector<int16_t> out = Written();
    MidiClose();
    // From past the fade of the previous round's note on.
    const auto onset = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(start + kSettle),
                                    out.end(), [](int16_t s) { return std::abs(s) > 1; });
    ASSERT_NE(onset, out.end()) << "the note was not heard";
    const auto heard = static_cast<size_t>(onset - out.begin());
    EXPECT_GE(heard, start + Frames(0.4)) << "the note came early";
    // The output's file may not yet hold the last buffer written before the one handed over,
    // and the instrument's sample opens with some 33 ms of near-silence.
    EXPECT_LT(heard, notice + 2 * size_t{kOutputChunkFrames} + Frames(0.04))
        << "the notice came before the note played";
    EXPECT_LE(notice, heard + kOutputChunkFrames) << "the notice came buffers after the note";
  }
}

TEST_F(DiskOutput, PlayAfterAStopStartsFromTheBeginningAndTheStopPostsNoNotice) {
  std::counting_semaphore<16> notices(0);
  const std::string piece = WriteFile(
      ".mid", MidiFile(Track().NoteOn(0, 67).NoteOff(kTicksPerSecond * 6 / 10, 67).End()));
  ASSERT_TRUE(MidiOpen([&] { notices.release(); }, piece));
  ASSERT_TRUE(MidiPlay());
  const size_t first = FramesWritten();
  ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > first + Frames(0.3); }));

  ASSERT_TRUE(MidiStop());
  const size_t stopped = FramesWritten();
  ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > stopped + Frames(0.2); }));
  ASSERT_TRUE(MidiPlay());
  const size_t replay = FramesWritten();
  ASSERT_TRUE(notices.try_acquire_for(5s));
  const size_t ended = FramesWritten();
  EXPECT_FALSE(notices.try_acquire()) << "one notice only: the end of the second play";
  // The whole piece again (0.6 s), not what was left of it (0.3 s).
  EXPECT_GE(ended - replay, Frames(0.5));

  const std::vector<int16_t> out = Written();
  const double playing = Rms(out, first + kSettle, stopped);
  EXPECT_GT(playing, 50);
  EXPECT_LT(Rms(out, stopped + kSettle, stopped + Frames(0.2)), playing / 10)
      << "the stop silences the music";
}

TEST_F(DiskOutput, EvenAFullChordStaysUnderFullScaleOnAverage) {
  // Far louder than the music gets: a chord of four notes at full velocity, on a piano and
  // on a brass section together.
  Track chord;
  chord.Event(0, {0xC0, 0}).Event(0, {0xC1, 61});
  for (uint8_t key : {48, 55, 60, 64}) {
    chord.Event(0, {0x90, key, 127}).Event(0, {0x91, key, 127});
  }
  std::binary_semaphore ended(0);
  ASSERT_TRUE(MidiOpen([&] { ended.release(); },
                       WriteFile(".mid", MidiFile(chord.End(kTicksPerSecond / 2)))));
  const size_t start = FramesWritten();
  ASSERT_TRUE(MidiPlay());
  ASSERT_TRUE(ended.try_acquire_for(5s));
  const std::vector<int16_t> out = Written();
  const double loudest = Rms(out, start + kSettle, out.size());
  EXPECT_GT(loudest, 300) << "the music is heard";
  // The gain lifts the quiet piece to the shots' loudness; it is not so high that such a
  // chord turns into a wall of clipped sound (-6 dBFS RMS or more).
  EXPECT_LT(loudest, 32768.0 / 2);
}

double Dbfs(double level) { return 20 * std::log10(level / 32768.0); }

// The game's own music and shot sounds, as the output writes them: the music has to be heard
// beside the shots (its loudness within 6 dB of theirs) and must never clip.
TEST_F(DiskOutput, MusicPlaysAsLoudAsTheShotSoundsAndNeverClips) {
  // The whole piece is rendered for its peak: a millisecond's wait for each buffer of 23
  // makes the output run some twenty times faster than real time. (With no wait at all it
  // writes silence as fast as the disk takes it.)
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  struct Shot {
    SoundKind kind;
    const char* name;
    double rms = 0;
    int peak = 0;
  };
  Shot shots[] = {{SoundKind::Hit, "HIT"}, {SoundKind::Miss, "MISS"}};
  {
    MixerShotPlayer player([](const char* name) { return assets::LoadWave(name); });
    for (Shot& shot : shots) {
      const QByteArray wave = assets::LoadWave(shot.name);
      ASSERT_FALSE(wave.isEmpty()) << shot.name;
      // The 8-bit mono sound's length at the output's rate: its data chunk over its own rate.
      const qsizetype data = wave.indexOf("data");
      ASSERT_GT(data, 0);
      const auto bytes = static_cast<uint8_t>(wave[data + 4]) | static_cast<uint8_t>(wave[data + 5])
                                                                    << 8;
      const auto rate = static_cast<uint8_t>(wave[24]) | static_cast<uint8_t>(wave[25]) << 8;
      const size_t length = Frames(static_cast<double>(bytes) / rate);
      const size_t asked = FramesWritten();
      player.Play(shot.kind);
      // The sound starts within a few buffers of the request.
      ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > asked + length + Frames(0.5); }))
          << shot.name;
      const std::vector<int16_t> out = Written();
      const auto first = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(asked), out.end(),
                                      [](int16_t s) { return s != 0; });
      ASSERT_NE(first, out.end()) << shot.name << " was not heard";
      const auto start = static_cast<size_t>(first - out.begin());
      ASSERT_GE(out.size(), start + length);
      shot.rms = Rms(out, start, start + length);
      for (size_t i = start; i < start + length; ++i) {
        shot.peak = std::max(shot.peak, std::abs(static_cast<int>(out[i])));
      }
    }
  }

  std::binary_semaphore ended(0);
  ASSERT_TRUE(MidiOpen([&] { ended.release(); }, ZELKOR_MIDI_FILE));
  const size_t asked = FramesWritten();
  ASSERT_TRUE(MidiPlay());
  ASSERT_TRUE(ended.try_acquire_for(240s)) << "the piece did not end";
  MidiClose();
  const std::vector<int16_t> both = WrittenFrames();
  // From the first note on (the synthesizer's dither is a step either way).
  const auto first = std::find_if(both.begin() + static_cast<std::ptrdiff_t>(2 * asked), both.end(),
                                  [](int16_t s) { return std::abs(s) > 2; });
  ASSERT_NE(first, both.end()) << "the music was not heard";
  const auto from = static_cast<size_t>(first - both.begin());
  const size_t to = from + 2 * Frames(30);
  ASSERT_GE(both.size(), to) << "the piece is shorter than half a minute";
  const double music = Dbfs(Rms(both, from, to));
  int peak = 0;
  for (auto s = first; s != both.end(); ++s) {
    peak = std::max(peak, std::abs(static_cast<int>(*s)));
  }
  std::printf("music %.1f dBFS RMS over 30 s, peak %.2f dBFS; HIT %.1f, MISS %.1f dBFS RMS\n",
              music, Dbfs(peak), Dbfs(shots[0].rms), Dbfs(shots[1].rms));
  for (const Shot& shot : shots) {
    EXPECT_NEAR(music, Dbfs(shot.rms), 6.0) << shot.name;
  }
  EXPECT_LT(Dbfs(peak), -0.5) << "the music clips";
  // The loudest shot over the music's loudest moment stays under full scale.
  for (const Shot& shot : shots) {
    EXPECT_LT(peak + shot.peak, 32767) << shot.name;
  }
}

TEST_F(DiskOutput, ShotsOverTheMusicNeverReachFullScale) {
  std::binary_semaphore ended(0);
  ASSERT_TRUE(MidiOpen([&] { ended.release(); }, ZELKOR_MIDI_FILE));
  ASSERT_TRUE(MidiPlay());
  MixerShotPlayer player([](const char* name) { return assets::LoadWave(name); });
  TsndThread worker(player);
  const size_t from = FramesWritten();
  // Five seconds of shooting, hits and misses in turn, ten a second.
  for (int i = 0; i < 50; ++i) {
    worker.Request(i % 3 == 0 ? SoundKind::Miss : SoundKind::Hit);
    std::this_thread::sleep_for(100ms);
  }
  worker.Stop();
  const std::vector<int16_t> both = WrittenFrames();
  MidiClose();
  ASSERT_GT(both.size(), 2 * (from + Frames(4)));
  int peak = 0;
  for (size_t i = 2 * from; i < both.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(both[i])));
  }
  EXPECT_GT(peak, 8000) << "shots and music were heard";
  EXPECT_LT(peak, 32767);
}

// Where the music falls silent for good after `from`: the first frame of the silence that lasts
// to the end of `out`.
size_t SilentFrom(const std::vector<int16_t>& out, size_t from) {
  size_t silent = out.size();
  while (silent > from && std::abs(out[silent - 1]) <= 1) --silent;
  return silent;
}

TEST_F(DiskOutput, MusicSwitchedOffOrClosedFadesOut) {
  // A held chord, loud enough that a cut would click.
  Track chord;
  chord.Event(0, {0xC0, 48});
  for (uint8_t key : {48, 55, 60, 64}) chord.Event(0, {0x90, key, 110});
  const std::string piece = WriteFile(".mid", MidiFile(chord.End(kTicksPerSecond * 10)));
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "switched off");
    ASSERT_TRUE(MidiOpen(nullptr, piece));
    ASSERT_TRUE(MidiPlay());
    const size_t started = FramesWritten();
    ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > started + Frames(1.0); }));
    const size_t stopped = FramesWritten();
    if (close) {
      MidiClose();
    } else {
      ASSERT_TRUE(MidiStop());
    }
    ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > stopped + Frames(0.3); }));
    const std::vector<int16_t> out = Written();
    const size_t end = SilentFrom(out, stopped);
    ASSERT_LT(end, stopped + Frames(0.1)) << "the music stops at once";
    ASSERT_GT(end, Frames(0.04));
    const double before = Rms(out, end - Frames(0.04), end - Frames(0.02));
    const double last = Rms(out, end - Frames(0.002), end);
    EXPECT_GT(before, 300) << "the chord was heard";
    EXPECT_LE(last, 0.35 * before) << "a cut, not a fade";
    MidiClose();
  }
}

// Holds the soundfont's load on its thread until the test lets it go.
struct LoadGate {
  std::binary_semaphore entered{0}, proceed{0};
  MidiLoadHook Hook() {
    return [this] {
      entered.release();
      // Bounded, so that a failed assertion cannot leave the close waiting for ever.
      proceed.try_acquire_for(10s);
    };
  }
};

// Nothing but the synthesizer's dither, a step either way.
bool Silent(const std::vector<int16_t>& out, size_t from, size_t to) {
  return std::all_of(out.begin() + static_cast<std::ptrdiff_t>(std::min(from, out.size())),
                     out.begin() + static_cast<std::ptrdiff_t>(std::min(to, out.size())),
                     [](int16_t s) { return std::abs(s) <= 1; });
}

TEST_F(DiskOutput, PlayAskedForWhileTheSoundfontLoadsStartsOnceItHasLoaded) {
  std::counting_semaphore<16> notices(0);
  LoadGate gate;
  const std::string piece =
      WriteFile(".mid", MidiFile(Track().NoteOn(0, 64).NoteOff(kTicksPerSecond / 2, 64).End()));
  ASSERT_TRUE(MidiOpen([&] { notices.release(); }, piece, SoundfontCandidates(), gate.Hook()));
  ASSERT_TRUE(gate.entered.try_acquire_for(5s));
  ASSERT_TRUE(MidiPlay()) << "the play is promised while the soundfont loads";
  const size_t asked = FramesWritten();
  ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > asked + Frames(0.2); }));
  EXPECT_FALSE(notices.try_acquire()) << "no end before the play has started";
  const size_t released = FramesWritten();
  gate.proceed.release();

  ASSERT_TRUE(notices.try_acquire_for(5s)) << "the play did not start once loaded";
  const size_t ended = FramesWritten();
  EXPECT_FALSE(notices.try_acquire());
  const std::vector<int16_t> out = Written();
  EXPECT_TRUE(Silent(out, 0, released)) << "silence while the soundfont loads";
  // The whole half second of the piece played after the load, not what was left of it.
  EXPECT_GE(ended - released, Frames(0.45));
  EXPECT_GT(Rms(out, released, ended), 50);
}

TEST_F(DiskOutput, StopOrCloseWhileTheSoundfontLoads) {
  const std::string piece = WriteFile(".mid", ShortPiece());
  {
    SCOPED_TRACE("stop: the play asked for never starts, a later one does");
    std::counting_semaphore<16> notices(0);
    LoadGate gate;
    ASSERT_TRUE(MidiOpen([&] { notices.release(); }, piece, SoundfontCandidates(), gate.Hook()));
    ASSERT_TRUE(gate.entered.try_acquire_for(5s));
    ASSERT_TRUE(MidiPlay());
    EXPECT_TRUE(MidiStop());
    const size_t released = FramesWritten();
    gate.proceed.release();
    ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > released + Frames(0.6); }));
    EXPECT_FALSE(notices.try_acquire());
    EXPECT_TRUE(Silent(Written(), 0, FramesWritten()));
    ASSERT_TRUE(MidiPlay());
    EXPECT_TRUE(notices.try_acquire_for(5s));
    EXPECT_TRUE(MidiClose());
  }
  {
    SCOPED_TRACE("close: waits for the load and leaves nothing behind");
    bool notified = false;
    LoadGate gate;
    ASSERT_TRUE(MidiOpen([&] { notified = true; }, piece, SoundfontCandidates(), gate.Hook()));
    ASSERT_TRUE(gate.entered.try_acquire_for(5s));
    ASSERT_TRUE(MidiPlay());
    std::thread later([&] {
      std::this_thread::sleep_for(100ms);
      gate.proceed.release();
    });
    EXPECT_TRUE(MidiClose());
    later.join();
    EXPECT_FALSE(MidiPlay());
    EXPECT_FALSE(MidiStop());
    EXPECT_FALSE(notified);
    // And it opens again afterwards.
    std::binary_semaphore ended(0);
    ASSERT_TRUE(MidiOpen([&] { ended.release(); }, piece));
    ASSERT_TRUE(MidiPlay());
    EXPECT_TRUE(ended.try_acquire_for(5s));
  }
}

TEST_F(DiskOutput, SoundfontThatDoesNotLoadLeavesTheMusicSilent) {
  // The header of a soundfont, and nothing a synthesizer could use behind it.
  QByteArray broken = "RIFF";
  broken += Le(64, 4) + "sfbk" + QByteArray(64, '\x7f');
  const std::string soundfont = WriteFile(".sf2", broken);
  bool notified = false;
  LoadGate gate;
  ASSERT_TRUE(MidiOpen([&] { notified = true; }, WriteFile(".mid", ShortPiece()), {soundfont},
                       gate.Hook()));
  ASSERT_TRUE(gate.entered.try_acquire_for(5s));
  ASSERT_TRUE(MidiPlay());
  gate.proceed.release();
  // Once the load has failed, plays answer false; the open music stays harmless.
  ASSERT_TRUE(WaitUntil([] { return !MidiPlay(); }));
  const size_t failed = FramesWritten();
  ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > failed + Frames(0.3); }));
  EXPECT_TRUE(MidiStop());
  EXPECT_TRUE(MidiClose());
  EXPECT_FALSE(notified);
  EXPECT_TRUE(Silent(Written(), 0, FramesWritten()));
}

// Soundfonts from outside are read by the synthesizer's own reader, whole: one plays as the
// synthesizer plays it, or, when it refuses it, it has more zones than the game gives memory for
// or the piece's presets lead to larger samples than that, the music stays silent with one line
// said.
TEST_F(DiskOutput, SoundfontsPlayAsTheSynthesizerLoadsThemOrNotAtAll) {
  const std::string piece =
      WriteFile(".mid", MidiFile(Track().NoteOn(0, 60).NoteOff(kTicksPerSecond / 2, 60).End()));
  // The same preset listed thousands of times, the last listing (which the synthesizer keeps)
  // over one run of thousands of zones.
  const auto listed = [](int zones) {
    std::vector<std::vector<Zone>> presets(5000);
    presets.back().assign(static_cast<size_t>(zones),
                          Zone{{{kKeyRange, Range(0, 127)}, {kInstrument, 0}}});
    return SoundfontOf(std::vector<PresetNumber>(5000), presets, OneInstrument());
  };
  QByteArray huge_info = Riff("ICMT", "x");
  huge_info.replace(4, 4, Le(0x7FF00000, 4));
  struct Case {
    const char* name;
    Pieces soundfont;
    QString logged;  // nothing: the music is heard
  };
  const QString refused = QStringLiteral("zelkor.audio: No music: no soundfont loads");
  // The tone for preset 0:0, and a sparse 1 GB sample for the preset given.
  const auto huge_in = [](PresetNumber preset) {
    return SparseSoundfontOf(
        {{0, 0}, preset}, {{Zone{{{kInstrument, 0}}}}, {Zone{{{kInstrument, 1}}}}},
        {OneInstrument()[0], {Zone{{{kSampleModes, 1}, {kSampleId, 1}}}}}, {500'000'000});
  };
  const Case cases[] = {
      {"a preset of one zone",
       {{SoundfontOf({{0, 0}}, {{Zone{{{kInstrument, 0}}}}}, OneInstrument()), 0}},
       {}},
      {"a 1 GB sample in a preset the piece does not select", huge_in({0, 1}), {}},
      {"a 1 GB sample in the drum kit of the tenth channel", huge_in({128, 0}),
       refused + QStringLiteral("; %1 has larger samples for the piece than the game gives memory "
                                "for (96 MB)")},
      // Only a preset's first zone may be its global zone: a later one without an instrument is
      // left out, and the zone after it still plays the note.
      {"a zone for other keys, one without an instrument, then the note's",
       {{SoundfontOf({{0, 0}},
                     {{Zone{{{kKeyRange, Range(0, 59)}, {kInstrument, 0}}}, Zone{{{kPan, 500}}},
                       Zone{{{kKeyRange, Range(60, 127)}, {kInstrument, 0}}}}},
                     OneInstrument()),
         0}},
       {}},
      {"one preset listed 5,000 times over 10,000 zones", {{listed(10000), 0}}, {}},
      {"the same over 30,000 zones",
       {{listed(30000), 0}},
       refused + QStringLiteral("; %1 has more zones than the game loads (16,384)")},
      {"an INFO list that claims 2 GB",
       {{SoundfontOf({{0, 0}}, {{Zone{{{kInstrument, 0}}}}}, OneInstrument(), huge_info), 0}},
       refused},
  };
  test::LogCapture log(QStringLiteral("zelkor.audio.info=true"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string soundfont = WriteFile(".sf2", c.soundfont);
    std::binary_semaphore ended(0);
    const size_t start = FramesWritten();
    ASSERT_TRUE(MidiOpen([&] { ended.release(); }, piece, {soundfont}));
    // True while the soundfont loads; a refused one may already have failed.
    const bool asked = MidiPlay();
    if (c.logged.isEmpty()) {
      ASSERT_TRUE(asked);
      ASSERT_TRUE(ended.try_acquire_for(10s));
      EXPECT_GT(Rms(Written(), start, FramesWritten()), 50);
      EXPECT_EQ(log.Take(), QStringList());
    } else {
      ASSERT_TRUE(WaitUntil([] { return !MidiPlay(); }));
      EXPECT_TRUE(Silent(Written(), start, FramesWritten()));
      EXPECT_EQ(log.Take(), QStringList{c.logged.contains(u'%')
                                            ? c.logged.arg(QString::fromStdString(soundfont))
                                            : c.logged});
    }
    EXPECT_TRUE(MidiClose());
  }
}

TEST_F(DiskOutput, MusicThatCannotPlayAnswersFalse) {
  const std::string midi = WriteFile(".mid", ShortPiece());
  const std::string text = WriteFile(".txt", "not music\n");
  QByteArray tracks = Header(1, 128);
  for (int i = 0; i < 128; ++i) tracks += Track().NoteOn(0, 60).NoteOff(960, 60).End().Chunk();
  const std::string many_tracks = WriteFile("-128.mid", tracks);
  const std::string few_ticks =
      WriteFile("-ticks.mid", MidiFile(Track().NoteOn(0, 60).NoteOff(3, 60).End()));
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> soundfonts;
    const char* driver;
    QString logged;  // the one line the player does not see but a developer can turn on
  };
  const Case cases[] = {
      {"missing file", dir_ + "-missing.mid", SoundfontCandidates(), "disk",
       QString::fromStdString("zelkor.audio: No music: " + dir_ +
                              "-missing.mid is missing, unreadable, empty or larger than 4 MB")},
      {"not a MIDI file", text, SoundfontCandidates(), "disk",
       QString::fromStdString("zelkor.audio: No music: " + text + " is not a Standard MIDI File")},
      {"128 tracks, more than the synthesizer's player plays", many_tracks, SoundfontCandidates(),
       "disk",
       QString::fromStdString("zelkor.audio: No music: " + many_tracks +
                              " has more tracks than the synthesizer plays (127)")},
      {"a piece of three ticks, which would restart at every buffer", few_ticks,
       SoundfontCandidates(), "disk",
       QString::fromStdString("zelkor.audio: No music: " + few_ticks +
                              " is too short: it would restart over and over")},
      {"no soundfont",
       midi,
       {dir_ + "-missing.sf2", text},
       "disk",
       QStringLiteral("zelkor.audio: No music: none of the 2 soundfont places holds a soundfont "
                      "(SDL_SOUNDFONTS names them)")},
  };
  test::LogCapture log(QStringLiteral("zelkor.audio.info=true"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    bool notified = false;
    EXPECT_FALSE(MidiOpen([&] { notified = true; }, c.file, c.soundfonts));
    EXPECT_FALSE(MidiPlay());
    EXPECT_FALSE(MidiStop());
    EXPECT_TRUE(MidiClose());
    EXPECT_FALSE(notified);
    CloseAudioOutput();
    const QStringList lines = log.Take();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(c.logged)) << lines[0].toStdString();
  }
  // And the same file opens once all is there, without a word.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  EXPECT_TRUE(MidiOpen(nullptr, midi));
  EXPECT_EQ(log.Take(), QStringList());
}

// A session whose sound server comes after the game: the music opens all the same, keeps its
// time, and is heard from where in the piece it would be once the output is found.
TEST_F(DiskOutput, MusicWithoutAnOutputKeepsItsTimeAndIsHeardOnceOneOpens) {
  constexpr double kPiece = 3.0;
  const std::string piece =
      WriteFile(".mid", MidiFile(Track().NoteOn(0, 60).NoteOff(kTicksPerSecond * 3, 60).End()));
  test::LogCapture log(QStringLiteral("zelkor.audio.info=true"));
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::binary_semaphore ended(0);
  ASSERT_TRUE(MidiOpen([&] { ended.release(); }, piece));
  ASSERT_TRUE(MidiPlay());
  std::this_thread::sleep_for(1200ms);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  ASSERT_TRUE(WaitUntil([&] { return FramesWritten() > 0; })) << "the output was not tried again";
  ASSERT_TRUE(ended.try_acquire_for(10s));
  const size_t at_end = FramesWritten();
  const std::vector<int16_t> out = Written();
  MidiClose();
  EXPECT_GT(Rms(out, 0, at_end), 50) << "the music was heard once the output opened";
  // The piece went on meanwhile: what is left of it once the output opens is at most what
  // is left 1.2 s in, not the whole piece.
  EXPECT_LT(at_end, Frames(kPiece - 1.2 + 0.5));
  const QStringList lines = log.Take();
  ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(
      lines[0].startsWith(QStringLiteral("zelkor.audio: No sound or music: no audio output")))
      << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("zelkor.audio: Sound output found"));
}

TEST(AudioLog, IsOffUnlessTurnedOn) {
  if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
    GTEST_SKIP() << "QT_LOGGING_RULES is set";
  }
  EXPECT_FALSE(lcAudio().isInfoEnabled());
  EXPECT_TRUE(lcAudio().isWarningEnabled());
}

}  // namespace
}  // namespace zelkor::audio
