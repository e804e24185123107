#include "platform/OutlinedLabel.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <initializer_list>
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

// Whether the system has a face of the family, asked of fontconfig itself: the toolkit's list of
// families is filled by reading every face the system has, which on a desktop with thousands of
// them takes longer than the whole rest of the start-up.
bool Installed(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  bool found = false;
  if (pattern != nullptr && objects != nullptr &&
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family))) {
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return found;
}

// The first of the families that is installed, or an empty name.
QString FirstInstalled(std::initializer_list<const char*> families) {
  for (const char* family : families) {
    if (Installed(family)) return QString::fromLatin1(family);
  }
  return {};
}

QFont FontOf(const QString& family, QFont::StyleHint fallback, int pixelHeight) {
  QFont font;
  font.setStyleHint(fallback);
  if (!family.isEmpty()) font.setFamily(family);
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace

QFont BrushFont(int pixelHeight) {
  // Looked up once: the faces a system has do not change while the game runs.
  static const QString family =
      FirstInstalled({"BrushType", "Kaushan Script", "Liberation Sans", "DejaVu Sans"});
  return FontOf(family, QFont::Cursive, pixelHeight);
}

QFont SansSerifFont(int pixelHeight, bool bold) {
  static const QString family = FirstInstalled({"Liberation Sans", "DejaVu Sans"});
  QFont font = FontOf(family, QFont::SansSerif, pixelHeight);
  font.setBold(bold);
  return font;
}

TfcLabel::TfcLabel(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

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

namespace {

// The face of a font as fontconfig matches it, loaded straight from its file. The toolkit's own
// way to a face first reads every face the system has into its font database; the labels of the
// first frame do not wait for that. Invalid for a font without a family of its own, a face
// inside a collection, or no match, which then take the toolkit's way.
QRawFont MatchedFace(const QFont& font) {
  struct Face {
    QString Family;
    int PixelSize;
    bool Bold;
    QRawFont Raw;
  };
  // The labels use a handful of fonts, all on the user-interface thread.
  static std::vector<Face> faces;
  const int pixelSize = font.pixelSize();
  if (font.family().isEmpty() || pixelSize <= 0 || font.italic()) return {};
  for (const Face& face : faces) {
    if (face.Family == font.family() && face.PixelSize == pixelSize && face.Bold == font.bold()) {
      return face.Raw;
    }
  }
  QRawFont raw;
  FcPattern* pattern = FcPatternCreate();
  if (pattern != nullptr) {
    const QByteArray family = font.family().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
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
                .compare(font.family(), Qt::CaseInsensitive) == 0 &&
        (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch || index == 0)) {
      raw.loadFromFile(QString::fromLocal8Bit(reinterpret_cast<const char*>(file)), pixelSize,
                       font.hintingPreference());
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  faces.push_back({font.family(), pixelSize, font.bold(), raw});
  return raw;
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

}  // namespace

void TfcLabel::paintEvent(QPaintEvent*) {
  const QStringList lines = caption_.split(QStringLiteral("\r\n"));
  Letters letters;
  if (!LettersOfFace(MatchedFace(font()), lines, letters)) letters = LettersOfFont(font(), lines);
  // Half of the outline lies outside the letters; keep it inside the control at the edges.
  const qreal outline = std::max(2.0, letters.PixelSize / 8.0);
  const qreal margin = outline / 2;
  // The pad keeps the outline and its soft edge inside the control.
  const qreal pad = margin + 1;
  // The rectangles were laid out for a narrow brush face. A wider stand-in face is squeezed
  // sideways and its lines brought closer, so that the whole caption still shows.
  qreal pitch = letters.LineSpacing;
  if (lines.size() > 1) {
    const qreal room = (height() - letters.Ascent - letters.Descent - pad) / (lines.size() - 1);
    pitch = std::clamp(room, letters.Height / 2, pitch);
  }
  // Fitted by the letters' ink rather than their advance: a slanted face's strokes reach
  // past its advance, and a cut stroke would show a hard edge without its outline.
  const qreal room = std::max(1.0, width() - 2 * pad);
  QPainterPath path;
  qreal baseline = letters.Ascent;
  for (const QPainterPath& text : letters.Lines) {
    const QRectF ink = text.boundingRect();
    const qreal squeeze = ink.width() > room ? room / ink.width() : 1.0;
    qreal x = pad - ink.left() * squeeze;
    if (alignment_ & Qt::AlignRight) {
      x = width() - pad - ink.right() * squeeze;
    } else if (alignment_ & Qt::AlignHCenter) {
      x = (width() - (ink.left() + ink.right()) * squeeze) / 2;
    }
    path.addPath(QTransform(squeeze, 0, 0, 1, x, baseline).map(text));
    baseline += pitch;
  }
  // Stroked first and filled over, so the outline shows only outside the letters.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(path,
                     QPen(outlineColour_, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, fontColour_);
}

// A press on the label is the label's, never the control's below it.
void TfcLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TfcLabel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

}  // namespace zelkor
