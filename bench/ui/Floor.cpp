// The floor of the start-up benchmark: the least a Qt 6 program does to open one frameless
// 640 x 480 window showing one picture, the game's sea, decoded from the same embedded
// resources. With ZELKOR_FIRST_PAINT_PROBE set it says "painted" once its first frame is
// painted and ends, as the game does.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "assets/Resources.h"

namespace {

class Picture : public QWidget {
 public:
  explicit Picture(const QImage& picture)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), picture_(picture) {
    setFixedSize(picture.size());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).drawImage(0, 0, picture_);
    if (probe_ && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, [] {
        std::printf("painted\n");
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
  }

 private:
  QImage picture_;
  bool probe_ = qEnvironmentVariableIsSet("ZELKOR_FIRST_PAINT_PROBE");
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Picture window(
      zelkor::assets::LayoutPicture(QStringLiteral("TFRMMAIN"), QStringLiteral("imgForm")));
  window.show();
  return app.exec();
}
