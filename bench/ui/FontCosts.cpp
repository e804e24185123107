// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// What the fonts cost the libraries themselves, in a bare program with nothing of the game.
//
// First fontconfig alone, for the one thing the game's first frame asks of it: the file of the
// counters' brush face. It reads the system's font configuration and looks the face's families up,
// as the labels do. The floor of the start-up benchmark draws no text and pays none of it. Each
// round reads the configuration afresh (FcFini, then FcInit), as a starting program does, with the
// configuration and cache files already in the file cache.
//
// Then the toolkit's font database, which the first text laid out by the toolkit fills with every
// face the system has: the game's other windows need it, after the first frame. Its time and the
// resident memory it adds.
#include <fontconfig/fontconfig.h>

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ProcStatus.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Listed(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// The first family of the labels' brush face that is installed, and its face's file matched at
// the counters' size.
void ChooseCaptionFace() {
  const char* chosen = nullptr;
  for (const char* family : {"BrushType", "Kaushan Script", "Liberation Sans", "DejaVu Sans"}) {
    if (Listed(family)) {
      chosen = family;
      break;
    }
  }
  if (chosen == nullptr) return;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(chosen));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 16);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
}

double ResidentMB() { return zelkor::bench::StatusMB("self", "VmRSS:"); }

}  // namespace

int main(int argc, char** argv) {
  constexpr int kRounds = 11;
  std::vector<double> reading;
  std::vector<double> choosing;
  int faces = 0;
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    FcInit();
    reading.push_back(MsSince(start));
    const Clock::time_point chosen = Clock::now();
    ChooseCaptionFace();
    choosing.push_back(MsSince(chosen));
    const FcFontSet* system = FcConfigGetFonts(nullptr, FcSetSystem);
    faces = system != nullptr ? system->nfont : 0;
    FcFini();
  }
  std::printf(
      "  fontconfig alone, in a bare program (%d faces): reading the configuration %.1f ms, "
      "choosing the captions' face %.2f ms (medians of %d rounds)\n",
      faces, Median(reading), Median(choosing), kRounds);

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication app(argc, argv);
  const double before = ResidentMB();
  QElapsedTimer filling;
  filling.start();
  const qsizetype families = QFontDatabase::families().size();
  std::printf(
      "  the toolkit's font database alone, in a bare program: %lld families in %.1f ms, "
      "%+.1f MB resident\n",
      static_cast<long long>(families), static_cast<double>(filling.nsecsElapsed()) / 1e6,
      ResidentMB() - before);
  return 0;
}
