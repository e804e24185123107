// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Translations.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QXmlStreamReader>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/Application.h"
#include "platform/OutlinedLabel.h"
#include "platform/Picture.h"
#include "scores/HighScores.h"
#include "scores/ScoreFile.h"
#include "ui/About.h"
#include "ui/GameController.h"
#include "ui/HighScore.h"
#include "ui/HowToPlay.h"
#include "ui/Main.h"
#include "ui/MainCommands.h"
#include "ui/MainPlayfield.h"

// Texts in a failure message as a player would read them.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace zelkor {
namespace {

// What a player reads in one language. The English is the game's own, word for word.
struct Texts {
  const char* Language;
  const char* RulesCaption;
  const char* TableCaption;
  std::array<const char*, 4> Headings;  // player, score, accuracy, date
  const char* Ok;
  const char* PromptCaption;
  const char* PromptText;
  const char* UnknownName;
  const char* Cancel;  // the toolkit's own button
  // The system menu's entries in order, the Our games submenu last.
  std::array<const char*, 8> Menu;
  const char* Pause;
  const char* Resume;
  const char* MinimizeTip;
  const char* AboutTip;
  const char* Version;
  const char* Freeware;
  const char* Notice;
  const char* BadNumber;     // the error box for the score "12x"
  const char* CannotWrite;   // %1 the file's name
  const char* UnknownError;  // the error box for anything else
};

const Texts kEnglish{
    "en",
    "How to play...",
    "Best players",
    {"Player", "Score", "Accuracy", "Date"},
    "OK",
    "You achieved a High Score result!",
    "Please input your name",
    "Unknown",
    "Cancel",
    {"&New game", "&Pause", "&Music", "&High Scores", "&Quit", "How &to play", "&About",
     "&Our games"},
    "Pause",
    "Resume",
    "Minimize",
    "About...",
    "Version 1.00",
    "Freeware",
    "Copyright       2003-2026 Marvolden Group. All rights reserved.",
    "'12x' is not a valid integer value.",
    "Unable to write to %1.",
    "Unknown error.",
};

const Texts kRussian{
    "ru",
    "Как играть...",
    "Лучшие игроки",
    {"Игрок", "Очки", "Меткость", "Дата"},
    "OK",
    "Ваш результат попал в таблицу рекордов!",
    "Пожалуйста, введите своё имя",
    "Неизвестный",
    "Отмена",
    {"&Новая игра", "&Пауза", "&Музыка", "&Рекорды", "&Выход", "&Как играть", "&О программе",
     "На&ши игры"},
    "Пауза",
    "Продолжить",
    "Свернуть",
    "О программе...",
    "Версия 1.00",
    "Бесплатная игра",
    "Copyright       2003-2026 Marvolden Group. Все права защищены.",
    "«12x» не является допустимым целым числом.",
    "Не удаётся записать в %1.",
    "Неизвестная ошибка.",
};

const Texts kGerman{
    "de",
    "Spielanleitung",
    "Beste Spieler",
    {"Spieler", "Punkte", "Treffer", "Datum"},
    "OK",
    "Du hast es in die Bestenliste geschafft!",
    "Bitte gib deinen Namen ein",
    "Unbekannt",
    "Abbrechen",
    {"&Neues Spiel", "&Pause", "&Musik", "Bes&tenliste", "&Beenden", "&Spielanleitung", "&Über",
     "&Unsere Spiele"},
    "Pause",
    "Fortsetzen",
    "Minimieren",
    "Über...",
    "Version 1.00",
    "Freeware",
    "Copyright       2003-2026 Marvolden Group. Alle Rechte vorbehalten.",
    "„12x“ ist keine gültige ganze Zahl.",
    "Schreiben in %1 nicht möglich.",
    "Unbekannter Fehler.",
};

struct Case {
  const char* Locale;
  const Texts* Expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.Locale; }

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return QString::fromLatin1(info.param.Locale)
      .remove(QRegularExpression("[^A-Za-z]"))
      .toStdString();
}

QString Visible(QString caption) { return caption.remove(u'&'); }

// Spaces at a line's end may hang past the box's edge, as they do in the English.
QString Trimmed(QString line) {
  while (line.endsWith(u' ')) line.chop(1);
  return line;
}

// The English rules as they are written, one line each.
QStringList EnglishRules() {
  QStringList lines;
  for (const char* line : kRulesLines) lines << QString::fromLatin1(line);
  return lines;
}

// Each test runs in the language of its locale, and leaves the game English again.
class TranslatedTexts : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_EQ(ui::InstallTranslations(QLocale(QString::fromLatin1(GetParam().Locale))),
              QString::fromLatin1(Expected().Language));
  }
  void TearDown() override { ui::InstallTranslations(QLocale::c()); }

  static const Texts& Expected() { return *GetParam().Expected; }
  static bool English() { return Expected().Language == kEnglish.Language; }
};

// The rules read as they were written: every line of them, in every language, is laid out as
// one line of the box in the face the box has, and no translated line is wider than the
// widest English one, so that a face in which the English fits has room for the translations.
TEST_P(TranslatedTexts, RulesWindow) {
  TfrmHowToPlay window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(Expected().RulesCaption));
  auto* memo = window.findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(memo, nullptr);

  const QStringList english = EnglishRules();
  const QStringList shown = memo->toPlainText().split(u'\n');
  ASSERT_EQ(shown.size(), 32);
  ASSERT_EQ(memo->document()->blockCount(), 32);
  if (English()) {
    EXPECT_EQ(shown, english);
  }

  const QFontMetricsF metrics(memo->font());
  const qreal room = memo->viewport()->width() - 2 * memo->document()->documentMargin();
  qreal widestEnglish = 0;
  for (const QString& line : english) {
    widestEnglish = std::max(widestEnglish, metrics.horizontalAdvance(Trimmed(line)));
  }
  ASSERT_LE(widestEnglish, room);
  for (int i = 0; i < 32; ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + shown[i].toStdString());
    if (!English()) {
      // A line for each line: the empty ones stay empty, paragraphs keep their indent.
      EXPECT_EQ(shown[i].isEmpty(), english[i].isEmpty());
      const auto indent = [](const QString& s) {
        return s.size() - QString(s).remove(QRegularExpression("^ +")).size();
      };
      EXPECT_EQ(indent(shown[i]), indent(english[i]));
      if (!english[i].isEmpty() && english[i] != "Marvolden Group.") {
        EXPECT_NE(shown[i], english[i]);
      }
    }
    const QString line = Trimmed(shown[i]);
    EXPECT_LE(metrics.horizontalAdvance(line), room);
    EXPECT_LE(metrics.horizontalAdvance(line), widestEnglish);
    const QTextBlock block = memo->document()->findBlockByNumber(i);
    memo->document()->documentLayout()->blockBoundingRect(block);
    EXPECT_EQ(block.layout()->lineCount(), 1);
  }
}

TEST_P(TranslatedTexts, BestPlayersWindow) {
  TfrmHighScores window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(Expected().TableCaption));
  const char* names[] = {"lblName", "lblScore", "lblAccuracy", "lblDate"};
  for (int i = 0; i < 4; ++i) {
    auto* heading = window.findChild<QLabel*>(names[i]);
    ASSERT_NE(heading, nullptr) << names[i];
    EXPECT_EQ(heading->text(), QString::fromUtf8(Expected().Headings[i])) << names[i];
    // Whole within its place above the column, in its bold face.
    EXPECT_LE(QFontMetrics(heading->font()).horizontalAdvance(heading->text()),
              heading->contentsRect().width())
        << names[i];
  }
  auto* ok = window.findChild<QPushButton*>("btnOk");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QString::fromUtf8(Expected().Ok));
}

TEST_P(TranslatedTexts, NamePrompt) {
  NamePrompt prompt;
  prompt.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt));
  const QString caption = QString::fromUtf8(Expected().PromptCaption);
  EXPECT_EQ(prompt.windowTitle(), caption);
  // Wide enough for the whole caption in a title bar's face: the bold interface font, a fifth
  // larger, beside the manager's icon and close box.
  QFont title = prompt.font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.2);
  EXPECT_GE(prompt.width(), QFontMetrics(title).horizontalAdvance(caption) + 100);

  auto* label = prompt.findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QString::fromUtf8(Expected().PromptText));
  EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
  auto* edit = prompt.findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QString::fromUtf8(Expected().UnknownName));
  EXPECT_EQ(edit->selectedText(), edit->text());
  auto* buttons = prompt.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(Visible(buttons->button(QDialogButtonBox::Cancel)->text()),
            QString::fromUtf8(Expected().Cancel));
  EXPECT_EQ(Visible(buttons->button(QDialogButtonBox::Ok)->text()), "OK");

  // Cancel gives the same name the field starts with.
  edit->setText("Somebody");
  prompt.reject();
  EXPECT_EQ(prompt.Answer(), Expected().UnknownName);
}

// A recorder for the shot sounds, so that the main window needs no sound card.
class SilentShots : public audio::ShotPlayer {
 public:
  void Play(SoundKind) override {}
};

TEST_P(TranslatedTexts, MenusAndTooltips) {
  ui::MainEnvironment env;
  env.Popup = [](QMenu&, QPoint) {};
  env.Minimize = [] {};
  env.OpenUrl = [](const QString&) {};
  env.ShowModal = [](QDialog&) {};
  env.MakeShotPlayer = [] { return std::make_unique<SilentShots>(); };
  env.MusicAfterFirstFrame = true;
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  env.ScoreFileName = files.filePath("zelkor.ini").toStdString();
  TfrmMain window(env);

  auto* menu = window.findChild<QMenu*>("BoatMenu");
  ASSERT_NE(menu, nullptr);
  QStringList entries;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) entries << action->text();
  }
  QStringList expected;
  for (const char* entry : Expected().Menu) expected << QString::fromUtf8(entry);
  EXPECT_EQ(entries, expected);
  // No two entries share their key.
  QSet<QChar> keys;
  for (const QString& entry : entries) {
    const qsizetype amp = entry.indexOf(u'&');
    if (amp < 0) continue;
    EXPECT_FALSE(keys.contains(entry.at(amp + 1).toLower())) << entry.toStdString();
    keys.insert(entry.at(amp + 1).toLower());
  }

  // The Pause/Resume entry says what it will do, every time the menu opens.
  ui::MainCommands& commands = window.Commands();
  QAction* pause = window.findChild<QAction*>("mnuPauseOrResume");
  ASSERT_NE(pause, nullptr);
  commands.BoatMenuPopup();
  EXPECT_EQ(pause->text(), QString::fromUtf8(Expected().Pause));
  window.Controller().Game().NewClick();
  window.Controller().Game().PauseRequest();
  commands.BoatMenuPopup();
  EXPECT_EQ(pause->text(), QString::fromUtf8(Expected().Resume));

  // Every entry fits the menu as it opens.
  for (QMenu* shown : {menu, window.findChild<QMenu*>("Ourgames1Menu")}) {
    ASSERT_NE(shown, nullptr);
    shown->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    const QFontMetrics metrics(shown->font());
    for (QAction* action : shown->actions()) {
      if (action->isSeparator()) continue;
      QFont font = shown->font();
      font.setBold(action == shown->defaultAction());
      const int text = QFontMetrics(font).horizontalAdvance(Visible(action->text()));
      EXPECT_GT(shown->actionGeometry(action).width(), text + 16) << action->text().toStdString();
    }
    EXPECT_LE(shown->width(), shown->screen()->availableGeometry().width());
    shown->hide();
  }

  EXPECT_EQ(window.Playfield().imgMinimize->toolTip(), QString::fromUtf8(Expected().MinimizeTip));
  EXPECT_EQ(window.Playfield().imgAbout->toolTip(), QString::fromUtf8(Expected().AboutTip));
}

TEST_P(TranslatedTexts, AboutCard) {
  TfrmAbout about;
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  const QRect card = about.rect();
  const std::pair<const char*, const char*> labels[] = {
      {"lblProgName", "Marvolden Zelkor"},
      {"lblVersion", Expected().Version},
      {"lblFree", Expected().Freeware},
  };
  for (const auto& [name, caption] : labels) {
    auto* label = about.findChild<TfcLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->Caption(), QString::fromUtf8(caption)) << name;
    EXPECT_TRUE(card.contains(label->geometry())) << name;
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->Caption()), label->width())
        << name;
  }
  auto* notice = about.findChild<QLabel*>("lblCopyRight");
  ASSERT_NE(notice, nullptr);
  const QString text = notice->text();
  EXPECT_EQ(text, QString::fromUtf8(Expected().Notice));
  // The (c) sign's gap after the first word, and the whole notice on the card.
  const QString firstWord = text.section(u' ', 0, 0);
  EXPECT_TRUE(text.mid(firstWord.size()).startsWith("       "));
  EXPECT_NE(text.at(firstWord.size() + 7), u' ');
  EXPECT_TRUE(card.contains(notice->geometry()));
  EXPECT_LE(QFontMetrics(notice->font()).horizontalAdvance(text), notice->width());
}

TEST_P(TranslatedTexts, ErrorBoxes) {
  std::vector<QString> shown;
  const TApplication::ErrorHandler previous = TApplication::SetErrorHandler(
      [&](const QString&, const QString& text) { shown.push_back(text); });
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  const std::string unwritable = files.filePath("missing/zelkor.ini").toStdString();
  EXPECT_FALSE(TApplication::RunHandler([] { StrToInt("12x"); }));
  EXPECT_FALSE(TApplication::RunHandler([&] {
    ScoreFile file(unwritable);
    file.Update([](IniText&, bool) {});
  }));
  EXPECT_FALSE(TApplication::RunHandler([] { throw 1; }));
  TApplication::SetErrorHandler(previous);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], QString::fromUtf8(Expected().BadNumber));
  EXPECT_EQ(shown[1],
            QString::fromUtf8(Expected().CannotWrite).arg(QString::fromStdString(unwritable)));
  EXPECT_EQ(shown[2], QString::fromUtf8(Expected().UnknownError));
}

INSTANTIATE_TEST_SUITE_P(Locales, TranslatedTexts,
                         testing::Values(Case{"C", &kEnglish}, Case{"en_US", &kEnglish},
                                         Case{"en_GB", &kEnglish}, Case{"ru_RU", &kRussian},
                                         Case{"de_DE", &kGerman}, Case{"de_AT", &kGerman},
                                         Case{"fr_FR", &kEnglish}, Case{"ja_JP", &kEnglish}),
                         CaseName);

// The user's locale comes from the environment when the program starts, so each case runs a
// fresh process with only the chosen variables set.
TEST(Translations, TheLanguageFollowsTheUsersLocale) {
  struct Env {
    std::vector<std::pair<const char*, const char*>> Vars;
    const char* Language;
    const char* NewGame;
  };
  const Env cases[] = {
      {{}, "en", "&New game"},
      {{{"LANG", "C"}}, "en", "&New game"},
      {{{"LANG", "POSIX"}}, "en", "&New game"},
      {{{"LANG", "C.UTF-8"}}, "en", "&New game"},
      {{{"LANG", "en_US.UTF-8"}}, "en", "&New game"},
      {{{"LANG", "ru_RU.UTF-8"}}, "ru", "&Новая игра"},
      {{{"LANG", "de_DE.UTF-8"}}, "de", "&Neues Spiel"},
      {{{"LANG", "de_CH.UTF-8"}}, "de", "&Neues Spiel"},
      {{{"LANG", "fr_FR.UTF-8"}}, "en", "&New game"},
      // The categories in the order the C library reads them.
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "ru", "&Новая игра"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "C"}}, "en", "&New game"},
      // The list of languages in LANGUAGE, as gettext reads it: not in the C locale, and
      // English where it comes first.
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:de"}}, "de", "&Neues Spiel"},
      {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "en_GB:ru"}}, "en", "&New game"},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "ru"}}, "en", "&New game"},
  };
  for (const Env& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"})
      env.remove(name);
    QString described;
    for (const auto& [name, value] : c.Vars) {
      env.insert(name, value);
      described += QString("%1=%2 ").arg(name, value);
    }
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(ZELKOR_PRINT_LANGUAGE, {});
    ASSERT_TRUE(child.waitForFinished(30000)) << described.toStdString();
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(out, QString("LANGUAGE=%1\nTEXT=%2\n").arg(c.Language, QString::fromUtf8(c.NewGame)))
        << described.toStdString();
  }
}

// The placeholders of a text: %1, %2 ...
QStringList Placeholders(const QString& text) {
  QStringList found;
  for (const QRegularExpressionMatch& m : QRegularExpression("%\\d").globalMatch(text))
    found << m.captured();
  found.sort();
  return found;
}

struct Message {
  QString Context, Source, Translation, Type;
};

std::vector<Message> ReadTs(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  std::vector<Message> messages;
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      messages.push_back({context, {}, {}, {}});
    } else if (xml.name() == u"source" && !messages.empty()) {
      messages.back().Source = xml.readElementText();
    } else if (xml.name() == u"translation" && !messages.empty()) {
      messages.back().Type = xml.attributes().value("type").toString();
      messages.back().Translation = xml.readElementText();
    }
  }
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return messages;
}

// lupdate reads the code as update_translations does, into copies of the translation files:
// a text of the code that a file lacks comes back unfinished, one the code no longer has comes
// back vanished, and the copy then differs from the file in the tree.
TEST(Translations, EveryTextOfTheCodeHasAFinishedTranslation) {
  QFile list(ZELKOR_TRANSLATED_SOURCES);
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  const QStringList sources = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GT(sources.size(), 10);
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  for (const QString& ts : QString(ZELKOR_TS_FILES).split(u'|')) {
    SCOPED_TRACE(ts.toStdString());
    const std::vector<Message> shipped = ReadTs(ts);
    ASSERT_GT(shipped.size(), 50u);
    const QString copy = scratch.filePath(QFileInfo(ts).fileName());
    ASSERT_TRUE(QFile::copy(ts, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QStringList args = sources;
    args << "-I" << ZELKOR_SOURCE_DIR << "-locations"
         << "none"
         << "-ts" << copy;
    QProcess lupdate;
    lupdate.start(ZELKOR_LUPDATE, args);
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const std::vector<Message> current = ReadTs(copy);
    EXPECT_EQ(current.size(), shipped.size());
    for (const Message& m : current) {
      SCOPED_TRACE(m.Context.toStdString() + ": " + m.Source.toStdString());
      EXPECT_TRUE(m.Type.isEmpty()) << m.Type.toStdString();
      EXPECT_FALSE(m.Translation.isEmpty());
      EXPECT_EQ(Placeholders(m.Translation), Placeholders(m.Source));
      // A menu entry keeps its key, one to an entry.
      EXPECT_EQ(m.Translation.count(u'&'), m.Source.count(u'&'));
    }
  }
}

}  // namespace
}  // namespace zelkor
