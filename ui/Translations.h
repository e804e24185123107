// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>

namespace zelkor::ui {

// The language of the game's texts for a locale: the first of the locale's languages that is
// English or one the game is translated into ("ru", "de"), "en" where none is. The C and POSIX
// locales are English whatever else the environment asks for, as they are to gettext.
QString GameLanguage(const QLocale& locale);

// Puts the game's translation for the locale in front of every text the windows make from now
// on, with the toolkit's own where it is installed (the standard buttons of the name prompt and
// the error box); an English locale, or one the game has no translation for, gets none and the
// texts stay as they are written. Replaces what an earlier call installed. Answers the language.
QString InstallTranslations(const QLocale& locale = QLocale::system());

}  // namespace zelkor::ui
