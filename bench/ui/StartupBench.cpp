// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up, memory and CPU of the real game on a private X server, side by side with two floors:
// a bare Qt 6 program that opens one frameless 640 x 480 window showing one picture, and the same
// with one line of text on the picture in the toolkit's default font ("floor with text"), which
// pays for the toolkit's font database as any window with text does.
//
//   FirstPaint/floors_then_game  wall time from spawning a process to its first painted frame,
//                         the floor, the floor with text and the game by turns; each process's
//                         peak resident memory (counters peak_rss_MB, floor_peak_rss_MB,
//                         floor_text_peak_rss_MB)
//   RunningMemory/<prog>  peak and private resident memory a few seconds into the run, the game
//                         with its music playing
//   GameCpu/<music>       share of one core the game's threads use while a game runs, with
//                         and without its music, over three games (counter cpu_pct: median)
//
// The game runs as it is installed: in a working directory that holds its music file, so that
// opening the music is part of what is timed. Audio goes to SDL's dummy driver.
//
// Goals: start-up at most 1.2 x the floor's, peak memory at most the floor's + 20 MB, and at
// most 1 % of one core during a game. The summary after the table sets the figures against
// them, against each floor; nothing here fails on a missed goal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/ProcStatus.h"
#include "tests/xsession/XSession.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using zelkor::e2e::XSession;

// The private X server, made by main and ended by it before the program returns.
XSession* session = nullptr;
XSession& Session() { return *session; }

// False, and the benchmark marked as skipped, when the X server did not start.
bool SessionUp(benchmark::State& state) {
  if (Session().Ok()) return true;
  state.SkipWithError("Xvfb did not start");
  return false;
}

// A fresh working directory; the game's holds its music unless asked otherwise, the floors' are
// empty.
std::unique_ptr<QTemporaryDir> WorkDir(const std::string& program, bool music = true) {
  auto dir = std::make_unique<QTemporaryDir>();
  if (program == ZELKOR_PROGRAM && music) {
    QFile::copy(QStringLiteral(ZELKOR_MUSIC_FILE), dir->filePath(QStringLiteral("midi.mid")));
  }
  return dir;
}

struct Child {
  pid_t Pid = -1;
  int Out = -1;  // read end of the child's standard output
};

// Starts a program on the benchmark's display, in a fresh working directory.
Child Spawn(const std::string& program, const std::string& workDir, bool probe) {
  auto replaced = [](const std::string& entry) {
    for (const char* name : {"DISPLAY=", "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY=",
                             "ZELKOR_FIRST_PAINT_PROBE=", "SDL_AUDIODRIVER="}) {
      if (entry.rfind(name, 0) == 0) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!replaced(*e)) {
      env.emplace_back(*e);
    }
  }
  env.push_back("DISPLAY=" + Session().Display().toStdString());
  env.push_back("SDL_AUDIODRIVER=dummy");
  if (probe) {
    env.push_back("ZELKOR_FIRST_PAINT_PROBE=1");
  }
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (auto& e : env) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  Child child;
  if (posix_spawn(&child.Pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
    child.Pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  child.Out = pipeFds[0];
  return child;
}

// Waits for the child to end and answers its peak resident memory in MB.
double Reap(Child& child) {
  int status = 0;
  rusage usage{};
  wait4(child.Pid, &status, 0, &usage);
  close(child.Out);
  child = {};
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Sample {
  double Seconds = 0;
  double PeakMB = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0
                   : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}
std::map<std::string, std::vector<Sample>> samples;

// The programs measured, by the names the summary gives them: the floors first.
const std::vector<std::pair<std::string, std::string>> kPrograms = {
    {"floor", ZELKOR_FLOOR_PROGRAM},
    {"floor_text", ZELKOR_FLOOR_TEXT_PROGRAM},
    {"zelkor", ZELKOR_PROGRAM},
};
const std::vector<std::pair<std::string, std::string>> kFloors(kPrograms.begin(),
                                                               kPrograms.end() - 1);

// One start of a program to its first painted frame; nothing when it did not paint.
std::optional<Sample> StartToFirstPaint(const std::string& program, const std::string& workDir) {
  const auto start = Clock::now();
  Child child = Spawn(program, workDir, true);
  if (child.Pid < 0) return std::nullopt;
  std::string out;
  char buffer[256];
  ssize_t n;
  while (out.find("painted\n") == std::string::npos &&
         (n = read(child.Out, buffer, sizeof buffer)) > 0) {
    out.append(buffer, static_cast<size_t>(n));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double peak = Reap(child);
  // The X server frees what the program left behind before the next start: a start right after
  // the game's end was measured a few milliseconds slower than one after the floor's.
  QThread::msleep(150);
  if (out.find("painted\n") == std::string::npos) return std::nullopt;
  return Sample{seconds, peak};
}

// The floors and the game by turns, so that a load that comes and goes on a shared machine
// falls on all alike; each iteration's time is the game's.
void FirstPaint(benchmark::State& state) {
  if (!SessionUp(state)) return;
  std::vector<std::unique_ptr<QTemporaryDir>> dirs;
  dirs.reserve(kPrograms.size());
  for (const auto& [name, program] : kPrograms) dirs.push_back(WorkDir(program));
  for (auto _ : state) {
    std::vector<Sample> round;
    round.reserve(kPrograms.size());
    for (size_t i = 0; i < kPrograms.size(); ++i) {
      const std::optional<Sample> sample =
          StartToFirstPaint(kPrograms[i].second, dirs[i]->path().toStdString());
      if (!sample) {
        state.SkipWithError("a program did not start, or ended without painting");
        return;
      }
      round.push_back(*sample);
    }
    state.SetIterationTime(round.back().Seconds);
    for (size_t i = 0; i < kPrograms.size(); ++i) samples[kPrograms[i].first].push_back(round[i]);
  }
  auto medianOf = [](const std::string& name, double Sample::*field) {
    std::vector<double> v;
    for (const Sample& s : samples[name]) v.push_back(s.*field);
    return Median(v);
  };
  for (const auto& [name, program] : kFloors) {
    state.counters[name + "_ms"] = medianOf(name, &Sample::Seconds) * 1e3;
    state.counters[name + "_peak_rss_MB"] = medianOf(name, &Sample::PeakMB);
  }
  state.counters["peak_rss_MB"] = medianOf("zelkor", &Sample::PeakMB);
}

// Time each thread of a process has spent on a processor, in nanoseconds, by thread id: the
// scheduler's own account, far finer than the clock ticks of /proc/PID/stat. A thread that ends
// between two readings takes its time with it; none of the game's threads end while it plays.
std::map<std::string, long long> CpuNsByThread(pid_t pid) {
  std::map<std::string, long long> threads;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    std::ifstream schedstat(tasks.filePath(tid + QStringLiteral("/schedstat")).toStdString());
    long long ns = 0;
    if (schedstat >> ns) threads[tid.toStdString()] = ns;
  }
  return threads;
}

// The processor time the process's threads spent between two readings, in seconds.
double CpuSecondsBetween(const std::map<std::string, long long>& before,
                         const std::map<std::string, long long>& after) {
  long long ns = 0;
  for (const auto& [tid, total] : after) {
    const auto earlier = before.find(tid);
    ns += total - (earlier == before.end() ? 0 : earlier->second);
  }
  return static_cast<double>(ns) / 1e9;
}

// Peak and private resident memory of a running process, in MB: VmHWM, and the pages no other
// process shares (Private_Clean + Private_Dirty of smaps_rollup).
struct Memory {
  double PeakMB = -1;
  double PrivateMB = -1;
};

Memory MemoryOf(pid_t pid) {
  Memory memory;
  memory.PeakMB = zelkor::bench::StatusMB(std::to_string(pid), "VmHWM:");
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  double kb = 0;
  std::string line;
  double privateKb = 0;
  bool any = false;
  while (std::getline(rollup, line)) {
    std::istringstream fields(line);
    fields >> key;
    if ((key == "Private_Clean:" || key == "Private_Dirty:") && fields >> kb) {
      privateKb += kb;
      any = true;
    }
  }
  if (any) memory.PrivateMB = privateKb / 1024;
  return memory;
}

std::map<std::string, Memory> running;

// Memory of each program a few seconds into its run: the game with its music playing, the floors
// showing their picture.
void RunningMemory(benchmark::State& state, const std::string& name, const std::string& program) {
  if (!SessionUp(state)) return;
  const auto dir = WorkDir(program);
  for (auto _ : state) {
    Child child = Spawn(program, dir->path().toStdString(), false);
    QThread::sleep(4);
    running[name] = MemoryOf(child.Pid);
    kill(child.Pid, SIGTERM);
    Reap(child);
    state.SetIterationTime(4);
    state.counters["peak_MB"] = running[name].PeakMB;
    state.counters["private_MB"] = running[name].PrivateMB;
  }
}

// Each case's games, in the order they ran.
std::map<std::string, std::vector<double>> gameCpu;

// Games started one after another, each measured for a while after Play, the pointer resting
// on the sea as a player's would between shots. Single games differ by a few tenths of a
// percent, so the summary gives the median and the spread.
constexpr int kCpuGames = 3;
constexpr int kCpuSeconds = 15;

void GameCpu(benchmark::State& state, bool music) {
  if (!SessionUp(state)) return;
  const auto dir = WorkDir(ZELKOR_PROGRAM, music);
  const std::string name = music ? "with music" : "without music";
  for (auto _ : state) {
    double measured = 0;
    for (int game = 0; game < kCpuGames; ++game) {
      Child child = Spawn(ZELKOR_PROGRAM, dir->path().toStdString(), false);
      const unsigned long window = Session().FindWindow(QStringLiteral("=== ZELKOR ==="));
      const auto geometry = window ? Session().Geometry(window) : std::nullopt;
      if (!geometry) {
        kill(child.Pid, SIGKILL);
        Reap(child);
        state.SkipWithError("the game's window did not show");
        return;
      }
      Session().Click(geometry->topLeft() + QPoint(53, 401));  // Play
      QThread::msleep(1000);
      Session().MoveTo(geometry->topLeft() + QPoint(320, 300));
      const auto before = CpuNsByThread(child.Pid);
      const auto start = Clock::now();
      QThread::sleep(kCpuSeconds);
      const auto after = CpuNsByThread(child.Pid);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      kill(child.Pid, SIGTERM);
      Reap(child);
      gameCpu[name].push_back(100.0 * CpuSecondsBetween(before, after) / seconds);
      measured += seconds;
    }
    state.SetIterationTime(measured);
    state.counters["cpu_pct"] = Median(gameCpu[name]);
  }
}

void Summary() {
  auto median = [](const std::string& name, double Sample::*field) {
    std::vector<double> v;
    for (const Sample& s : samples[name]) {
      v.push_back(s.*field);
    }
    return Median(v);
  };
  for (const auto& [name, program] : kPrograms) {
    if (samples[name].empty()) return;
  }
  const std::vector<Sample>& games = samples["zelkor"];
  const double gameStart = median("zelkor", &Sample::Seconds);
  const double gamePeak = median("zelkor", &Sample::PeakMB);
  std::printf("\nmedians over %zu runs each\n", games.size());
  for (const auto& [name, program] : kFloors) {
    const double floorStart = median(name, &Sample::Seconds);
    // Each game start against this floor's start in the same round: the median of these ratios.
    std::vector<double> ratios;
    for (size_t i = 0; i < games.size() && i < samples[name].size(); ++i) {
      ratios.push_back(games[i].Seconds / samples[name][i].Seconds);
    }
    std::printf(
        "  start-up to first frame: %s %.1f ms, game %.1f ms, ratio %.2f (goal <= 1.20); "
        "ratio of each pair: median %.2f, %.2f to %.2f\n",
        name.c_str(), floorStart * 1e3, gameStart * 1e3, gameStart / floorStart, Median(ratios),
        *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()));
  }
  for (const auto& [name, program] : kFloors) {
    const double floorPeak = median(name, &Sample::PeakMB);
    std::printf(
        "  peak memory at the first frame: %s %.1f MB, game %.1f MB, difference %+.1f MB "
        "(goal <= +20)\n",
        name.c_str(), floorPeak, gamePeak, gamePeak - floorPeak);
  }
  // The machine may be busy with other work: the spread says how far to trust the medians.
  for (const auto& [name, program] : kPrograms) {
    const auto [fastest, slowest] =
        std::minmax_element(samples[name].begin(), samples[name].end(),
                            [](const Sample& a, const Sample& b) { return a.Seconds < b.Seconds; });
    std::printf("  %s start-up spread: %.1f to %.1f ms\n", name.c_str(), fastest->Seconds * 1e3,
                slowest->Seconds * 1e3);
  }
  if (running.count("zelkor")) {
    const Memory& game = running["zelkor"];
    for (const auto& [name, program] : kFloors) {
      if (!running.count(name)) continue;
      const Memory& floor = running[name];
      std::printf(
          "  running, music playing: peak %s %.1f MB, game %.1f MB (%+.1f, goal <= +20); "
          "private %s %.1f MB, game %.1f MB (%+.1f)\n",
          name.c_str(), floor.PeakMB, game.PeakMB, game.PeakMB - floor.PeakMB, name.c_str(),
          floor.PrivateMB, game.PrivateMB, game.PrivateMB - floor.PrivateMB);
    }
  }
  for (const auto& [name, percents] : gameCpu) {
    const auto [low, high] = std::minmax_element(percents.begin(), percents.end());
    std::printf(
        "  CPU during a game %s: %.2f %% of one core, median of %zu games, %.2f to %.2f "
        "(goal <= 1 %% with music)\n",
        name.c_str(), Median(percents), percents.size(), *low, *high);
  }
}

constexpr int kRuns = 21;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Ended, with its server, before the program returns.
  auto xsession = std::make_unique<XSession>();
  session = xsession.get();
  // One run of each program first, unmeasured, so that neither pays for a cold file cache.
  for (const auto& [name, program] : kPrograms) {
    if (!Session().Ok()) {
      break;
    }
    const auto dir = WorkDir(program);
    Child child = Spawn(program, dir->path().toStdString(), true);
    if (child.Pid >= 0) {
      Reap(child);
    }
  }
  benchmark::RegisterBenchmark("FirstPaint/floors_then_game", FirstPaint)
      ->Iterations(kRuns)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const auto& [name, program] : kPrograms) {
    benchmark::RegisterBenchmark(("RunningMemory/" + name).c_str(), RunningMemory, name, program)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  for (bool music : {true, false}) {
    benchmark::RegisterBenchmark(music ? "GameCpu/music" : "GameCpu/no_music", GameCpu, music)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  session = nullptr;
  xsession.reset();
  return 0;
}
