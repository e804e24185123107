// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/PlayfieldPanel.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

#include "assets/gen/Paint.h"
#include "assets/gen/Sink.h"

namespace zelkor::gen {
namespace {

constexpr int kFine = 8;
const QColor kStripeEven(0, 0, 127);
const QColor kStripeOdd(0, 0, 204);

// Lays a supersampled drawing over an opaque picture.
void Over(QImage& base, const QImage& layer, int dx = 0, int dy = 0) {
  QPainter p(&base);
  p.drawImage(dx, dy, layer);
}

QImage Striped(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  FillStripes(image, kStripeEven, kStripeOdd);
  return image;
}

// Text as a path scaled to fill `box` exactly, so its extent does not depend on font metrics.
QPainterPath TextIn(const QString& text, const QFont& font, const QRectF& box) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF b = path.boundingRect();
  QTransform t;
  t.translate(box.left(), box.top());
  t.scale(box.width() / b.width(), box.height() / b.height());
  t.translate(-b.left(), -b.top());
  return t.map(path);
}

QImage TitleStrip() {
  QImage strip = Striped(553, 21);
  // The capitals fill columns 203 to 349 and rows 6 to 15.
  const QPainterPath text =
      TextIn("MARVOLDEN ZELKOR", PixelFont("DejaVu Sans", 40), QRectF(203, 6, 147, 10));
  Over(strip,
       Supersample(553, 21, kFine, [&](QPainter& p) { p.fillPath(text, QColor(255, 255, 255)); }));
  return strip;
}

// The Menu plate: light grey with a dark-blue frame; pressed, it sinks one pixel and darkens.
QImage MenuPlate(bool pressed) {
  QImage image = Striped(45, 21);
  const double d = pressed ? 1.0 : 0.0;
  Over(image, Supersample(45, 21, kFine, [&](QPainter& p) {
         const QRectF plate(3.5 + d, 3.5 + d, 37, 14);
         QLinearGradient g(0, plate.top(), 0, plate.bottom());
         g.setColorAt(0, pressed ? QColor(168, 172, 182) : QColor(236, 238, 242));
         g.setColorAt(1, pressed ? QColor(196, 200, 208) : QColor(186, 190, 200));
         p.setPen(QPen(QColor(0, 0, 70), 1.0));
         p.setBrush(g);
         p.drawRoundedRect(plate, 2.5, 2.5);
         if (pressed) {
           p.setPen(QPen(QColor(90, 94, 110, 160), 1.0));
           p.drawLine(QPointF(plate.left() + 1.5, plate.top() + 1),
                      QPointF(plate.right() - 1.5, plate.top() + 1));
         }
         p.fillPath(TextIn("Menu", PixelFont("DejaVu Sans", 40), QRectF(10 + d, 7 + d, 25, 7.5)),
                    pressed ? QColor(70, 74, 84) : QColor(96, 100, 112));
       }));
  return image;
}

QImage MinimizePicture(bool pressed) {
  QImage image = Striped(21, 21);
  const double d = pressed ? 1.0 : 0.0;
  Over(image, Supersample(21, 21, kFine, [&](QPainter& p) {
         QPainterPath tri;
         tri.moveTo(5.5 + d, 7.5 + d);
         tri.lineTo(15.5 + d, 7.5 + d);
         tri.lineTo(10.5 + d, 14 + d);
         tri.closeSubpath();
         if (!pressed) p.fillPath(tri.translated(1, 1), QColor(0, 0, 40, 200));
         QLinearGradient g(0, 7.5, 0, 14);
         g.setColorAt(0, pressed ? QColor(150, 154, 166) : QColor(222, 224, 230));
         g.setColorAt(1, pressed ? QColor(118, 122, 134) : QColor(160, 164, 176));
         p.setPen(QPen(QColor(40, 44, 70), 0.8));
         p.setBrush(g);
         p.drawPath(tri);
       }));
  return image;
}

QImage AboutPicture(bool pressed) {
  QImage image = Striped(21, 21);
  const double d = pressed ? 1.0 : 0.0;
  Over(image, Supersample(21, 21, kFine, [&](QPainter& p) {
         const QPainterPath mark =
             TextIn("?", PixelFont("DejaVu Sans", 60), QRectF(6.5 + d, 3.5 + d, 7.5, 13));
         if (!pressed) {
           p.setPen(QPen(QColor(0, 0, 24, 230), 1.2));
           p.setBrush(QColor(0, 0, 24, 230));
           p.drawPath(mark.translated(1.3, 1.3));
         }
         p.fillPath(mark, pressed ? QColor(196, 200, 214) : QColor(255, 255, 255));
       }));
  return image;
}

QImage CounterFace() {
  QImage face(34, 23, QImage::Format_RGB32);
  face.fill(QColor(0, 0, 0));
  for (int x = 0; x < 34; ++x) {
    face.setPixel(x, 0, qRgb(192, 192, 192));
    face.setPixel(x, 22, qRgb(255, 255, 255));
  }
  for (int y = 0; y < 23; ++y) {
    face.setPixel(0, y, qRgb(192, 192, 192));
    face.setPixel(33, y, qRgb(255, 255, 255));
  }
  face.setPixel(33, 0, qRgb(0, 0, 0));
  face.setPixel(0, 22, qRgb(0, 0, 0));
  return face;
}

// Seven-segment digit: segments a (top), b, c (right), d (bottom), e, f (left), g (middle).
constexpr unsigned kSegments[10] = {0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
                                    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111};

// The lit and unlit colours of the LED face, and the glint on a lit bar.
const QColor kLedLit(81, 198, 255);
const QColor kLedUnlit(48, 89, 107);
const QColor kLedGlint(255, 255, 255);

// Drawn on the pixel grid, with no antialiasing: every bar is two pixels thick and solid in
// its one colour, and the bars do not touch, so a lit figure stands out of the unlit ones at
// a glance. Bars a, d and g run along rows 2-3, 18-19 and 10-11 from column 4 to 11; the
// side bars run down columns 2-3 and 12-13, rows 4-9 and 12-17. The corners stay black.
QImage LedDigit(int digit) {
  QImage cell(16, 21, QImage::Format_RGB32);
  cell.fill(QColor(0, 0, 0));
  const QRect bars[7] = {QRect(4, 2, 8, 2),  QRect(12, 4, 2, 6), QRect(12, 12, 2, 6),
                         QRect(4, 18, 8, 2), QRect(2, 12, 2, 6), QRect(2, 4, 2, 6),
                         QRect(4, 10, 8, 2)};
  QPainter p(&cell);
  for (int s = 0; s < 7; ++s) {
    const QRect& bar = bars[s];
    if ((kSegments[digit] >> s & 1) == 0) {
      p.fillRect(bar, kLedUnlit);
      continue;
    }
    p.fillRect(bar, kLedLit);
    // A white glint near the upper-left end of the bar, as on a lit LED's lens.
    const bool wide = bar.width() > bar.height();
    p.fillRect(
        wide ? QRect(bar.left() + 1, bar.top(), 2, 1) : QRect(bar.left(), bar.top() + 1, 1, 2),
        kLedGlint);
  }
  return cell;
}

QImage WheelDigit(int digit) {
  QImage cell(16, 21, QImage::Format_RGB32);
  {
    // Shaded like a drum: black at the top and bottom edges, mid grey where it faces us.
    QPainter p(&cell);
    QLinearGradient g(0, 0, 0, 21);
    g.setColorAt(0, QColor(0, 0, 0));
    g.setColorAt(0.5, QColor(120, 120, 124));
    g.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(cell.rect(), g);
  }
  Over(cell, Supersample(16, 21, kFine, [&](QPainter& p) {
         const QPainterPath n =
             TextIn(QString::number(digit), PixelFont("DejaVu Sans", 60),
                    QRectF(digit == 1 ? 5.0 : 4.0, 4, digit == 1 ? 6.0 : 8.0, 13));
         p.fillPath(n.translated(0.6, 0.8), QColor(0, 0, 0, 140));
         p.fillPath(n, QColor(239, 239, 239));
       }));
  return cell;
}

}  // namespace

void AddPanelPictures(Sink& sink) {
  sink.AddImage("LAYOUT", "TFRMMAIN.imgTitle", TitleStrip());
  sink.AddImage("BITMAP", "SYSMENUUP", MenuPlate(false));
  sink.AddImage("BITMAP", "SYSMENUDN", MenuPlate(true));
  sink.AddImage("BITMAP", "MINBTNUP", MinimizePicture(false));
  sink.AddImage("BITMAP", "MINBTNDN", MinimizePicture(true));
  sink.AddImage("BITMAP", "ABOUTUP", AboutPicture(false));
  sink.AddImage("BITMAP", "ABOUTDN", AboutPicture(true));
  const QImage face = CounterFace();
  sink.AddImage("LAYOUT", "TFRMMAIN.imgTime", face);
  sink.AddImage("LAYOUT", "TFRMMAIN.imgScore", face);
  for (int i = 0; i < 10; ++i) {
    sink.AddImage("LAYOUT", QString("TFRMMAIN.LEDImageList.%1").arg(i), LedDigit(i));
    sink.AddImage("LAYOUT", QString("TFRMMAIN.ScoreImageList.%1").arg(i), WheelDigit(i));
  }
}

}  // namespace zelkor::gen
