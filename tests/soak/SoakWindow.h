// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <malloc.h>
#include <QDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "platform/Picture.h"
#include "ui/About.h"
#include "ui/HighScore.h"
#include "ui/HowToPlay.h"
#include "ui/Main.h"

namespace zelkor::soak {

// Resident memory of this process in kilobytes (VmRSS), or -1 when the kernel does not say.
inline long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = -1;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

// Long runs keep the music out of them: no device opens, so nothing plays and nothing waits.
class NoMidi : public audio::MidiBackend {
 public:
  bool Open(const std::string&) override { return false; }
  bool Play() override { return false; }
  bool Stop() override { return false; }
  bool Close() override { return false; }
};

// The desktop's parts no long run should reach (menus, minimizing, web pages, music), and a
// score file of the run's own in `files`. The caller adds the seams its run answers.
inline ui::MainEnvironment QuietEnvironment(const QTemporaryDir& files) {
  ui::MainEnvironment env;
  env.Popup = [](QMenu&, QPoint) {};
  env.Minimize = [] {};
  env.OpenUrl = [](const QString&) {};
  env.MakeMidi = [](QObject*) { return std::make_unique<NoMidi>(); };
  env.ScoreFileName = files.filePath(QStringLiteral("zelkor.ini")).toStdString();
  env.MusicFileName = files.filePath(QStringLiteral("midi.mid")).toStdString();
  return env;
}

// The main window with its three other windows, shown as the program shows it.
inline std::unique_ptr<TfrmMain> OpenMainWindow(ui::MainEnvironment env) {
  auto window = std::make_unique<TfrmMain>(std::move(env));
  new TfrmAbout(window.get());
  new TfrmHighScores(window.get());
  new TfrmHowToPlay(window.get());
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  return window;
}

// A press and release of the left button at a window point, through the window's platform
// window, so the control on top there takes it as it would the real pointer's.
inline void ClickAt(TfrmMain& window, QPoint point) {
  QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, point);
  QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, point);
}

inline QPoint CellCentre(const TfrmMain& window, int cell) {
  return window.Playfield().Cell(cell)->geometry().center();
}

// Open water below the cells, clear of every button and label.
inline constexpr QPoint kWater{100, 320};

struct Spread {
  double Mean = 0;
  double StdDev = 0;
  double Min = 0;
  double Max = 0;
};

inline Spread SpreadOf(const std::vector<double>& values) {
  Spread s;
  if (values.empty()) return s;
  s.Mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  double squares = 0;
  s.Min = s.Max = values.front();
  for (double v : values) {
    squares += (v - s.Mean) * (v - s.Mean);
    s.Min = std::min(s.Min, v);
    s.Max = std::max(s.Max, v);
  }
  s.StdDev = std::sqrt(squares / static_cast<double>(values.size()));
  return s;
}

}  // namespace zelkor::soak

#if defined(__SANITIZE_ADDRESS__)
#define ZELKOR_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELKOR_SOAK_ASAN 1
#endif
#endif

#ifdef ZELKOR_SOAK_ASAN
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's own name for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zelkor::soak {

#ifdef ZELKOR_SOAK_ASAN
// Whether this build runs under AddressSanitizer, whose resident memory grows by itself: freed
// blocks wait in its quarantine and every new call stack that allocates is recorded.
inline constexpr bool kSanitized = true;
// Heap in use: what has been allocated and not freed, in kilobytes.
inline long HeapKb() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
inline constexpr bool kSanitized = false;
inline long HeapKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }
#endif

}  // namespace zelkor::soak
