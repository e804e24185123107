// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ImageForm.h"
#include "platform/OutlinedLabel.h"
#include "tests/platform/MouseDriver.h"

namespace zelkor {
namespace {

const QColor kSky(30, 60, 150);
const QColor kFill(255, 255, 0);
const QColor kOutline(255, 0, 0);

struct Window {
  Window() {
    top.resize(300, 200);
    form = new TfcImageForm(&top);
    form->setGeometry(0, 0, 300, 200);
    QImage sky(300, 200, QImage::Format_RGB32);
    sky.fill(kSky);
    form->SetPicture(sky);
    label = new TfcLabel(form);  // so that a press it let through would reach the sea
    label->setGeometry(20, 20, 200, 100);
    label->SetFont(BrushFont(35));
    label->SetFontColor(kFill);
    label->SetOutlineColor(kOutline);
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
  }

  QImage Shown() { return top.grab(label->geometry()).toImage(); }

  QWidget top;
  TfcImageForm* form;
  TfcLabel* label;
};

// Columns, left to right, and rows, top to bottom, in which anything other than the sky shows.
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
  int fill = 0, outline = 0;
};

Ink InkOf(const QImage& image, int fromRow = 0, int toRow = -1) {
  if (toRow < 0) toRow = image.height() - 1;
  Ink ink;
  for (int y = fromRow; y <= toRow; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == kSky) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
      if (c == kFill) ++ink.fill;
      if (c == kOutline) ++ink.outline;
    }
  }
  return ink;
}

TEST(OutlinedLabel, DrawsOutlinedLettersOnATransparentBackground) {
  Window w;
  w.label->SetCaption(QStringLiteral("Shots"));
  const Ink ink = InkOf(w.Shown());
  ASSERT_GE(ink.left, 0) << "nothing drawn";
  EXPECT_GT(ink.fill, 50);
  EXPECT_GT(ink.outline, 50) << "every letter has a solid outline";
  EXPECT_LT(ink.top, 15) << "text starts at the top of the control";
  // The sky shows through everywhere else: the corners are untouched.
  EXPECT_EQ(w.Shown().pixelColor(199, 99), kSky);
}

TEST(OutlinedLabel, AlignsEachLineAndBreaksAtCrLf) {
  Window w;
  w.label->SetCaption(QStringLiteral("0\r\n100%"));
  const int lineHeight = QFontMetrics(w.label->font()).lineSpacing();
  for (Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
    w.label->SetAlignment(alignment);
    const QImage shown = w.Shown();
    const Ink first = InkOf(shown, 0, lineHeight - 1);
    const Ink second = InkOf(shown, lineHeight, shown.height() - 1);
    ASSERT_GE(first.left, 0);
    ASSERT_GE(second.left, 0) << "the second line is below the first";
    EXPECT_LT(second.right - second.left, 200);
    EXPECT_GT(second.right - second.left, first.right - first.left);
    if (alignment == Qt::AlignLeft) {
      EXPECT_LT(first.left, 8);
      EXPECT_LT(std::abs(first.left - second.left), 6);
    } else if (alignment == Qt::AlignRight) {
      EXPECT_GT(first.right, 190);
      EXPECT_LT(std::abs(first.right - second.right), 6);
    } else {
      EXPECT_LT(std::abs((first.left + first.right) - (second.left + second.right)), 12);
      EXPECT_LT(std::abs((first.left + first.right) - 199), 12);
    }
  }
}

// Every text a game can leave in the statistics' value label, in its 69 x 85 place, shows
// whole: no letter, nor its outline, reaches the label's edge, where it would be cut off.
TEST(OutlinedLabel, StatisticsValuesShowWholeInTheirPlace) {
  Window w;
  w.label->setGeometry(20, 20, 69, 85);
  const char* const captions[] = {"0\r\n0%",     "7\r\n100%",   "59\r\n45%",
                                  "999\r\n100%", "1234\r\n67%", "9999\r\n100%"};
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    w.label->SetCaption(QString::fromLatin1(caption));
    const QImage shown = w.Shown();
    const Ink ink = InkOf(shown);
    ASSERT_GE(ink.left, 0) << "nothing drawn";
    EXPECT_GT(ink.fill, 200);
    EXPECT_GT(ink.outline, 100);
    // A letter cut off at the edge leaves its ink in the edge's pixels.
    EXPECT_GE(ink.left, 1);
    EXPECT_LE(ink.right, shown.width() - 2);
    EXPECT_GE(ink.top, 1);
    EXPECT_LE(ink.bottom, shown.height() - 2);
  }
}

TEST(OutlinedLabel, KeepsPressesFromTheSeaBelow) {
  Window w;
  w.label->SetCaption(QStringLiteral("SCORE"));
  test::MouseDriver mouse(&w.top);
  QSignalSpy seaPresses(w.form, &TfcImageForm::MouseDown);
  mouse.Press(w.label, {190, 90});  // where the sky shows through the label
  mouse.Release(w.label, {190, 90});
  EXPECT_EQ(seaPresses.count(), 0);
}

// A caption drawn ahead on a helper thread shows exactly as one drawn at its paint; a look that
// changed after it was asked for is the one shown, never the picture drawn for the old one.
TEST(OutlinedLabel, ShowsACaptionDrawnAheadOnlyForTheLookItWasDrawnFor) {
  struct Case {
    const char* name;
    std::function<void(TfcLabel&)> afterAhead;
  };
  const Case cases[] = {
      {"unchanged", [](TfcLabel&) {}},
      {"caption", [](TfcLabel& l) { l.SetCaption(QStringLiteral("TIME")); }},
      {"colour", [](TfcLabel& l) { l.SetFontColor(Qt::green); }},
      {"outline", [](TfcLabel& l) { l.SetOutlineColor(Qt::blue); }},
      {"alignment", [](TfcLabel& l) { l.SetAlignment(Qt::AlignRight); }},
      {"font", [](TfcLabel& l) { l.SetFont(BrushFont(20)); }},
      {"size", [](TfcLabel& l) { l.resize(120, 60); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window ahead;
    ahead.label->SetCaption(QStringLiteral("SCORE"));
    TfcLabel::PaintAhead({ahead.label});
    c.afterAhead(*ahead.label);
    Window plain;
    plain.label->SetCaption(QStringLiteral("SCORE"));
    c.afterAhead(*plain.label);
    const QImage want = plain.Shown();
    ASSERT_GE(InkOf(want).left, 0) << "nothing drawn";
    EXPECT_EQ(ahead.Shown(), want);
  }
  // Labels drawn ahead together each show their own caption.
  Window both;
  auto* second = new TfcLabel(both.form);
  second->setGeometry(both.label->geometry());
  second->SetFont(both.label->font());
  second->SetFontColor(kFill);
  second->SetOutlineColor(kOutline);
  second->hide();
  both.label->SetCaption(QStringLiteral("SCORE"));
  second->SetCaption(QStringLiteral("TIME"));
  TfcLabel::PaintAhead({both.label, second});
  Window plain;
  plain.label->SetCaption(QStringLiteral("SCORE"));
  EXPECT_EQ(both.Shown(), plain.Shown());
  both.label->hide();
  second->show();
  plain.label->SetCaption(QStringLiteral("TIME"));
  EXPECT_EQ(both.Shown(), plain.Shown());
}

// A one-line caption that fits its label, drawn the way the label draws it, through the
// toolkit's own text outlines.
QImage ToolkitDrawn(const QFont& font, const QString& caption, QSize size) {
  const QFontMetricsF metrics(font);
  const qreal outline = std::max(2.0, QFontInfo(font).pixelSize() / 8.0);
  // Left-aligned by its ink, with the outline and one more pixel kept inside the label.
  QPainterPath text;
  text.addText(0, 0, font, caption);
  const qreal pad = outline / 2 + 1;
  const QPainterPath path = text.translated(pad - text.boundingRect().left(), metrics.ascent());
  QImage image(size, QImage::Format_RGB32);
  image.fill(kSky);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(path, QPen(kOutline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, kFill);
  return image;
}

// The label reaches its faces without the toolkit's font database; what it draws must not differ
// from what the toolkit draws with the same face.
TEST(OutlinedLabel, DrawsItsFaceAsTheToolkitDrawsIt) {
  struct Case {
    const char* name;
    QFont font;
    const char* caption;
  };
  const Case cases[] = {
      {"brush face, counters", BrushFont(16), "SCORE"},
      {"brush face, statistics", BrushFont(35), "Accuracy:"},
      {"bold sans-serif", SansSerifFont(19, true), "Freeware 1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    w.label->SetFont(c.font);
    w.label->SetCaption(QString::fromLatin1(c.caption));
    w.label->repaint();
    const QImage shown = w.Shown().convertToFormat(QImage::Format_RGB32);
    // The toolkit draws the same face when given the one family the label narrowed its list to.
    const QImage want =
        ToolkitDrawn(InstalledFace(c.font), QString::fromLatin1(c.caption), shown.size());
    int differing = 0;
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        const QColor a = shown.pixelColor(x, y);
        const QColor b = want.pixelColor(x, y);
        if (b != kSky) ++inked;
        if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                std::abs(a.blue() - b.blue()) >
            96) {
          ++differing;
        }
      }
    }
    ASSERT_GT(inked, 100);
    EXPECT_LT(differing, inked / 50) << differing << " of " << inked << " inked pixels differ";
  }
}

TEST(OutlinedLabel, BrushFontPrefersBrushTypeThenTheInstalledScript) {
  const QFont font = BrushFont(16);
  EXPECT_EQ(font.pixelSize(), 16);
  const QString family = QFontInfo(InstalledFace(font)).family();
  const QStringList installed = QFontDatabase::families();
  if (installed.contains(QStringLiteral("BrushType"))) {
    EXPECT_EQ(family, QStringLiteral("BrushType"));
  } else if (installed.contains(QStringLiteral("Kaushan Script"))) {
    EXPECT_EQ(family, QStringLiteral("Kaushan Script"));
  }
  const QFont sans = SansSerifFont(10, true);
  EXPECT_EQ(sans.pixelSize(), 10);
  EXPECT_TRUE(sans.bold());
}

// The faces chosen on systems that have some of the families and lack others: each case is a
// font configuration of its own naming system font folders, read by a process of its own.
TEST(OutlinedLabel, ChoosesTheFirstInstalledFamilyOfEachFace) {
  struct Case {
    const char* name;
    QStringList folders;  // under /usr/share/fonts
    bool comfortaaAsBrushType;
    const char* brush;  // nullptr: none of the brush face's families
    const char* sans;
  };
  const Case cases[] = {
      {"BrushType installed",
       {"truetype/comfortaa", "opentype/kaushanscript", "truetype/liberation", "truetype/dejavu"},
       true,
       "BrushType",
       "Liberation Sans"},
      {"the set-up's script face",
       {"opentype/kaushanscript", "truetype/liberation", "truetype/dejavu"},
       false,
       "Kaushan Script",
       "Liberation Sans"},
      {"no script face",
       {"truetype/liberation", "truetype/dejavu"},
       false,
       "Liberation Sans",
       "Liberation Sans"},
      {"DejaVu alone", {"truetype/dejavu"}, false, "DejaVu Sans", "DejaVu Sans"},
      {"none of them", {"truetype/comfortaa"}, false, nullptr, nullptr},
  };
  const QStringList preferred{"BrushType", "Kaushan Script", "Liberation Sans", "DejaVu Sans"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString conf = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n");
    for (const QString& folder : c.folders) {
      ASSERT_TRUE(QFileInfo::exists("/usr/share/fonts/" + folder)) << folder.toStdString();
      conf += "  <dir>/usr/share/fonts/" + folder + "</dir>\n";
    }
    conf += "  <cachedir>" + dir.filePath("cache") + "</cachedir>\n";
    if (c.comfortaaAsBrushType) {
      // A face the system calls "BrushType": Comfortaa's, renamed as the fonts are scanned.
      conf += QStringLiteral(
          "  <match target=\"scan\"><test name=\"family\"><string>Comfortaa</string></test>"
          "<edit name=\"family\" mode=\"assign\" binding=\"same\"><string>BrushType</string>"
          "</edit></match>\n");
    }
    conf += "</fontconfig>\n";
    QFile file(dir.filePath("fonts.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(conf.toUtf8());
    file.close();

    QProcess faces;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", file.fileName());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    faces.setProcessEnvironment(env);
    faces.start(QStringLiteral(ZELKOR_LABEL_FACES), {});
    ASSERT_TRUE(faces.waitForFinished(60000));
    ASSERT_EQ(faces.exitCode(), 0) << faces.readAllStandardError().toStdString();
    QString brush, sans;
    for (const QString& line : QString::fromUtf8(faces.readAllStandardOutput()).split(u'\n')) {
      if (line.startsWith("brush ")) brush = line.mid(6);
      if (line.startsWith("sans ")) sans = line.mid(5);
    }
    if (c.brush != nullptr) {
      EXPECT_EQ(brush.toStdString(), c.brush);
      EXPECT_EQ(sans.toStdString(), c.sans);
    } else {
      // Narrowed to no family of its list: the toolkit's default chooses by the style hint.
      for (const QString& family : brush.split(u',') + sans.split(u',')) {
        EXPECT_FALSE(preferred.contains(family)) << family.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace zelkor
