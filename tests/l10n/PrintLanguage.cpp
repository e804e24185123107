// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the language the game chooses for the locale it starts in, and one text in it, for the
// test that starts it in chosen locales (the user's locale is read once, when a process starts).
#include <QCoreApplication>
#include <cstdio>

#include "ui/Translations.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString language = zelkor::ui::InstallTranslations();
  std::printf(
      "LANGUAGE=%s\nTEXT=%s\n", language.toUtf8().constData(),
      QCoreApplication::translate("zelkor::ui::MainCommands", "&New game").toUtf8().constData());
  // Out before the exit handlers, which a leak check can end early.
  std::fflush(stdout);
  return 0;
}
