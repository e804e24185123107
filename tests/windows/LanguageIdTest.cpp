// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/LanguageId.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace zelkor {
namespace {

struct LocaleCase {
  QLocale::Language language;
  QLocale::Territory territory;
  LangId expected;
};

TEST(LanguageId, MapsLocalesToTheirWindowsNumbers) {
  const LocaleCase cases[] = {
      {QLocale::Russian, QLocale::Russia, 1049},
      {QLocale::Russian, QLocale::Moldova, 2073},
      {QLocale::Russian, QLocale::AnyTerritory, 1049},  // the language's main country
      {QLocale::English, QLocale::UnitedStates, 1033},
      {QLocale::English, QLocale::UnitedKingdom, 2057},
      {QLocale::German, QLocale::Germany, 1031},
      {QLocale::German, QLocale::Austria, 3079},
      {QLocale::French, QLocale::Canada, 3084},
      {QLocale::Spanish, QLocale::Spain, 3082},
      {QLocale::Spanish, QLocale::Mexico, 2058},
      {QLocale::Portuguese, QLocale::Brazil, 1046},
      {QLocale::Portuguese, QLocale::Portugal, 2070},
      {QLocale::Chinese, QLocale::China, 2052},
      {QLocale::Chinese, QLocale::Taiwan, 1028},
      {QLocale::Japanese, QLocale::Japan, 1041},
      {QLocale::Ukrainian, QLocale::Ukraine, 1058},
      {QLocale::Serbian, QLocale::Serbia, 0x281a},
      {QLocale::NorwegianBokmal, QLocale::Norway, 1044},
      {QLocale::Arabic, QLocale::Egypt, 3073},
      {QLocale::Hindi, QLocale::India, 1081},
      {QLocale::Zulu, QLocale::SouthAfrica, 1077},
      {QLocale::Yiddish, QLocale::AnyTerritory, 1085},  // a number for the whole language
      {QLocale::C, QLocale::AnyTerritory, 1033},
      // Locales that Windows has no number for.
      {QLocale::Russian, QLocale::Ukraine, kLocaleCustomUnspecified},
      {QLocale::English, QLocale::Germany, kLocaleCustomUnspecified},
      {QLocale::Esperanto, QLocale::AnyTerritory, kLocaleCustomUnspecified},
      {QLocale::Yiddish, QLocale::Sweden, kLocaleCustomUnspecified},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageIdOf(c.language, c.territory), c.expected)
        << QLocale::languageToString(c.language).toStdString() << " / "
        << QLocale::territoryToString(c.territory).toStdString();
  }
}

TEST(LanguageId, SplitsIntoPrimaryAndSubLanguage) {
  EXPECT_EQ(PrimaryLangId(1049), 0x19);
  EXPECT_EQ(SubLangId(1049), 1);
  EXPECT_EQ(PrimaryLangId(2073), 0x19);
  EXPECT_EQ(SubLangId(2073), 2);
  EXPECT_EQ(MakeLangId(0x19, 2), 2073);
  EXPECT_EQ(MakeLangId(0x09, 1), 1033);
}

// A mistyped number shows up as a clash or as a language whose locales disagree about their
// primary language.
TEST(LanguageId, TableIsConsistent) {
  std::set<LangId> ids;
  std::set<std::pair<QLocale::Language, QLocale::Territory>> keys;
  std::map<QLocale::Language, int> primaryOf;
  for (const auto& rec : LanguageIdTable()) {
    const auto name = QLocale::languageToString(rec.Language).toStdString() + " / " +
                      QLocale::territoryToString(rec.Territory).toStdString();
    EXPECT_TRUE(ids.insert(rec.Id).second) << "number used twice: " << name;
    EXPECT_TRUE(keys.insert({rec.Language, rec.Territory}).second) << "listed twice: " << name;
    EXPECT_NE(SubLangId(rec.Id), 0) << name;
    const auto [it, fresh] = primaryOf.emplace(rec.Language, PrimaryLangId(rec.Id));
    // Persian and Dari share a language in Qt but not in Windows.
    if (!fresh && rec.Language != QLocale::Persian) {
      EXPECT_EQ(it->second, PrimaryLangId(rec.Id)) << name;
    }
    // Every entry names a locale Qt knows, so the table can be reached from QLocale::system().
    // A language's number for the World is its main locale's, wherever this Qt places that.
    const QLocale locale(rec.Language, rec.Territory);
    EXPECT_EQ(locale.language(), rec.Language) << name;
    if (rec.Territory == QLocale::World) {
      EXPECT_EQ(LanguageIdOf(rec.Language, locale.territory()), rec.Id) << name;
    } else {
      EXPECT_EQ(locale.territory(), rec.Territory) << name;
    }
  }
  EXPECT_GT(primaryOf.size(), 130u);
}

// The user's locale comes from the environment at start-up, so each case runs a fresh process.
TEST(LanguageId, SystemLanguageFollowsTheUsersLocale) {
  const std::pair<const char*, int> cases[] = {
      {"ru_RU.UTF-8", 1049}, {"ru_MD.UTF-8", 2073}, {"en_US.UTF-8", 1033}, {"de_AT", 3079}};
  for (const auto& [locale, expected] : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(ZELKOR_PRINT_LANGID, {});
    ASSERT_TRUE(child.waitForFinished(30000)) << locale;
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QString("LANGID=%1\n").arg(expected)))
        << locale << ": " << out.toStdString();
  }
}

}  // namespace
}  // namespace zelkor
