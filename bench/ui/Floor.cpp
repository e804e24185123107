// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the start-up benchmark: the least a Qt 6 program does to open one frameless
// 640 x 480 window showing one picture, the game's sea, decoded from the same embedded
// resources. With ZELKOR_FIRST_PAINT_PROBE set it says "painted" once its first frame is
// painted and ends, as the game does.
//
// Built a second time with ZELKOR_FLOOR_TEXT=1 (zelkor_floor_text), it also paints one line of
// text on the picture in the toolkit's default font, as any window with text does: the fairer
// floor for a program with text, which pays for the toolkit's font database and the first font
// the toolkit chooses, resolves and rasterises.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "assets/Resources.h"

#ifndef ZELKOR_FLOOR_TEXT
#define ZELKOR_FLOOR_TEXT 0
#endif

namespace {

constexpr bool kText = ZELKOR_FLOOR_TEXT != 0;

// With ZELKOR_FLOOR_MARKS set, the time of each step from the start of main on standard error,
// to set beside the game's own (zelkor.startup).
QElapsedTimer sinceMain;
void Mark(const char* step) {
  if (qEnvironmentVariableIsSet("ZELKOR_FLOOR_MARKS")) {
    std::fprintf(stderr, "floor: %6.1f ms  %s\n",
                 static_cast<double>(sinceMain.nsecsElapsed()) / 1e6, step);
  }
}

class Picture : public QWidget {
 public:
  explicit Picture(const QImage& picture)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), picture_(picture) {
    setFixedSize(picture.size());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    if constexpr (kText) {
      painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignBottom,
                       QStringLiteral("One line of text in the default font"));
    }
    if (probe_ && !painted_) {
      painted_ = true;
      Mark("first paint");
      QTimer::singleShot(0, [] {
        Mark("first frame on screen");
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
  sinceMain.start();
  QApplication app(argc, argv);
  Mark("application object: made");
  Picture window(
      zelkor::assets::LayoutPicture(QStringLiteral("TFRMMAIN"), QStringLiteral("imgForm")));
  Mark("window: made");
  window.show();
  Mark("window: shown");
  return app.exec();
}
