// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program through a real sound server, as a desktop plays it: a private PulseAudio
// with a null sink, started by the test in a folder of its own, whose monitor is recorded
// with parec. The music plays and shots are heard over it without ever reaching full scale,
// switching the music off fades it out, and the sound comes back after the server restarts or
// when it starts after the game.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/e2e/ProgramTest.h"
#include "tests/e2e/PulseServer.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's hook has this name.
extern "C" const char* __lsan_default_suppressions();

namespace {

using zelkor::e2e::PrivateServer;
using zelkor::e2e::ProgramTest;
using zelkor::e2e::WaitUntil;

constexpr int kRate = 44100;
constexpr int kHeard = 1000;  // a sample this far from zero is heard

int Peak(const std::vector<int16_t>& samples, size_t from = 0) {
  int peak = 0;
  for (size_t i = from; i < samples.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  return peak;
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

class SoundServer : public ProgramTest {
 protected:
  void SetUp() override {
    if (!PrivateServer::Installed()) GTEST_SKIP() << "needs pulseaudio and parec";
    ProgramTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELKOR_MIDI_FILE),
                            workDir.filePath(QStringLiteral("midi.mid"))));
  }

  // The program as a desktop starts it: SDL's sound-server driver, the server the session
  // names.
  void StartWithServer() {
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("pulseaudio"));
    extra.insert(QStringLiteral("PULSE_SERVER"), server.Address());
    // The sound server's client library keeps a block of a connection the server ended; the
    // sanitizer build is told so beside the tests' other library leaks.
    QFile suppressions(suppressionsDir_.filePath(QStringLiteral("lsan.supp")));
    ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly));
    suppressions.write(QByteArray(__lsan_default_suppressions()) + "leak:libpulse\n");
    suppressions.close();
    extra.insert(QStringLiteral("LSAN_OPTIONS"),
                 "suppressions=" + suppressions.fileName() + ":print_suppressions=0");
    StartProgram(extra);
  }

  // The server up and recorded, then the program started with its music heard there.
  void StartWithMusicHeard() {
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.Record());
    StartWithServer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(MusicHeard(20000)) << "no music at the server";
  }

  // Waits until the recording so far has music in it.
  bool MusicHeard(int timeoutMs) {
    return WaitUntil([&] { return Peak(server.Recorded()) >= kHeard; }, timeoutMs);
  }

  PrivateServer server;

 private:
  QTemporaryDir suppressionsDir_;
};

TEST_F(SoundServer, MusicPlaysAndShotsAreHeardOverItNeverAtFullScale) {
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(server.Record());
  StartWithServer();
  ASSERT_FALSE(HasFatalFailure());
  PlayGame();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MusicHeard(20000)) << "no music at the server";
  // Three seconds of the music alone, then shots into the water and at the cells.
  QThread::msleep(3000);
  const std::vector<int16_t> alone = server.RecordedFrames();
  const int music = Peak(alone);
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(session->Click(At(kWater.x() + 20 * i, kWater.y())));
      QThread::msleep(150);
    }
    ASSERT_TRUE(ClickAll(kCellCentres));
  }
  QThread::msleep(1000);
  const std::vector<int16_t> all = server.RecordedFrames();
  QuitAndExpectCleanExit();
  const int shooting = Peak(all, alone.size());
  std::printf("music alone peaks at %d, with the shots at %d\n", music, shooting);
  EXPECT_GT(shooting, music + music / 5) << "no shot stands out over the music";
  EXPECT_LT(Peak(all), 32767) << "full scale reached";
  EXPECT_EQ(
      std::count_if(all.begin(), all.end(), [](int16_t s) { return s == 32767 || s == -32768; }),
      0);
}

TEST_F(SoundServer, MusicSwitchedOffFadesOut) {
  StartWithMusicHeard();
  ASSERT_FALSE(HasFatalFailure());
  QThread::msleep(1500);
  // The Music item of the system menu, by its key.
  ASSERT_TRUE(session->Click(At(20, 10)));
  QThread::msleep(500);
  ASSERT_TRUE(session->Key(QStringLiteral("m")));
  // Silent for good once the fade is over.
  const auto silent_since = [&](const std::vector<int16_t>& out) {
    size_t end = out.size();
    while (end > 0 && std::abs(out[end - 1]) <= 1) --end;
    return end;
  };
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<int16_t> out = server.Recorded();
        return out.size() > silent_since(out) + kRate;
      },
      20000))
      << "the music does not stop";
  const std::vector<int16_t> out = server.Recorded();
  QuitAndExpectCleanExit();
  const size_t end = silent_since(out);
  ASSERT_GT(end, size_t{kRate});
  const double before = Rms(out, end - kRate * 40 / 1000, end - kRate * 20 / 1000);
  const double last = Rms(out, end - kRate * 2 / 1000, end);
  std::printf("the music's last 2 ms at %.2f of its level 20 to 40 ms before\n", last / before);
  EXPECT_GT(before, 100) << "the music was playing";
  EXPECT_LE(last, 0.35 * before) << "a cut, not a fade";
}

TEST_F(SoundServer, SoundComesBackAfterTheServerRestarts) {
  StartWithMusicHeard();
  ASSERT_FALSE(HasFatalFailure());
  server.Stop();
  QThread::msleep(1000);
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(server.Record());
  EXPECT_TRUE(MusicHeard(20000)) << "the music does not come back";
  QuitAndExpectCleanExit();
}

TEST_F(SoundServer, AServerThatStartsAfterTheGameIsFound) {
  StartWithServer();
  ASSERT_FALSE(HasFatalFailure());
  QThread::msleep(1500);
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(server.Record());
  EXPECT_TRUE(MusicHeard(20000)) << "the game does not find the server";
  QuitAndExpectCleanExit();
}

}  // namespace
