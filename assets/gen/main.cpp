// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every picture and synthesizes every sound of the game into one folder, with the
// resource list that rcc turns into the program's embedded resources.
#include <QGuiApplication>
#include <cstdio>

#include "assets/gen/Music.h"
#include "assets/gen/Playfield.h"
#include "assets/gen/Scenes.h"
#include "assets/gen/Sink.h"
#include "assets/gen/Sounds.h"

int main(int argc, char** argv) {
  // Text in the pictures needs the font database, which needs a GUI application.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zelkor_assetgen OUTPUT_DIR\n");
    return 2;
  }
  zelkor::gen::Sink sink(QString::fromLocal8Bit(argv[1]));
  zelkor::gen::GeneratePlayfield(sink);
  zelkor::gen::GenerateScenes(sink);
  zelkor::gen::GenerateSounds(sink);
  zelkor::gen::GenerateMusic(sink);
  return sink.Finish() ? 0 : 1;
}
