#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace zelkor {

// The brush-script face of the labels: "BrushType" when the system has it, else the script
// face that the set-up installs, else a plain sans-serif.
QFont BrushFont(int pixelHeight);
// The plain sans-serif face of the windows' text and tables: Liberation Sans, else DejaVu Sans.
QFont SansSerifFont(int pixelHeight, bool bold = false);

// Text with every character outlined, on a transparent background, drawn from the top of the
// control; CR LF breaks lines. Presses on it go no further.
class TfcLabel : public QWidget {
  Q_OBJECT

 public:
  explicit TfcLabel(QWidget* parent = nullptr);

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
  QString caption_;
  QColor fontColour_{Qt::black};
  QColor outlineColour_{Qt::white};
  Qt::Alignment alignment_ = Qt::AlignLeft;
};

}  // namespace zelkor
