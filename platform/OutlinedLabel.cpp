// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/OutlinedLabel.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <system_error>
#include <vector>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QTransform>

namespace zelkor {

namespace {

// The reading of the font configuration: started ahead on a thread of its own, or done by the
// first look-up that needs it.
std::mutex readingMutex;
std::shared_future<void> reading;

// Whether the system has a face of the family, asked of fontconfig itself: the toolkit's list of
// families is filled by reading every face the system has, which on a desktop with thousands of
// them takes longer than the whole rest of the start-up.
bool Installed(const QString& family) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  bool found = false;
  const QByteArray name = family.toUtf8();
  if (pattern != nullptr && objects != nullptr &&
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()))) {
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return found;
}

// The first of the families that is installed, or an empty name. Each list is looked up once:
// the faces a system has do not change while the game runs.
QString FirstInstalled(const QStringList& families) {
  struct Choice {
    QStringList Families;
    QString Family;
  };
  static std::mutex mutex;
  static std::vector<Choice> choices;
  const std::lock_guard lock(mutex);
  for (const Choice& choice : choices) {
    if (choice.Families == families) return choice.Family;
  }
  ReadFontConfiguration();
  QString found;
  for (const QString& family : families) {
    if (Installed(family)) {
      found = family;
      break;
    }
  }
  choices.push_back({families, found});
  return found;
}

// The font narrowed to the family chosen of its several: none chosen, the application's default
// family, so that the style hint chooses.
QFont Narrowed(const QFont& font, const QString& family) {
  if (font.families().size() < 2) return font;
  QFont narrowed = font;
  narrowed.setFamilies(family.isEmpty() ? QFont().families() : QStringList{family});
  return narrowed;
}

QFont FontOf(const QStringList& families, QFont::StyleHint fallback, int pixelHeight) {
  QFont font;
  font.setStyleHint(fallback);
  font.setFamilies(families);
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace

void ReadFontConfigurationAhead() {
  const std::lock_guard lock(readingMutex);
  if (!reading.valid()) reading = std::async(std::launch::async, [] { FcInit(); }).share();
}

void ReadFontConfiguration() {
  std::shared_future<void> read;
  {
    const std::lock_guard lock(readingMutex);
    if (!reading.valid()) {
      FcInit();
      std::promise<void> done;
      done.set_value();
      reading = done.get_future().share();
    }
    read = reading;
  }
  read.wait();
}

QFont InstalledFace(const QFont& font) {
  return font.families().size() < 2 ? font : Narrowed(font, FirstInstalled(font.families()));
}

QFont BrushFont(int pixelHeight) {
  return FontOf({QStringLiteral("BrushType"), QStringLiteral("Kaushan Script"),
                 QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                QFont::Cursive, pixelHeight);
}

QFont SansSerifFamilies(int pixelHeight, bool bold) {
  QFont font = FontOf({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                      QFont::SansSerif, pixelHeight);
  font.setBold(bold);
  return font;
}

QFont SansSerifFont(int pixelHeight, bool bold) {
  return InstalledFace(SansSerifFamilies(pixelHeight, bold));
}

namespace {

// The file of the face fontconfig matches for the family, when the match is of that family and
// not a face inside a collection; else an empty name.
QString MatchedFile(const QString& family, int pixelSize, bool bold) {
  ReadFontConfiguration();
  QString found;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return found;
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  FcChar8* matchedFamily = nullptr;
  int index = 0;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily))
              .compare(family, Qt::CaseInsensitive) == 0 &&
      (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch || index == 0)) {
    found = QString::fromLocal8Bit(reinterpret_cast<const char*>(file));
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

// What a label learns of its font from fontconfig: the family it is drawn in (of several, the
// first installed; empty when none is) and the file of that family's face (empty when the
// toolkit's way to the face must be taken: no family of its own, italic, no match).
struct FaceChoice {
  QString Family;
  QString File;
};

FaceChoice ChooseFace(const QStringList& families, int pixelSize, bool bold, bool italic) {
  FaceChoice choice;
  choice.Family = families.size() < 2 ? families.value(0) : FirstInstalled(families);
  if (!choice.Family.isEmpty() && pixelSize > 0 && !italic) {
    choice.File = MatchedFile(choice.Family, pixelSize, bold);
  }
  return choice;
}

// Each font's choice is made once, by the first drawing that needs it: on the helper that draws
// the first frame's captions ahead, else at a label's first paint. The labels that are not in the
// first frame make theirs later, so that nothing else asks fontconfig while the first frame waits.
std::shared_future<FaceChoice> FaceOf(const QFont& font) {
  struct Entry {
    QStringList Families;
    int PixelSize;
    bool Bold;
    bool Italic;
    std::shared_future<FaceChoice> Choice;
  };
  static std::mutex mutex;
  static std::vector<Entry> entries;
  const QStringList families = font.families();
  const int pixelSize = font.pixelSize();
  const bool bold = font.bold();
  const bool italic = font.italic();
  const std::lock_guard lock(mutex);
  for (const Entry& e : entries) {
    if (e.Families == families && e.PixelSize == pixelSize && e.Bold == bold &&
        e.Italic == italic) {
      return e.Choice;
    }
  }
  std::shared_future<FaceChoice> choice =
      std::async(std::launch::deferred, ChooseFace, families, pixelSize, bold, italic).share();
  entries.push_back({families, pixelSize, bold, italic, choice});
  return choice;
}

// The font as the label draws it, and its face loaded straight from the file fontconfig matched.
// The toolkit's own way to a face first reads every face the system has into its font database;
// the labels of the first frame do not wait for that. The face is invalid where the toolkit's
// way must be taken.
struct Face {
  QFont Font;
  QRawFont Raw;
};

Face FaceFor(const QFont& font) {
  const FaceChoice choice = FaceOf(font).get();
  Face face{Narrowed(font, choice.Family), {}};
  if (choice.File.isEmpty()) return face;
  // A raw font is used only on the thread that loaded it, so each thread keeps the faces it
  // loaded: the user-interface thread its handful, a helper drawing ahead those of its labels.
  struct Loaded {
    QString File;
    int PixelSize;
    QFont::HintingPreference Hinting;
    QRawFont Raw;
  };
  thread_local std::vector<Loaded> loaded;
  const int pixelSize = font.pixelSize();
  for (const Loaded& l : loaded) {
    if (l.File == choice.File && l.PixelSize == pixelSize &&
        l.Hinting == font.hintingPreference()) {
      face.Raw = l.Raw;
      return face;
    }
  }
  face.Raw.loadFromFile(choice.File, pixelSize, font.hintingPreference());
  loaded.push_back({choice.File, pixelSize, font.hintingPreference(), face.Raw});
  return face;
}

// What the painting needs of a face: its metrics, and each line as outlines from its baseline.
struct Letters {
  qreal Ascent = 0;
  qreal Descent = 0;
  qreal LineSpacing = 0;
  qreal Height = 0;
  qreal PixelSize = 0;
  QList<QPainterPath> Lines;
};

// Through the matched face, when it has a glyph for every character of the caption.
bool LettersOfFace(const QRawFont& face, const QStringList& lines, Letters& out) {
  if (!face.isValid()) return false;
  for (const QString& line : lines) {
    QList<quint32> glyphs = face.glyphIndexesForString(line);
    if (glyphs.size() != line.size() || glyphs.contains(0u)) return false;
    const QList<QPointF> advances =
        face.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
    QPainterPath path;
    qreal x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      path.addPath(face.pathForGlyph(glyphs[i]).translated(x, 0));
      x += advances[i].x();
    }
    out.Lines.append(path);
  }
  out.Ascent = face.ascent();
  out.Descent = face.descent();
  out.Height = out.Ascent + out.Descent;
  out.LineSpacing = out.Height + face.leading();
  out.PixelSize = face.pixelSize();
  return true;
}

// Through the toolkit's own font handling.
Letters LettersOfFont(const QFont& font, const QStringList& lines) {
  const QFontMetricsF metrics(font);
  Letters out;
  for (const QString& line : lines) {
    QPainterPath path;
    path.addText(0, 0, font, line);
    out.Lines.append(path);
  }
  out.Ascent = metrics.ascent();
  out.Descent = metrics.descent();
  out.Height = metrics.height();
  out.LineSpacing = metrics.lineSpacing();
  out.PixelSize = QFontInfo(font).pixelSize();
  return out;
}

// The caption's letters outlined and filled on a transparent picture of the label's size.
QImage DrawCaption(const CaptionLook& look) {
  QImage picture((QSizeF(look.Size) * look.PixelRatio).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return picture;
  picture.setDevicePixelRatio(look.PixelRatio);
  picture.fill(Qt::transparent);
  const qreal width = look.Size.width();
  const qreal height = look.Size.height();
  const QStringList lines = look.Caption.split(QStringLiteral("\r\n"));
  const Face face = FaceFor(look.Font);
  Letters letters;
  if (!LettersOfFace(face.Raw, lines, letters)) letters = LettersOfFont(face.Font, lines);
  // Half of the outline lies outside the letters; keep it inside the control at the edges.
  const qreal outline = std::max(2.0, letters.PixelSize / 8.0);
  const qreal margin = outline / 2;
  // The pad keeps the outline and its soft edge inside the control.
  const qreal pad = margin + 1;
  // The rectangles were laid out for a narrow brush face. A wider stand-in face is squeezed
  // sideways and its lines brought closer, so that the whole caption still shows.
  qreal pitch = letters.LineSpacing;
  if (lines.size() > 1) {
    const qreal room = (height - letters.Ascent - letters.Descent - pad) / (lines.size() - 1);
    pitch = std::clamp(room, letters.Height / 2, pitch);
  }
  // Fitted by the letters' ink rather than their advance: a slanted face's strokes reach
  // past its advance, and a cut stroke would show a hard edge without its outline.
  const qreal room = std::max(1.0, width - 2 * pad);
  QPainterPath path;
  qreal baseline = letters.Ascent;
  for (const QPainterPath& text : letters.Lines) {
    const QRectF ink = text.boundingRect();
    const qreal squeeze = ink.width() > room ? room / ink.width() : 1.0;
    qreal x = pad - ink.left() * squeeze;
    if (look.Alignment & Qt::AlignRight) {
      x = width - pad - ink.right() * squeeze;
    } else if (look.Alignment & Qt::AlignHCenter) {
      x = (width - (ink.left() + ink.right()) * squeeze) / 2;
    }
    path.addPath(QTransform(squeeze, 0, 0, 1, x, baseline).map(text));
    baseline += pitch;
  }
  // Stroked first and filled over, so the outline shows only outside the letters.
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(path,
                     QPen(look.OutlineColour, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, look.FontColour);
  return picture;
}

}  // namespace

TfcLabel::TfcLabel(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

// A picture still being drawn ahead is waited for: its thread reads nothing of the label.
TfcLabel::~TfcLabel() = default;

void TfcLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TfcLabel::SetFont(const QFont& font) {
  setFont(font);
  update();
}

void TfcLabel::SetFontColor(const QColor& colour) {
  fontColour_ = colour;
  update();
}

void TfcLabel::SetOutlineColor(const QColor& colour) {
  outlineColour_ = colour;
  update();
}

void TfcLabel::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

CaptionLook TfcLabel::Look() const {
  return {caption_, font(), fontColour_, outlineColour_, alignment_, size(), devicePixelRatioF()};
}

void TfcLabel::PaintAhead(const QList<TfcLabel*>& labels) {
  QList<CaptionLook> looks;
  for (const TfcLabel* label : labels) looks.append(label->Look());
  std::shared_future<QList<QImage>> pictures;
  try {
    pictures = std::async(std::launch::async, [looks] {
                 QList<QImage> drawn;
                 for (const CaptionLook& look : looks) drawn.append(DrawCaption(look));
                 return drawn;
               }).share();
  } catch (const std::system_error&) {
    return;  // No thread to spare: the first paints draw them.
  }
  for (qsizetype i = 0; i < labels.size(); ++i) {
    labels[i]->ahead_ = pictures;
    labels[i]->aheadIndex_ = i;
    labels[i]->aheadLook_ = looks[i];
  }
}

void TfcLabel::paintEvent(QPaintEvent*) {
  const CaptionLook look = Look();
  if (picture_.isNull() || !(pictureLook_ == look)) {
    if (ahead_.valid() && aheadLook_ == look) {
      picture_ = ahead_.get().value(aheadIndex_);
      ahead_ = {};
    } else {
      // A picture drawn ahead for a look since changed is not waited for.
      picture_ = DrawCaption(look);
    }
    pictureLook_ = look;
  }
  if (!picture_.isNull()) QPainter(this).drawImage(0, 0, picture_);
}

// A press on the label is the label's, never the control's below it.
void TfcLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TfcLabel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

}  // namespace zelkor
