// The program entry: the start-up sequence, the message loop and the end of the program.
#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <future>
#include <thread>

#include <QEvent>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/Resources.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "ui/Main.h"

namespace {

constexpr const char* kVersion = "1.00.0";
constexpr const char* kTitle = "=== ZELKOR ===";

bool AskedForVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      return true;
    }
  }
  return false;
}

// The outline, stay-on-top and self-placement need X11; on a Wayland desktop it is reached
// through XWayland. Another platform chosen on purpose (offscreen, wayland) is respected.
bool UsesX11() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || *platform == '\0') {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
  }
  return std::strcmp(platform, "xcb") == 0;
}

// Asked before the toolkit starts, since the toolkit aborts with a core dump when it finds no
// display.
bool DisplayReachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

// With ZELKOR_FIRST_PAINT_PROBE set, the program says "painted" on standard output as soon as
// the main window has painted its first frame, and ends: the start-up benchmark times that.
class FirstPaintProbe : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // After the paint the frame still has to reach the screen; the next turn of the loop
      // comes after that.
      QTimer::singleShot(0, [] {
        std::printf("painted\n");
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

// The other three windows, the About card's flag animation: each comes with its own window.
void CreateAboutWindow() {}
void CreateHighScoresWindow() {}
void CreateHowToPlayWindow() {}
void PrepareAboutAnimation() {}

}  // namespace

using zelkor::CursorId;
using zelkor::CursorSlot;
using zelkor::TApplication;
using zelkor::TfrmMain;

int main(int argc, char** argv) {
  if (AskedForVersion(argc, argv)) {
    std::printf("Zelkor %s\n", kVersion);
    return 0;
  }
  if (UsesX11() && !DisplayReachable()) {
    std::fprintf(stderr, "zelkor: this game needs a graphical display (X11); none was found.\n");
    return 1;
  }

  // Reading the font configuration and decoding the window's pictures are the slowest steps
  // before the first frame; neither needs the display, so they run while the toolkit connects
  // and loads its plugins.
  // The first thread to use Qt's thread data becomes Qt's main thread: this one, before the
  // helper starts.
  QThread::currentThread();
  std::thread fonts([] { FcInit(); });
  std::future<zelkor::ui::MainPictures> pictures =
      std::async(std::launch::async, &zelkor::ui::MainPictures::Load);
  TApplication app(argc, argv);
  fonts.join();
  TApplication::setApplicationName(QStringLiteral("ZELKOR"));
  TApplication::setApplicationVersion(QString::fromLatin1(kVersion));
  TApplication::setOrganizationName(QStringLiteral("Marvolden Group"));
  TApplication::setWindowIcon(zelkor::assets::MainIcon());
  FirstPaintProbe probe;
  if (qEnvironmentVariableIsSet("ZELKOR_FIRST_PAINT_PROBE")) {
    app.installEventFilter(&probe);
  }

  // The main window first: being created first makes it the application's main window.
  TfrmMain frmMain(zelkor::ui::MainEnvironment::Desktop(), pictures.get());
  app.SetMainWindow(&frmMain);
  CreateAboutWindow();
  CreateHighScoresWindow();
  CreateHowToPlayWindow();
  app.SetTitle(QString::fromLatin1(kTitle));
  frmMain.setWindowTitle(app.Title());
  PrepareAboutAnimation();
  CursorSlot::Set(zelkor::assets::LoadCursor(QStringLiteral("CROSS")));
  CursorSlot::Set(zelkor::assets::LoadCursor(32761), CursorId::HandPoint);

  frmMain.show();
  return app.exec();
}
