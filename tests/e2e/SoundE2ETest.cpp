// The real program with its music file, soundfont or sound device missing, and with all three:
// it starts, plays and quits cleanly either way, and what SDL's disk driver writes is what the
// player would hear.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "tests/e2e/ProgramTest.h"

namespace {

using zelkor::e2e::ProgramTest;
using zelkor::e2e::WaitUntil;

constexpr int kLoud = 1000;            // a sample this far from zero is heard
constexpr int kQuiet = 16;             // dither at most: silence
constexpr int kOverMusic = 32768 / 4;  // the music stays below an eighth of full scale
const char* const kStream = "audio.raw";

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
    EXPECT_TRUE(WaitUntil([&] { return Peak(stream) >= kLoud; }, 20000))
        << "no music before any shot; peak " << Peak(stream);
  } else if (c.Expected == Heard::ShotsOnly) {
    // Two seconds of the game without a shot: the device may be open, but nothing is heard.
    QThread::msleep(2000);
    EXPECT_LE(Peak(stream), kQuiet) << "sound without a shot";
  }

  // A miss into the water, then a round of the cells.
  ASSERT_TRUE(session->Click(At(kWater.x(), kWater.y())));
  if (c.Expected == Heard::ShotsOnly) {
    EXPECT_TRUE(WaitUntil([&] { return Peak(stream) >= kLoud; }, 10000))
        << "the miss is not heard; peak " << Peak(stream);
  } else if (c.Expected == Heard::MusicAndShots) {
    // A shot rises well above the loudest of the music.
    EXPECT_TRUE(WaitUntil([&] { return Peak(stream) >= kOverMusic; }, 10000))
        << "the miss is not heard over the music; peak " << Peak(stream);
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
  ASSERT_TRUE(WaitUntil([&] { return Peak(stream) >= kLoud; }, 20000)) << "no music";

  session->Program().terminate();
  EXPECT_TRUE(session->WaitForExit(10000)) << "SIGTERM does not end the program";
}

INSTANTIATE_TEST_SUITE_P(
    Program, Sound,
    ::testing::Values(Case{"NoMusicFile", false, "disk", nullptr, Heard::ShotsOnly},
                      Case{"NoSoundfont", true, "disk", "/nonexistent.sf2", Heard::ShotsOnly},
                      Case{"NoSuchDriver", true, "no-such-driver", nullptr, Heard::Nothing},
                      Case{"MusicAndShots", true, "disk", nullptr, Heard::MusicAndShots}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
