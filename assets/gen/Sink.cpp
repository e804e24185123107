// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/gen/Sink.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>
#include <utility>

namespace zelkor::gen {

// Writes generated assets below one output directory and gathers the list rcc embeds them from.
// Encoded images and raw bytes share one path: a file under res/, then a list entry. Finish writes
// that list, so it must follow every Add. A failure is printed and remembered while later assets
// still get written.
Sink::Sink(QString dir) : dir_(std::move(dir)) { QDir().mkpath(dir_); }

void Sink::Fail(const QString& what) {
  std::fprintf(stderr, "zelkor_assetgen: %s\n", qPrintable(what));
  ok_ = false;
}

void Sink::AddLooseFile(const QString& fileName, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(dir_ + "/" + fileName).absolutePath());
  QSaveFile file(dir_ + "/" + fileName);
  // Only touch the file when its contents change, so the build does not redo work.
  QFile old(dir_ + "/" + fileName);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return;
  // QSaveFile replaces the target only on commit, so a failed write leaves the previous file
  // whole.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Fail("cannot write " + file.fileName());
  }
}

void Sink::Add(const QString& kind, const QString& name, const QByteArray& bytes) {
  const QString rel = "res/" + kind + "/" + name;
  QDir().mkpath(dir_ + "/res/" + kind);
  AddLooseFile(rel, bytes);
  // The path is relative to the list's own folder; the alias makes WAVE and HIT load as
  // :/zelkor/WAVE/HIT.
  entries_ << QString("    <file alias=\"%1/%2\">%3</file>").arg(kind, name, rel);
}

void Sink::AddImage(const QString& kind, const QString& name, const QImage& image,
                    const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  // The match is exact: "jpg" would not turn on progressive output.
  if (QByteArray(format) == "JPEG") writer.setProgressiveScanWrite(true);
  if (!writer.write(image)) {
    Fail("cannot encode " + kind + "/" + name + ": " + writer.errorString());
    return;
  }
  Add(kind, name, bytes);
}

bool Sink::Finish() {
  QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n  <qresource prefix=\"/zelkor\">\n";
  for (const QString& e : std::as_const(entries_)) qrc += e.toUtf8() + "\n";
  qrc += "  </qresource>\n</RCC>\n";
  AddLooseFile("zelkor.qrc", qrc);
  // Read after the list is written, so its failure counts too.
  return ok_;
}

}  // namespace zelkor::gen
