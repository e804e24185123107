// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's sound through a sound server, as a desktop plays it: a private PulseAudio with a
// null sink, recorded at its monitor with parec, and the game's own audio code (music, shots,
// output) in this process on SDL's sound-server driver.
//
//   drop-outs  20 s of the music with the machine quiet, then under stress-ng --cpu on every
//              core this process may use, beside paplay of the same 20 s (rendered by the game's
//              code to SDL's disk output) under the same load: the silent gaps of 3 ms or more
//              in each, and in the rendering itself, which are the piece's own rests.
//   latency    from asking for a shot to its first sample at the monitor, over 30 shots of a
//              tone with the music off: median and worst. The monitor's samples are timed as
//              parec hands them over, so the figure includes parec's own few milliseconds.
//
// Goals: no more drop-outs than paplay plus 60 ms in 20 s; worst latency at most 30 ms. With
// ZELKOR_BENCH_GAPS set, each gap's length and place go to standard error.
#include <sched.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/Midi.h"
#include "audio/Output.h"
#include "audio/Sound.h"
#include "tests/e2e/PulseServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using zelkor::e2e::PrivateServer;
constexpr int kRate = zelkor::audio::kOutputRate;
constexpr int kGapFrames = kRate * 3 / 1000;

struct Gaps {
  int Count = 0;
  double Ms = 0;
};

// Silent runs of kGapFrames or more between the first and the last sound of a recording.
Gaps GapsIn(const std::vector<int16_t>& both) {
  const size_t frames = both.size() / 2;
  const auto silent = [&](size_t f) {
    return std::abs(both[2 * f]) <= 1 && std::abs(both[2 * f + 1]) <= 1;
  };
  size_t first = 0, last = frames;
  while (first < frames && silent(first)) ++first;
  while (last > first && silent(last - 1)) --last;
  Gaps gaps;
  size_t run = 0;
  for (size_t f = first; f <= last; ++f) {
    if (f < last && silent(f)) {
      ++run;
      continue;
    }
    if (run >= kGapFrames) {
      if (std::getenv("ZELKOR_BENCH_GAPS") != nullptr) {
        std::fprintf(stderr, "gap of %.1f ms at %.3f s\n",
                     1000.0 * static_cast<double>(run) / kRate,
                     static_cast<double>(f - first - run) / kRate);
      }
      ++gaps.Count;
      gaps.Ms += 1000.0 * static_cast<double>(run) / kRate;
    }
    run = 0;
  }
  return gaps;
}

void Print(const char* what, const Gaps& gaps) {
  std::printf("drop-outs, %-44s %3d gaps, %6.1f ms in 20 s\n", what, gaps.Count, gaps.Ms);
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The first 20 s of the game's music as the game renders it, through SDL's disk output and no
// server: what paplay is given, and the piece's own rests.
std::vector<int16_t> CleanMusic() {
  const std::string raw = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/zelkor-server-bench-" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  zelkor::audio::MidiOpen(nullptr, ZELKOR_MUSIC_FILE);
  zelkor::audio::MidiPlay();
  const auto bytes = [&] {
    std::ifstream in(raw, std::ios::binary | std::ios::ate);
    return in ? static_cast<size_t>(in.tellg()) : size_t{0};
  };
  const size_t wanted = size_t{21} * kRate * 4;
  for (int i = 0; i < 600 && bytes() < wanted; ++i) Sleep(0.1);
  zelkor::audio::MidiClose();
  zelkor::audio::CloseAudioOutput();
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> data{std::istreambuf_iterator<char>(in), {}};
  std::remove(raw.c_str());
  // From the first sound on, 20 s.
  std::vector<int16_t> both(data.size() / 2);
  std::memcpy(both.data(), data.data(), both.size() * sizeof(int16_t));
  const auto first =
      std::find_if(both.begin(), both.end(), [](int16_t v) { return std::abs(v) > 1; });
  const auto from = (first - both.begin()) / 2 * 2;
  const auto to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(both.size()),
                                           from + std::ptrdiff_t{2} * 20 * kRate);
  return {both.begin() + from, both.begin() + to};
}

// The game's music, recorded for 20 s from its start.
std::vector<int16_t> GameMusic(PrivateServer& server) {
  server.Record();
  if (!zelkor::audio::MidiOpen(nullptr, ZELKOR_MUSIC_FILE) || !zelkor::audio::MidiPlay()) {
    std::printf("the music could not play\n");
  }
  Sleep(20.5);
  zelkor::audio::MidiClose();
  server.StopRecording();
  return server.RecordedFrames();
}

// The monitor read as parec hands it over: each read's last frame and when it came.
class TimedRecorder {
 public:
  TimedRecorder() {
    // The shell says its process id, then becomes parec: the recording is ended by that id.
    pipe_ = popen(
        "echo $$; exec parec --latency-msec=5 --process-time-msec=2 --device=game.monitor "
        "--format=s16le --rate=44100 --channels=2 --raw",
        "r");
    // The id's line, byte by byte, so that nothing of the recording is read into a buffer.
    std::string line;
    char c = 0;
    while (read(fileno(pipe_), &c, 1) == 1 && c != '\n') line += c;
    pid_ = std::atoi(line.c_str());
    thread_ = std::thread([this] {
      // Read as it comes, a few milliseconds at a time, not through the stream's buffer.
      std::vector<int16_t> chunk(512);
      const int fd = fileno(pipe_);
      while (!stop_.load()) {
        const ssize_t bytes = read(fd, chunk.data(), chunk.size() * sizeof(int16_t));
        if (bytes <= 0) break;
        const auto got = static_cast<size_t>(bytes) / sizeof(int16_t);
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex_);
        left_.insert(left_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        reads_.push_back({left_.size() / 2, now});
      }
    });
  }
  ~TimedRecorder() {
    stop_.store(true);
    if (pid_ > 0) kill(pid_, SIGTERM);
    thread_.join();
    pclose(pipe_);
  }
  TimedRecorder(const TimedRecorder&) = delete;
  TimedRecorder& operator=(const TimedRecorder&) = delete;

  // When the first frame from `after` on louder than `level` reached this process.
  std::optional<Clock::time_point> FirstAbove(int level, Clock::time_point after) {
    std::lock_guard lock(mutex_);
    for (size_t r = 0; r < reads_.size(); ++r) {
      if (reads_[r].At < after) continue;
      const size_t from = r == 0 ? 0 : reads_[r - 1].Frames;
      for (size_t f = from; f < reads_[r].Frames; ++f) {
        if (std::abs(left_[2 * f]) > level) {
          return reads_[r].At - std::chrono::nanoseconds(static_cast<int64_t>(
                                    1e9 * static_cast<double>(reads_[r].Frames - f) / kRate));
        }
      }
    }
    return std::nullopt;
  }

 private:
  struct Read {
    size_t Frames;
    Clock::time_point At;
  };
  FILE* pipe_ = nullptr;
  pid_t pid_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<int16_t> left_;
  std::vector<Read> reads_;
};

QByteArray ToneWave() {
  std::vector<int16_t> tone(kRate / 10);
  for (size_t i = 0; i < tone.size(); ++i) {
    tone[i] =
        static_cast<int16_t>(16000 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / kRate));
  }
  QByteArray data;
  for (int16_t s : tone) {
    for (int c = 0; c < 2; ++c) data.append(reinterpret_cast<const char*>(&s), 2);
  }
  const auto le = [](uint32_t v, int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
  };
  const QByteArray body = QByteArray("WAVE") + "fmt " + le(16, 4) + le(1, 2) + le(2, 2) +
                          le(kRate, 4) + le(kRate * 4, 4) + le(4, 2) + le(16, 2) + "data" +
                          le(static_cast<uint32_t>(data.size()), 4) + data;
  return QByteArray("RIFF") + le(static_cast<uint32_t>(body.size()), 4) + body;
}

void Latency() {
  TimedRecorder monitor;
  Sleep(1.0);
  zelkor::audio::MixerShotPlayer player([](const char*) { return ToneWave(); });
  player.Play(zelkor::SoundKind::Hit);  // opens the output and decodes the sound
  Sleep(1.0);
  std::vector<double> ms;
  for (int i = 0; i < 30; ++i) {
    const Clock::time_point asked = Clock::now();
    player.Play(zelkor::SoundKind::Hit);
    Sleep(0.3);
    if (const auto heard = monitor.FirstAbove(2000, asked)) {
      ms.push_back(std::chrono::duration<double, std::milli>(*heard - asked).count());
    }
  }
  if (ms.empty()) {
    std::printf("latency: no shot was heard\n");
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "latency, a shot to the monitor: median %.1f ms, worst %.1f ms, best %.1f ms (%zu shots)\n",
      ms[ms.size() / 2], ms.back(), ms.front(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!PrivateServer::Installed()) {
    std::printf("needs pulseaudio and parec\n");
    return 1;
  }
  PrivateServer server;
  if (!server.Start()) {
    std::printf("the sound server did not start\n");
    return 1;
  }
  setenv("PULSE_SERVER", server.Address().toLocal8Bit().constData(), 1);
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);

  Latency();
  zelkor::audio::CloseAudioOutput();

  const std::vector<int16_t> clean = CleanMusic();
  Print("the piece's own rests, rendered to disk:", GapsIn(clean));
  Print("the game's music, the machine quiet:", GapsIn(GameMusic(server)));
  // As nproc counts them: the cores this process may run on.
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  // Started in the background by a shell that says its process id; it ends by itself as well.
  const std::string stress =
      "stress-ng --cpu " + std::to_string(cores) + " --timeout 45s >/dev/null 2>&1 & echo $!";
  FILE* started = popen(stress.c_str(), "r");
  char line[32] = {};
  const pid_t stress_pid =
      started != nullptr && fgets(line, sizeof line, started) != nullptr ? std::atoi(line) : 0;
  if (started != nullptr) pclose(started);
  if (stress_pid <= 0) std::printf("stress-ng did not start\n");
  Sleep(1.0);
  const std::vector<int16_t> loaded = GameMusic(server);
  zelkor::audio::CloseAudioOutput();
  char label[64];
  std::snprintf(label, sizeof label, "the game's music, stress-ng --cpu %d:", cores);
  Print(label, GapsIn(loaded));
  // paplay of the same music, under the same load.
  const std::string raw = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/zelkor-server-bench-" + std::to_string(getpid()) + "-paplay.raw";
  std::ofstream(raw, std::ios::binary)
      .write(reinterpret_cast<const char*>(clean.data()),
             static_cast<std::streamsize>(clean.size() * sizeof(int16_t)));
  server.Record();
  std::system(("paplay --raw --format=s16le --rate=44100 --channels=2 '" + raw + "'").c_str());
  server.StopRecording();
  std::snprintf(label, sizeof label, "paplay of the same, stress-ng --cpu %d:", cores);
  Print(label, GapsIn(server.RecordedFrames()));
  std::remove(raw.c_str());
  if (stress_pid > 0) kill(stress_pid, SIGTERM);
  return 0;
}
