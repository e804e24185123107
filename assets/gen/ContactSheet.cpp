// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes one PNG that shows every generated picture, enlarged and labelled, with the main window
// put together from its parts and ships composited into the cells, for judging the art at a
// glance: zelkor_contactsheet GENERATED_DIR OUT.png
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "assets/gen/Paint.h"
#include "assets/gen/PlayfieldLayout.h"

namespace {

using namespace zelkor::gen;

// Set once by main from the first argument, before the first Load; each Load builds its path from
// it.
QString g_dir;

// A file that is absent or can't be decoded gives a null image. Drawing one does nothing, so only
// callers that read pixels or sizes from it need to test for null.
QImage Load(const QString& kind, const QString& name) {
  return QImage(g_dir + "/res/" + kind + "/" + name);
}

// The game's blend: each byte moves towards the sprite by (s - d) * a / 255, truncated.
void Blend(QImage& dst, const QImage& src, const QImage& mask, int sx, int sy, int dx, int dy,
           int w, int h) {
  // The offset (sx, sy) applies to picture and mask alike. Nothing is clipped here, so the caller
  // must keep both rectangles inside their images.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      // The mask's red byte is the opacity: 0 keeps the water and 255 gives the sprite exactly. In
      // between, d = 100, s = 50 and a = 128 give -6400 / 255 = -25, so 75.
      const int a = qRed(mask.pixel(sx + c, sy + r));
      const QRgb s = src.pixel(sx + c, sy + r), d = dst.pixel(dx + c, dy + r);
      auto mix = [a](int sv, int dv) { return dv + (sv - dv) * a / 255; };
      dst.setPixel(dx + c, dy + r,
                   qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d))));
    }
}

// Draws a picture whose key colour is left out.
void DrawKeyed(QPainter& p, int x, int y, const QImage& image, QRgb key) {
  // The copy needs an alpha channel so that matching pixels can be cleared. Alpha is forced to
  // opaque on both sides of the test, so only colour counts, and only an exact match is left out.
  QImage a = image.convertToFormat(QImage::Format_ARGB32);
  for (int yy = 0; yy < a.height(); ++yy)
    for (int xx = 0; xx < a.width(); ++xx)
      if ((a.pixel(xx, yy) | 0xff000000u) == (key | 0xff000000u)) a.setPixel(xx, yy, 0);
  p.drawImage(x, y, a);
}

// Builds the window from back to front: form, cells, title bar, readouts, buttons and captions. It
// returns a null image when the form picture is absent, which main takes as the sign to leave out
// all composed views.
QImage MainWindow(bool hoverFirstButton) {
  QImage sea = Load("LAYOUT", "TFRMMAIN.imgForm").convertToFormat(QImage::Format_RGB32);
  const QImage target = Load("BITMAP", "TARGET").convertToFormat(QImage::Format_RGB32);
  const QImage mask = Load("BITMAP", "MASK");
  if (sea.isNull()) return {};
  // The two share pixels only until the first write. The checker goes into window alone, so sea
  // stays unchanged for cutting out the cells below.
  QImage window = sea;
  // Show the desktop behind the key colour as a dark checker.
  for (int y = 0; y < window.height(); ++y)
    for (int x = 0; x < window.width(); ++x)
      if (window.pixel(x, y) == kKeyColour)
        window.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(40, 40, 40) : qRgb(60, 60, 60));
  if (!target.isNull() && !mask.isNull()) {
    // Each cell at another moment: rising, up, hit and sinking.
    const int states[9][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1},
                              {1, 0, 2}, {0, 0, 3}, {1, 1, 1}, {0, 1, 2}};
    for (int i = 0; i < 9; ++i) {
      const auto [variant, hit, m] = std::tuple(states[i][0], states[i][1], states[i][2]);
      // Taken from sea, so that the ship is blended with bare water before the finished cell goes
      // into the window.
      QImage cell = sea.copy(kCellPlaces[i].Left, kCellPlaces[i].Top, kCellSize, kCellSize);
      // The target sheet is a grid of 50-pixel sprites, with hit choosing the column and variant
      // the row. Each step of m lowers the ship by 10 pixels and cuts as much off its bottom: m =
      // 2 draws the top 30 rows from y = 20.
      Blend(cell, target, mask, 50 * hit, 50 * variant, 0, 10 * m, 50, 50 - 10 * m);
      // This temporary painter ends with the statement. An image takes one active painter at a
      // time, which is also why p is opened only after the loop.
      QPainter(&window).drawImage(kCellPlaces[i].Left, kCellPlaces[i].Top, cell);
    }
  }
  QPainter p(&window);
  p.drawImage(0, 0, Load("BITMAP", "SYSMENUUP"));
  p.drawImage(45, 0, Load("LAYOUT", "TFRMMAIN.imgTitle"));
  p.drawImage(598, 0, Load("BITMAP", "ABOUTUP"));
  p.drawImage(619, 0, Load("BITMAP", "MINBTNUP"));
  // Two readouts, showing 59 and 07. The digits sit 1 and 17 pixels inside the frame, so those of
  // the first are at x = 257 and 273.
  for (const auto& [x, list, tens, ones] :
       {std::tuple(256, "LEDImageList", 5, 9), std::tuple(384, "ScoreImageList", 0, 7)}) {
    p.drawImage(x, 368, Load("LAYOUT", "TFRMMAIN.imgTime"));
    p.drawImage(x + 1, 369, Load("LAYOUT", QString("TFRMMAIN.%1.%2").arg(list).arg(tens)));
    p.drawImage(x + 17, 369, Load("LAYOUT", QString("TFRMMAIN.%1.%2").arg(list).arg(ones)));
  }
  for (const ButtonPlace& b : kButtons) {
    const bool hover = hoverFirstButton && QString(b.Name) == "btnPlay";
    const QImage icon = Load(
        "LAYOUT", QString("TFRMMAIN.%1.%2").arg(b.Name, hover ? "MouseInImage" : "NormalImage"));
    if (hover) {
      // The half-pixel shift and the size less one keep the one-pixel outline wholly inside the
      // button's rectangle.
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(255, 255, 255, 200), 1));
      p.drawEllipse(QRectF(b.Left + 0.5, b.Top + 0.5, kButtonWidth - 1, kButtonHeight - 1));
    }
    DrawKeyed(p, b.Left + (kButtonWidth - icon.width()) / 2,
              b.Top + (kButtonHeight - icon.height()) / 2, icon, b.Key);
  }
  p.setPen(QColor(0, 0, 128));
  p.setFont(PixelFont("DejaVu Sans", 13));
  // The caption boxes end at x = 252 and 379, just short of the readouts at 256 and 384. Right
  // alignment keeps the words beside them whatever the width of the font.
  p.drawText(QRect(200, 368, 52, 20), Qt::AlignRight | Qt::AlignVCenter, "TIME");
  p.drawText(QRect(320, 368, 59, 20), Qt::AlignRight | Qt::AlignVCenter, "SCORE");
  return window;
}

struct Item {
  QString label;
  QImage image;
};

}  // namespace

// Collects the pictures, composes the views, works out every position and only then paints,
// because the sheet's height depends on the layout. Returns 2 for wrong usage, 1 when the sheet
// can't be written and 0 otherwise.
int main(int argc, char** argv) {
  // Must exist before any text is drawn. It also takes Qt's own options out of argc and argv, so
  // the count is tested afterwards.
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: zelkor_contactsheet GENERATED_DIR OUT.png\n");
    return 2;
  }
  g_dir = QString::fromLocal8Bit(argv[1]);

  std::vector<Item> items;
  QDirIterator it(g_dir + "/res", QDir::Files, QDirIterator::Subdirectories);
  // The iterator promises no order, while the map sorts by "kind/name" and so keeps the sheet's
  // order the same from run to run.
  std::map<QString, QString> files;
  while (it.hasNext()) {
    const QString path = it.next();
    files[QFileInfo(path).dir().dirName() + "/" + QFileInfo(path).fileName()] = path;
  }
  for (const auto& [label, path] : files) {
    QImage image(path);
    // Resources that aren't pictures, such as sounds, fail to decode and are passed over.
    if (image.isNull()) continue;
    items.push_back({label, image});
  }

  const int width = 1600, pad = 14, labelH = 30;
  const QImage window = MainWindow(false), hovered = MainWindow(true);
  // The ships on their own water, four times the size: rising at two heights, fully up, and
  // burning.
  const QImage target = Load("BITMAP", "TARGET").convertToFormat(QImage::Format_RGB32);
  const QImage mask = Load("BITMAP", "MASK");
  // Four columns and two rows of 200-pixel cells with gaps of 8, less the gap after the last: 824
  // by 408.
  QImage ships(4 * 208 - 8, 2 * 208 - 8, QImage::Format_RGB32);
  ships.fill(QColor(30, 30, 30));
  if (!window.isNull() && !target.isNull() && !mask.isNull()) {
    const QImage sea = Load("LAYOUT", "TFRMMAIN.imgForm").convertToFormat(QImage::Format_RGB32);
    const int columns[4][2] = {{0, 2}, {0, 1}, {0, 0}, {1, 0}};  // hit, m
    for (int v = 0; v < 2; ++v)
      for (int c = 0; c < 4; ++c) {
        const int hit = columns[c][0], m = columns[c][1];
        QImage cell = sea.copy(kCellPlaces[4].Left, kCellPlaces[4].Top, kCellSize, kCellSize);
        Blend(cell, target, mask, 50 * hit, 50 * v, 0, 10 * m, 50, 50 - 10 * m);
        // The default scaling doesn't smooth, so each source pixel stays a sharp square.
        QPainter(&ships).drawImage(QRect(c * 208, v * 208, 200, 200), cell.scaled(200, 200));
      }
  }

  // The composed views first, each with its caption below it.
  struct View {
    QImage image;
    QString caption;
    QPoint at;
  };
  // The positions count on a window of 640 by 480. The ships then start at x = 668 and end at
  // 1492, within the sheet's 1600.
  std::vector<View> views;
  if (!window.isNull()) {
    views.push_back({window, "the main window put together from its parts", {pad, pad}});
    views.push_back({ships, "ships on the sea, four times the size", {pad + 640 + pad, pad}});
    const int y1 = pad + 480 + labelH;
    views.push_back(
        {window.copy(0, 150, 640, 200).scaled(1280, 400), "the cells, twice the size", {pad, y1}});
    views.push_back({hovered.copy(0, 300, 640, 180).scaled(1280, 360),
                     "the lower edge, twice the size, btnPlay hovered",
                     {pad, y1 + 400 + labelH}});
  }
  int top = pad;
  for (const View& v : views) top = std::max(top, v.at.y() + v.image.height() + labelH);

  // Then every stored picture, enlarged, in rows.
  struct Placed {
    QRect box;
    const Item* item;
  };
  // Holds pointers into items, which must not grow or be reordered from here on.
  std::vector<Placed> placed;
  const int cellW = 180;
  int x = pad, y = top, rowH = 0;
  for (const Item& item : items) {
    const int big = std::max(item.image.width(), item.image.height());
    // Whole factors keep pixels even: a longest side of 50 is enlarged 3 times, 10 gives 16 and is
    // held to 8, and 200 gives 0 and is raised to 1. Null images were dropped earlier, so big is
    // never 0.
    const int scale = big >= 400 ? 1 : std::clamp(160 / big, 1, 8);
    const QSize s = item.image.size() * scale;
    const int w = std::max(s.width(), cellW);
    // A picture that would cross the right edge starts a new row, below the tallest picture of the
    // last one and its caption.
    if (x + w > width) {
      x = pad;
      y += rowH + labelH + pad;
      rowH = 0;
    }
    placed.push_back({QRect(QPoint(x, y), s), &item});
    x += w + pad;
    rowH = std::max(rowH, s.height());
  }
  QImage sheet(width, y + rowH + labelH + pad, QImage::Format_RGB32);
  sheet.fill(QColor(72, 72, 78));
  QPainter p(&sheet);
  p.setFont(PixelFont("DejaVu Sans", 11, QFont::Normal));
  p.setPen(QColor(235, 235, 235));
  // minWidth gives a narrow picture's caption more room than the picture has. The box of 28
  // pixels, set just below, fits in the labelH kept free there.
  auto caption = [&p](const QRect& under, int minWidth, const QString& text) {
    const QRect box(under.left(), under.bottom() + 2, std::max(under.width(), minWidth), 28);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
  };
  for (const View& v : views) {
    p.drawImage(v.at, v.image);
    caption(QRect(v.at, v.image.size()), 0, v.caption);
  }
  // A checker behind transparent pictures shows what they leave out.
  for (const Placed& pl : placed) {
    // Tiles are laid from the box's own corner, and those that overhang its right or lower edge
    // are cut to it.
    for (int yy = pl.box.top(); yy <= pl.box.bottom(); yy += 8)
      for (int xx = pl.box.left(); xx <= pl.box.right(); xx += 8)
        p.fillRect(QRect(xx, yy, 8, 8).intersected(pl.box),
                   ((xx + yy) / 8) % 2 ? QColor(200, 200, 200) : QColor(160, 160, 160));
    p.drawImage(pl.box, pl.item->image.convertToFormat(QImage::Format_ARGB32));
    caption(pl.box, cellW,
            QString("%1 %2x%3")
                .arg(pl.item->label)
                .arg(pl.item->image.width())
                .arg(pl.item->image.height()));
  }
  // Painting has to be finished before the image is saved.
  p.end();
  if (!sheet.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "zelkor_contactsheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
