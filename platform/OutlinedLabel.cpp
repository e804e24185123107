#include "platform/OutlinedLabel.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <initializer_list>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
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

void TfcLabel::paintEvent(QPaintEvent*) {
  const QFontMetricsF metrics(font());
  // Half of the outline lies outside the letters; keep it inside the control at the edges.
  const qreal outline = std::max(2.0, QFontInfo(font()).pixelSize() / 8.0);
  const qreal margin = outline / 2;
  const QStringList lines = caption_.split(QStringLiteral("\r\n"));
  // The rectangles were laid out for a narrow brush face. A wider stand-in face is squeezed
  // sideways and its lines brought closer, so that the whole caption still shows.
  qreal pitch = metrics.lineSpacing();
  if (lines.size() > 1) {
    const qreal room = (height() - metrics.ascent() - metrics.descent()) / (lines.size() - 1);
    pitch = std::clamp(room, metrics.height() / 2, pitch);
  }
  const qreal room = std::max(1.0, width() - 2 * margin);
  QPainterPath path;
  qreal baseline = metrics.ascent();
  for (const QString& line : lines) {
    const qreal natural = metrics.horizontalAdvance(line);
    const qreal squeeze = natural > room ? room / natural : 1.0;
    const qreal lineWidth = natural * squeeze;
    qreal x = margin;
    if (alignment_ & Qt::AlignRight) {
      x = width() - lineWidth - margin;
    } else if (alignment_ & Qt::AlignHCenter) {
      x = (width() - lineWidth) / 2;
    }
    QPainterPath text;
    text.addText(0, 0, font(), line);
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
