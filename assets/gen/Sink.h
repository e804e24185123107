// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace zelkor::gen {

// Where the generator puts what it makes. Resources go into the program (kind and name, as the
// game looks them up: "BITMAP"/"TARGET", "WAVE"/"HIT", ...); loose files lie beside it.
class Sink {
 public:
  explicit Sink(QString dir);

  void Add(const QString& kind, const QString& name, const QByteArray& bytes);
  void AddImage(const QString& kind, const QString& name, const QImage& image,
                const char* format = "PNG", int quality = -1);
  void AddLooseFile(const QString& fileName, const QByteArray& bytes);

  // Writes the resource list for rcc; false (with a message on stderr) when anything failed.
  bool Finish();

 private:
  void Fail(const QString& what);

  QString dir_;
  QStringList entries_;
  bool ok_ = true;
};

}  // namespace zelkor::gen
