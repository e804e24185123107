// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <future>

namespace zelkor {

// Starts reading the system's font configuration on a thread of its own. Nothing waits for it
// but the first look-up of a face; without it, that look-up reads the configuration itself.
void ReadFontConfigurationAhead();
// Waits until the font configuration is read, reading it here if nobody started to.
void ReadFontConfiguration();

// The brush-script face of the labels, as families in order of preference: "BrushType" when the
// system has it, else the script face that the set-up installs, else a plain sans-serif. Making
// it asks the system nothing; a label takes the first family installed when it first paints.
QFont BrushFont(int pixelHeight);
// The plain sans-serif face of the windows' text and tables, Liberation Sans, else DejaVu Sans:
// narrowed to the one the system has, for text that the toolkit lays out.
QFont SansSerifFont(int pixelHeight, bool bold = false);
// The same faces as families in order of preference, asking the system nothing yet.
QFont SansSerifFamilies(int pixelHeight, bool bold = false);
// The font with its families narrowed to the first one installed, as fontconfig lists them; with
// none installed, no family, so that its style hint chooses. Looked up once per list of families.
QFont InstalledFace(const QFont& font);

// Everything a label's picture is drawn from.
struct CaptionLook {
  QString Caption;
  QFont Font;
  QColor FontColour;
  QColor OutlineColour;
  Qt::Alignment Alignment;
  QSize Size;
  qreal PixelRatio = 1;

  bool operator==(const CaptionLook& other) const = default;
};

// Text with every character outlined, on a transparent background, drawn from the top of the
// control; CR LF breaks lines. Presses on it go no further.
class TfcLabel : public QWidget {
  Q_OBJECT

 public:
  explicit TfcLabel(QWidget* parent = nullptr);
  ~TfcLabel() override;

  // Draws the labels' pictures on one helper thread from now, as they look now, so that their
  // first paints only copy them. For labels in the first frame, which would otherwise load their
  // faces and outline their letters while the frame waits; labels of one face share its loading.
  static void PaintAhead(const QList<TfcLabel*>& labels);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }
  void SetFont(const QFont& font);
  void SetFontColor(const QColor& colour);
  void SetOutlineColor(const QColor& colour);
  // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
  void SetAlignment(Qt::Alignment alignment);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CaptionLook Look() const;

  QString caption_;
  QColor fontColour_{Qt::black};
  QColor outlineColour_{Qt::white};
  Qt::Alignment alignment_ = Qt::AlignLeft;
  // The picture last painted and the look it was drawn from; the picture being drawn ahead and
  // its look.
  QImage picture_;
  CaptionLook pictureLook_;
  std::shared_future<QList<QImage>> ahead_;
  qsizetype aheadIndex_ = 0;
  CaptionLook aheadLook_;
};

}  // namespace zelkor
