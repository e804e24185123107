// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program with its music file, soundfont or sound device missing, and with all three:
// it starts, plays and quits cleanly either way, and what SDL's disk driver writes is what the
// player would hear.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

#include "assets/Resources.h"
#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::kPatienceMs;
using zelkor::e2e::ProgramTest;
using zelkor::e2e::WaitUntil;

constexpr int kLoud = 1000;  // a sample this far from zero is heard
constexpr int kQuiet = 16;   // dither at most: silence
const char* const kStream = "audio.raw";
// The stream SDL opens for the program: interleaved 16-bit stereo frames.
constexpr int kStreamRate = 44100;
constexpr qint64 kFrameBytes = 2 * sizeof(std::int16_t);
// A sound stands out over the music when it carries at least this share of what is heard while
// it plays; the music alone never comes near.
constexpr double kOverMusic = 0.5;

enum class Heard {
  Nothing,    // no device: nothing is written anywhere
  ShotsOnly,  // the music is missing: silence until a shot
  MusicAndShots,
};

struct Case {
  const char* Name;
  bool MusicFile;
  const char* Driver;
  const char* Soundfonts;  // nullptr: the system's list
  Heard Expected;
};

// The loudest sample of the 16-bit stream written so far; -1 when there is none.
int Peak(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return -1;
  }
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 2) {
    return -1;
  }
  int peak = 0;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t sample = 0;
    std::memcpy(&sample, bytes.constData() + i, sizeof sample);
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

// Looks for one shot sound in the stream and says how much of what is heard there is that sound.
// Where it plays, the stream holds the sound (resampled to the stream's rate) plus the music; read
// back at the sound's own rate, its squared correlation with the sound's samples is the sound's
// share of the stream's energy there. Music alone, which has nothing in common with the sound,
// leaves it near zero wherever it is looked for.
class SoundFinder {
 public:
  explicit SoundFinder(const QByteArray& wave) {
    // An 8-bit mono RIFF WAVE: the rate in the format chunk, unsigned samples in "data".
    const qsizetype data = wave.indexOf("data");
    if (wave.size() < 28 || data < 0 || data + 8 > wave.size()) {
      return;
    }
    const auto byte = [&](qsizetype i) {
      return static_cast<std::uint32_t>(std::uint8_t(wave[i]));
    };
    const std::uint32_t rate = byte(24) | byte(25) << 8 | byte(26) << 16 | byte(27) << 24;
    const qsizetype count = std::min<qsizetype>(
        byte(data + 4) | byte(data + 5) << 8 | byte(data + 6) << 16 | byte(data + 7) << 24,
        wave.size() - data - 8);
    const bool mono8 = byte(22) == 1 && byte(23) == 0 && byte(34) == 8 && byte(35) == 0;
    if (!mono8 || rate == 0 || count < 64) {
      return;
    }
    step_ = static_cast<double>(kStreamRate) / rate;
    double total = 0;
    for (qsizetype i = 0; i < count; ++i) {
      sound_.push_back(static_cast<double>(byte(data + 8 + i)) - 128.0);
      total += sound_.back() * sound_.back();
    }
    // Only the body of the sound, which holds nearly all of it: in its fading tail the music
    // would be most of what is heard whether the sound plays or not.
    size_t body = 0;
    while (body < sound_.size() && energy_ < kBody * total) {
      energy_ += sound_[body] * sound_[body];
      ++body;
    }
    sound_.resize(body);
  }

  bool Valid() const { return energy_ > 0; }

  // The largest part the sound has anywhere in the stream from frame `from` on, from 0 (not
  // there) to 1 (nothing else heard). Each call looks only at what was written since the last.
  double Best(const QString& path, qint64 from) {
    QFile file(path);
    if (!Valid() || !file.open(QIODevice::ReadOnly)) {
      return best_;
    }
    const qint64 first = std::max(from, next_);
    if (!file.seek(first * kFrameBytes)) {
      return best_;
    }
    const QByteArray bytes = file.readAll();
    std::vector<double> left(static_cast<size_t>(bytes.size() / kFrameBytes));
    for (size_t i = 0; i < left.size(); ++i) {
      std::int16_t sample = 0;
      std::memcpy(&sample, bytes.constData() + static_cast<qsizetype>(i) * kFrameBytes,
                  sizeof sample);
      left[i] = sample;
    }
    const auto span =
        static_cast<size_t>(std::ceil(static_cast<double>(sound_.size()) * step_)) + 1;
    // Two frames apart the sound's loudest band is still well in phase.
    size_t at = 0;
    for (; at + span <= left.size(); at += 2) {
      double dot = 0;
      double power = 0;
      for (size_t k = 0; k < sound_.size(); ++k) {
        const double x = static_cast<double>(k) * step_;
        const auto i = static_cast<size_t>(x);
        const double s =
            left[at + i] + (x - static_cast<double>(i)) * (left[at + i + 1] - left[at + i]);
        dot += s * sound_[k];
        power += s * s;
      }
      if (dot > 0 && power > 0) {
        best_ = std::max(best_, dot * dot / (power * energy_));
      }
    }
    next_ = first + static_cast<qint64>(at);
    return best_;
  }

 private:
  static constexpr double kBody = 0.9;
  std::vector<double> sound_;
  double energy_ = 0;
  double step_ = 1;
  qint64 next_ = 0;
  double best_ = 0;
};

// Test names and failure messages name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

class Sound : public ProgramTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Sound, StartsPlaysAndQuitsWhateverIsMissing) {
  const Case& c = GetParam();
  if (c.MusicFile) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELKOR_MIDI_FILE),
                            workDir.filePath(QStringLiteral("midi.mid"))));
  }
  const QString stream = workDir.filePath(QString::fromLatin1(kStream));
  QProcessEnvironment extra;
  extra.insert(QStringLiteral("SDL_AUDIODRIVER"), QString::fromLatin1(c.Driver));
  extra.insert(QStringLiteral("SDL_DISKAUDIOFILE"), stream);
  if (c.Soundfonts != nullptr) {
    extra.insert(QStringLiteral("SDL_SOUNDFONTS"), QString::fromLatin1(c.Soundfonts));
  }

  // No device, no soundfont and no music file each leave the start as quick as ever; the
  // time is reported, not held to a figure.
  QElapsedTimer started;
  started.start();
  StartProgram(extra);
  ASSERT_FALSE(HasFatalFailure());
  std::printf("[ %s ] first frame after %lld ms\n", c.Name,
              static_cast<long long>(started.elapsed()));

  PlayGame();
  ASSERT_FALSE(HasFatalFailure());

  if (c.Expected == Heard::MusicAndShots) {
    EXPECT_TRUE(WaitUntil([&] { return Peak(stream) >= kLoud; }, kPatienceMs))
        << "no music before any shot within " << kPatienceMs / 1000 << " s; peak " << Peak(stream);
  } else if (c.Expected == Heard::ShotsOnly) {
    // Two seconds of the game without a shot: the device may be open, but nothing is heard.
    QThread::msleep(2000);
    EXPECT_LE(Peak(stream), kQuiet) << "sound without a shot";
  }

  // A miss into the water, then a round of the cells. Nothing written before the click can
  // hold its sound.
  SoundFinder miss(zelkor::assets::LoadWave(QStringLiteral("MISS")));
  ASSERT_TRUE(miss.Valid());
  const qint64 clicked = QFileInfo(stream).size() / kFrameBytes;
  ASSERT_TRUE(session->Click(At(kWater.x(), kWater.y())));
  if (c.Expected == Heard::ShotsOnly) {
    EXPECT_TRUE(WaitUntil([&] { return Peak(stream) >= kLoud; }, kPatienceMs))
        << "the miss is not heard within " << kPatienceMs / 1000 << " s; peak " << Peak(stream);
  } else if (c.Expected == Heard::MusicAndShots) {
    // The splash is found in the stream after the click, and is most of what is heard there.
    EXPECT_TRUE(WaitUntil([&] { return miss.Best(stream, clicked) >= kOverMusic; }, kPatienceMs))
        << "the miss is not heard over the music within " << kPatienceMs / 1000
        << " s; its part at best " << miss.Best(stream, clicked);
    std::printf("[ %s ] the miss is %.2f of what is heard while it sounds\n", c.Name,
                miss.Best(stream, clicked));
  }
  ASSERT_TRUE(ClickAll(kCellCentres));
  Shot(QStringLiteral("20-sound-") + c.Name);
  EXPECT_LE(Counter(Shot(), kTime), 58);

  QuitAndExpectCleanExit();
  if (c.Expected == Heard::Nothing) {
    EXPECT_FALSE(QFile::exists(stream));
  }
}

class Termination : public ProgramTest {};

// Once the sound device is open, SIGTERM (from the desktop session or kill) still ends the
// program at once, as it does any other.
TEST_F(Termination, EndsTheProgramWhileTheMusicPlays) {
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(ZELKOR_MIDI_FILE), workDir.filePath(QStringLiteral("midi.mid"))));
  const QString stream = workDir.filePath(QString::fromLatin1(kStream));
  QProcessEnvironment extra;
  extra.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
  extra.insert(QStringLiteral("SDL_DISKAUDIOFILE"), stream);
  StartProgram(extra);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitUntil([&] { return Peak(stream) >= kLoud; }, kPatienceMs))
      << "no music within " << kPatienceMs / 1000 << " s";

  session->Program().terminate();
  EXPECT_TRUE(session->WaitForExit(kPatienceMs))
      << "SIGTERM does not end the program within " << kPatienceMs / 1000 << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Program, Sound,
    ::testing::Values(Case{"NoMusicFile", false, "disk", nullptr, Heard::ShotsOnly},
                      Case{"NoSoundfont", true, "disk", "/nonexistent.sf2", Heard::ShotsOnly},
                      Case{"NoSuchDriver", true, "no-such-driver", nullptr, Heard::Nothing},
                      Case{"MusicAndShots", true, "disk", nullptr, Heard::MusicAndShots}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
