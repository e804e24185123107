// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <vector>

// rcc's initialiser has to be called from the global namespace.
static void InitZelkorTranslations() { Q_INIT_RESOURCE(zelkor_translations); }

namespace zelkor::ui {
namespace {

const QString kEnglish = QStringLiteral("en");

// The build compiles the translations into the program's resources.
QString GameTranslation(const QString& language) {
  static const bool initialised = (InitZelkorTranslations(), true);
  (void)initialised;
  return QStringLiteral(":/i18n/zelkor_%1.qm").arg(language);
}

std::vector<QPointer<QTranslator>>& Installed() {
  static std::vector<QPointer<QTranslator>> installed;
  return installed;
}

// The translator is the application's child, so it goes with it.
bool Install(const QString& file, const QString& directory = QString()) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(file, directory) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  Installed().emplace_back(translator);
  return true;
}

}  // namespace

QString GameLanguage(const QLocale& locale) {
  if (locale.language() == QLocale::C) return kEnglish;
  for (const QString& name : locale.uiLanguages()) {
    QString language = name.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    if (language == kEnglish) return kEnglish;
    if (!language.isEmpty() && QFile::exists(GameTranslation(language))) return language;
  }
  return kEnglish;
}

QString InstallTranslations(const QLocale& locale) {
  for (const QPointer<QTranslator>& translator : Installed()) delete translator.data();
  Installed().clear();
  QString language = GameLanguage(locale);
  if (language == kEnglish || !Install(GameTranslation(language))) return kEnglish;
  // Without the toolkit's translations installed its buttons say OK and Cancel in English.
  Install(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return language;
}

}  // namespace zelkor::ui
