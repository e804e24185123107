// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/Resources.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>

// rcc's initialiser has to be called from the global namespace.
static void InitZelkorResources() { Q_INIT_RESOURCE(zelkor_assets); }

namespace zelkor::assets {
namespace {

QString PathOf(const QString& kind, const QString& name) {
  static const bool initialised = (InitZelkorResources(), true);
  (void)initialised;
  return ":/zelkor/" + kind + "/" + name;
}

QImage ImageOf(const QString& kind, const QString& name) {
  QByteArray data = Data(kind, name);
  // Nearly every picture is a PNG, which the toolkit decodes itself. Named as such, and with
  // the reader told not to guess, it is decoded without asking every image format plugin
  // installed whether it reads PNG, which loads each plugin and its libraries the first time.
  static const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
  if (!data.startsWith(kPngSignature)) return QImage::fromData(data);
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QCursor CursorOf(const QString& name) {
  const QImage image = ImageOf("CURSOR", name);
  if (image.isNull()) return QCursor(Qt::ArrowCursor);
  // The hot spot travels with the picture as a text entry "x,y".
  const QStringList hot = image.text("HotSpot").split(',');
  const int x = hot.size() == 2 ? hot[0].toInt() : -1;
  const int y = hot.size() == 2 ? hot[1].toInt() : -1;
  return QCursor(QPixmap::fromImage(image), x, y);
}

}  // namespace

QByteArray Data(const QString& kind, const QString& name) {
  QFile file(PathOf(kind, name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool Exists(const QString& kind, const QString& name) { return QFile::exists(PathOf(kind, name)); }

QImage LoadBitmap(const QString& name) {
  QImage image = ImageOf("BITMAP", name);
  // PNG keeps a grey-palette bitmap as plain grey levels; the game reads it as the 8-bit
  // palette picture it is, entry i being (i, i, i).
  if (image.format() == QImage::Format_Grayscale8) {
    QList<QRgb> grey(256);
    for (int i = 0; i < 256; ++i) grey[i] = qRgb(i, i, i);
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(grey);
    for (int y = 0; y < image.height(); ++y)
      std::copy_n(image.constScanLine(y), image.width(), indexed.scanLine(y));
    image = indexed;
  }
  return image;
}
bool HasBitmap(int id) { return Exists("BITMAP", QString::number(id)); }
QImage LoadBitmap(int id) { return ImageOf("BITMAP", QString::number(id)); }

QCursor LoadCursor(const QString& name) { return CursorOf(name); }
QCursor LoadCursor(int id) { return CursorOf(QString::number(id)); }

QByteArray LoadWave(const QString& name) { return Data("WAVE", name); }

QImage LayoutPicture(const QString& form, const QString& name) {
  return ImageOf("LAYOUT", form + "." + name);
}

QByteArray LayoutData(const QString& form, const QString& name) {
  return Data("LAYOUT", form + "." + name);
}

QIcon MainIcon() {
  // Each size is drawn for itself, so the window manager never has to scale one.
  QList<QImage> pictures{ImageOf("ICON", "MAINICON")};
  for (int size : {48, 64, 128, 256})
    pictures.append(ImageOf("ICON", "MAINICON." + QString::number(size)));
  QIcon icon;
  for (QImage& picture : pictures) {
    // A pixmap keeps its pixels premultiplied; converted first, making one is a plain copy.
    if (picture.hasAlphaChannel()) picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(picture));
  }
  return icon;
}

}  // namespace zelkor::assets
