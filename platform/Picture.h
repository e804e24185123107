#pragma once

#include <QImage>
#include <QWidget>

namespace zelkor {

// A windowless picture control: shows its picture at (0, 0) and reports presses on itself.
// Presses never travel on to the control below, so a picture lying over the sea is no shot.
class TImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)

 public:
  explicit TImage(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  // For drawing straight into the picture; call Repaint() or update() afterwards.
  QImage& PictureRef() { return picture_; }
  // When on, the control takes the size of every picture it is given.
  void SetAutoSize(bool on);
  // Paints the control on screen now, not at the next idle moment.
  void Repaint() { repaint(); }

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  // A left press on the control followed by a left release over it.
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  int tag_ = 0;
  bool autoSize_ = false;
  bool leftDown_ = false;
};

}  // namespace zelkor
