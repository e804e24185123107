// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the families the labels' brush face and the windows' sans-serif face narrow to on this
// system's fonts, one line each ("brush <families>", "sans <families>"): the face-choice tests
// run it under font configurations of their own, which a process reads once.
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "platform/OutlinedLabel.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // As the program does: the configuration is read on a thread while the fonts are made.
  zelkor::ReadFontConfigurationAhead();
  const QFont brush = zelkor::BrushFont(16);
  const QFont sans = zelkor::SansSerifFont(10);
  std::printf("brush %s\n", qPrintable(zelkor::InstalledFace(brush).families().join(u',')));
  std::printf("sans %s\n", qPrintable(sans.families().join(u',')));
  return 0;
}
