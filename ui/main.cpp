#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("=== ZELKOR ===");
  window.setFixedSize(640, 480);
  window.show();
  return app.exec();
}
