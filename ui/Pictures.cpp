// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Pictures.h"

#include <QStringList>
#include <future>

#include "assets/Resources.h"

namespace {

const QString kForm = QStringLiteral("TFRMMAIN");

}  // namespace

namespace zelkor::ui {

MainPictures MainPictures::Load() {
  MainPictures pictures;
  // The sea is the largest picture by far, and the first the window needs: it decodes on a
  // thread of its own beside the many small ones, into the layout the screen takes as a plain
  // copy. Stored with a palette, it would be converted again at every paint of the window.
  const QString sea = QStringLiteral("imgForm");
  std::future<QImage> seaPicture = std::async(std::launch::async, [&sea] {
    return assets::LayoutPicture(kForm, sea).convertToFormat(QImage::Format_RGB32);
  });
  QStringList layout{QStringLiteral("imgTitle"), QStringLiteral("imgTime"),
                     QStringLiteral("imgScore")};
  for (const char* list : {"LEDImageList", "ScoreImageList", "imlButtons"}) {
    for (int i = 0; i < 10; ++i) {
      layout << QStringLiteral("%1.%2").arg(list).arg(i);
    }
  }
  for (const char* button :
       {"btnMusic", "btnClose", "btnPlay", "btnAbout", "btnHighScore", "btnPause", "btnOurGames"}) {
    for (const char* look : {"NormalImage", "MouseInImage", "PressedImage"}) {
      layout << QStringLiteral("%1.%2").arg(button, look);
    }
  }
  for (const QString& name : layout) {
    pictures.layout_.insert(name, assets::LayoutPicture(kForm, name));
  }
  for (const char* name :
       {"TARGET", "MASK", "SYSMENUUP", "SYSMENUDN", "MINBTNUP", "MINBTNDN", "ABOUTUP", "ABOUTDN"}) {
    pictures.bitmaps_.insert(QString::fromLatin1(name),
                             assets::LoadBitmap(QString::fromLatin1(name)));
  }
  pictures.layout_.insert(sea, seaPicture.get());
  return pictures;
}

QImage MainPictures::Layout(const QString& name) const {
  const auto found = layout_.constFind(name);
  return found != layout_.constEnd() ? *found : assets::LayoutPicture(kForm, name);
}

QImage MainPictures::Bitmap(const QString& name) const {
  const auto found = bitmaps_.constFind(name);
  return found != bitmaps_.constEnd() ? *found : assets::LoadBitmap(name);
}

}  // namespace zelkor::ui
