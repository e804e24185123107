// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>

#include <cstdint>
#include <span>

// The system's default language identifier, a Windows LANGID worked out from the locale: a 16-bit
// number whose low 10 bits are the primary language and whose upper 6 bits are the
// sub-language (the country or script). The About card looks its flag up by this number.
namespace zelkor {

using LangId = std::uint16_t;

constexpr LangId MakeLangId(int primary, int sub) {
  return static_cast<LangId>(((sub & 0x3f) << 10) | (primary & 0x3ff));
}
constexpr int PrimaryLangId(LangId id) { return id & 0x3ff; }
constexpr int SubLangId(LangId id) { return id >> 10; }

// What Windows reports for a locale that has no number of its own.
inline constexpr LangId kLocaleCustomUnspecified = 0x1000;

struct LanguageIdRec {
  QLocale::Language Language;
  QLocale::Territory Territory;
  LangId Id;
};

// Every locale that has a Windows number, as Qt names its language and territory.
std::span<const LanguageIdRec> LanguageIdTable();

// The number of a language spoken in a territory; AnyTerritory stands for the language's main
// territory. Locales without a number give kLocaleCustomUnspecified.
LangId LanguageIdOf(QLocale::Language language, QLocale::Territory territory);

// The number of the user's locale, as QLocale::system() reads it from the environment.
LangId SystemDefaultLangId();

}  // namespace zelkor
