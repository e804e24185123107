// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace zelkor::ui {

// Every picture the main window shows, decoded from the program's resources in one go. It
// needs no application object, so the program decodes them on another thread while the toolkit
// starts.
class MainPictures {
 public:
  static MainPictures Load();

  // A picture stored with the window's layout ("imgForm", "LEDImageList.3", ...).
  QImage Layout(const QString& name) const;
  // A named resource bitmap ("TARGET", "SYSMENUUP", ...).
  QImage Bitmap(const QString& name) const;

 private:
  QHash<QString, QImage> layout_;
  QHash<QString, QImage> bitmaps_;
};

}  // namespace zelkor::ui
