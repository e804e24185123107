#include "platform/OutlinedLabel.h"

#include <algorithm>
#include <initializer_list>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTransform>

namespace zelkor {

namespace {

QFont FirstInstalled(std::initializer_list<const char*> families, QFont::StyleHint fallback,
                     int pixelHeight) {
  const QStringList installed = QFontDatabase::families();
  QFont font;
  font.setStyleHint(fallback);
  for (const char* family : families) {
    if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive)) {
      font.setFamily(QString::fromLatin1(family));
      break;
    }
  }
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace

QFont BrushFont(int pixelHeight) {
  return FirstInstalled({"BrushType", "Kaushan Script", "Liberation Sans", "DejaVu Sans"},
                        QFont::Cursive, pixelHeight);
}

QFont SansSerifFont(int pixelHeight, bool bold) {
  QFont font = FirstInstalled({"Liberation Sans", "DejaVu Sans"}, QFont::SansSerif, pixelHeight);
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
  // The pad keeps the outline and its soft edge inside the control.
  const qreal pad = margin + 1;
  // The rectangles were laid out for a narrow brush face. A wider stand-in face is squeezed
  // sideways and its lines brought closer, so that the whole caption still shows.
  qreal pitch = metrics.lineSpacing();
  if (lines.size() > 1) {
    const qreal room = (height() - metrics.ascent() - metrics.descent() - pad) / (lines.size() - 1);
    pitch = std::clamp(room, metrics.height() / 2, pitch);
  }
  // Fitted by the letters' ink rather than their advance: a slanted face's strokes reach
  // past its advance, and a cut stroke would show a hard edge without its outline.
  const qreal room = std::max(1.0, width() - 2 * pad);
  QPainterPath path;
  qreal baseline = metrics.ascent();
  for (const QString& line : lines) {
    QPainterPath text;
    text.addText(0, 0, font(), line);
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
