// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the system default language identifier as the game reads it, for the test that
// starts it in chosen locales (the user's locale is read once, when a process starts).
#include <QCoreApplication>
#include <cstdio>

#include "platform/LanguageId.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("LANGID=%d\n", zelkor::SystemDefaultLangId());
  return 0;
}
