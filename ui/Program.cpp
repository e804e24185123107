// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The program entry: the start-up sequence, the message loop and the end of the program.
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QAccessible>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/Resources.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "platform/DataFolder.h"
#include "platform/LanguageId.h"
#include "platform/OutlinedLabel.h"
#include "platform/SessionEnd.h"
#include "ui/About.h"
#include "ui/HighScore.h"
#include "ui/HowToPlay.h"
#include "ui/Main.h"
#include "ui/Translations.h"
#include "ui/Version.h"

namespace {

// How long each step of the start-up takes, one line a step from the start of main, at the info
// level: off unless QT_LOGGING_RULES turns it on ("zelkor.startup.info=true").
Q_LOGGING_CATEGORY(lcStartup, "zelkor.startup", QtWarningMsg)

QElapsedTimer sinceMain;

void Mark(const char* step) {
  qCInfo(lcStartup, "%6.1f ms  %s", static_cast<double>(sinceMain.nsecsElapsed()) / 1e6, step);
}

constexpr const char* kTitle = "=== ZELKOR ===";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The options that only print an answer and end, as GNU programs have them: the first one
// given, or null.
const char* AnsweringOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "--help") == 0) {
      return argv[i];
    }
  }
  return nullptr;
}

constexpr const char* kUsage =
    "Usage: zelkor [OPTION]...\n"
    "Marvolden Zelkor, a one-minute shooting gallery at sea: click the ships before they sink.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "The game keeps its \"Best players\" table and finds its music in the folder it runs in;\n"
    "the launcher zelkor runs it in $XDG_DATA_HOME/zelkor (normally ~/.local/share/zelkor).\n"
    "The toolkit's own options (-display, -platform ...) are understood too.\n"
    "\n"
    "Home page: <https://www.marvolden.example/games/zelkor/>\n";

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

constexpr const char* kNoDisplay =
    "zelkor: this game needs a graphical display (X11); none was found.\n";

// The toolkit reports a display it cannot reach as a fatal error and aborts with a core dump.
// Its own connection is the check: while the application object connects, the toolkit's
// messages are held back; when the connection fails the player gets one plain sentence and
// the program ends, otherwise the messages are passed on as they came. A second connection
// of our own made before the toolkit's would cost the start-up a server round trip and, on a
// server with no other client, a server reset.
class DisplayCheck {
 public:
  DisplayCheck() { qInstallMessageHandler(&DisplayCheck::Hold); }
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;
  ~DisplayCheck() { Release(); }

  // The toolkit is connected: its messages go their usual way again.
  static void Release() {
    // The usual handler first, so that a message that finds nothing held any more can be
    // passed on without coming back here.
    qInstallMessageHandler(nullptr);
    std::vector<Held> held;
    {
      const std::lock_guard lock(mutex_);
      holding_ = false;
      held.swap(held_);
    }
    for (const Held& m : held) Pass(m);
  }

 private:
  struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
  };

  static void Pass(const Held& m) {
    const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                     m.category.constData());
    qt_message_output(m.type, context, m.text);
  }

  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Held m{type, context.file, context.function, context.category, context.line, text};
    if (type != QtFatalMsg) {
      const std::lock_guard lock(mutex_);
      if (holding_) {
        noDisplay_ = noDisplay_ || text.contains(QLatin1String("could not connect to display"));
        held_.push_back(std::move(m));
        return;
      }
    } else {
      bool noDisplay = false;
      {
        const std::lock_guard lock(mutex_);
        noDisplay = noDisplay_;
      }
      if (noDisplay) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
      }
      Release();
    }
    Pass(m);
  }

  static inline std::mutex mutex_;
  static inline bool holding_ = true;
  static inline bool noDisplay_ = false;
  static inline std::vector<Held> held_;
};

// With ZELKOR_FIRST_PAINT_PROBE set, the program says "painted" on standard output as soon as
// the main window has painted its first frame, and ends: the start-up benchmark times that.
class FirstPaintProbe : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      Mark("first paint");
      // After the paint the frame still has to reach the screen; the next turn of the loop
      // comes after that.
      QTimer::singleShot(0, [] {
        Mark("first frame on screen");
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

// The start-up steps that the first frame does not need run right after it: when the main
// window has painted, or sooner, before the first input event or close request that reaches
// the program, so that no command ever finds a window missing.
class AfterFirstFrame : public QObject {
 public:
  AfterFirstFrame(QWidget& window, std::function<void()> steps)
      : window_(window), steps_(std::move(steps)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  void Run() {
    if (done_) return;
    done_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    steps_();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Paint:
        if (!painted_ && watched->isWidgetType() &&
            (watched == &window_ || window_.isAncestorOf(static_cast<QWidget*>(watched)))) {
          painted_ = true;
          // The next turn of the loop, once the frame has gone to the screen.
          QTimer::singleShot(0, this, [this] { Run(); });
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
      case QEvent::Close:
        Run();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QWidget& window_;
  std::function<void()> steps_;
  bool painted_ = false;
  bool done_ = false;
};

}  // namespace

using zelkor::CursorId;
using zelkor::CursorSlot;
using zelkor::TApplication;
using zelkor::TfrmMain;

int main(int argc, char** argv) {
  sinceMain.start();
  if (const char* option = AnsweringOption(argc, argv)) {
    if (std::strcmp(option, "--help") == 0) {
      std::fputs(kUsage, stdout);
    } else {
      std::printf("Zelkor %s\n", zelkor::kVersion);
    }
    return 0;
  }
  // Installed, the launcher names the packaged files, and the game works in the player's data
  // folder. It is ready before the display is looked for; what it cannot keep is said at once
  // on standard error and, once the main window stands, in the error box.
  std::optional<zelkor::DataFolder> dataFolder;
  if (const char* share = std::getenv("ZELKOR_SHARE_DIR"); share != nullptr && *share == '/') {
    dataFolder = zelkor::PrepareDataFolder(std::string(share) + "/" + zelkor::kMusicFileName);
    unsetenv("ZELKOR_SHARE_DIR");
    for (const zelkor::DataFolderFailure& failure : dataFolder->Failures) {
      std::fprintf(stderr, "zelkor: %s.\n", failure.Text().toLocal8Bit().constData());
    }
  }

  std::optional<DisplayCheck> displayCheck;
  if (UsesX11()) displayCheck.emplace();
  Mark("application object: start");
  TApplication app(argc, argv);
  displayCheck.reset();
  Mark("application object: made");
  // The toolkit's font database reads every face the system has before the first text that
  // it lays out. The first frame needs none of it (its captions are drawn from a face that
  // fontconfig matched); it fills on a thread of its own from the first frame on, beside the
  // music's loading, and the first text of the other windows waits only for what is left.
  std::thread fontDatabase;
  std::future<zelkor::ui::MainPictures> pictures;
  // Neither of the two slowest steps before the first frame needs the display or the toolkit,
  // and both run on threads of their own while the main window is made and shown. Reading the
  // font configuration: only the first caption waits for what is left of it. Not before the
  // application object stands: beside the toolkit's connecting and loading its plugins it was
  // measured to hold that up by more than it took. Decoding the main window's pictures: not
  // before the application object stands either, as building it rewrites the plugin paths that
  // decoding reads, and a decoder reading them meanwhile crashes.
  auto startHelpers = [&pictures] {
    zelkor::ReadFontConfigurationAhead();
    pictures = std::async(std::launch::async, [] {
      zelkor::ui::MainPictures loaded = zelkor::ui::MainPictures::Load();
      Mark("main window's pictures decoded");
      return loaded;
    });
  };
  // The desktop's accessibility bridge, made now: the first window shown would make it
  // otherwise, and wait there for its connection to the session's message bus. Without a session
  // bus the message bus library forks a launcher then. The C library's allocator stays usable in
  // a child forked while other threads allocate, so the decoding and the font configuration start
  // first and the bridge waits for its bus beside them; the address sanitizer's allocator does
  // not (the child hangs before it runs the launcher), so under it the bridge comes first.
  constexpr bool kForkSafeAllocator = !kAddressSanitizer;
  if (kForkSafeAllocator) startHelpers();
  QAccessible::isActive();
  Mark("accessibility bridge made");
  if (!kForkSafeAllocator) startHelpers();
  if (TApplication::platformName() == QLatin1String("wayland")) {
    std::fputs(
        "zelkor: as a native Wayland window the game can neither stay on top nor open centred; "
        "started without QT_QPA_PLATFORM=wayland it runs through XWayland (X11), which can.\n",
        stderr);
  }
  TApplication::setApplicationName(QStringLiteral("ZELKOR"));
  TApplication::setApplicationVersion(QString::fromLatin1(zelkor::kVersion));
  TApplication::setOrganizationName(QStringLiteral("Marvolden Group"));
  // The desktop entry's name (dist/), which a Wayland desktop takes as the app id and an X11
  // one matches with the entry's StartupWMClass, the application's name above.
  TApplication::setDesktopFileName(QStringLiteral("example.marvolden.Zelkor"));
  FirstPaintProbe probe;

  // The title is the error box's caption, so it stands before the first step that can fail,
  // and the window has its own title before it is first shown, so the taskbar never shows it
  // untitled.
  app.SetTitle(QString::fromLatin1(kTitle));
  // Every window's texts are made in the player's language, so it is chosen before the first.
  zelkor::ui::InstallTranslations();
  Mark("translations installed");

  // Every step of the start-up runs as a handler does: a failure is shown in the error box and
  // the program goes on without what the step would have made. Without the main window there
  // is nothing to go on with.
  // The main window first: being created first makes it the application's main window.
  std::unique_ptr<TfrmMain> frmMain;
  Mark("main window: start");
  if (!TApplication::RunHandler([&] {
        zelkor::ui::MainEnvironment desktop = zelkor::ui::MainEnvironment::Desktop();
        desktop.MusicAfterFirstFrame = true;
        if (dataFolder) {
          desktop.MusicFileName = dataFolder->MusicFile;
          if (!dataFolder->InFolder) desktop.ScoreFileName.clear();
        }
        frmMain = std::make_unique<TfrmMain>(std::move(desktop), pictures.get());
      })) {
    return 1;
  }
  Mark("main window: made");
  app.SetMainWindow(frmMain.get());
  // The end of the session closes the main window as Quit does, which saves the table.
  const zelkor::SessionEnd sessionEnd(
      [&] {
        if (frmMain->isVisible()) frmMain->EndSession(false);
        TApplication::quit();
      },
      [&] {
        frmMain->EndSession(true);
        if (fontDatabase.joinable()) fontDatabase.join();
      });
  frmMain->setWindowTitle(app.Title());
  // The rest in its order once the first frame is on screen: the music, then the other three
  // windows, which belong to the main window, so they stay above it and go with it.
  // Loading the audio libraries takes the dynamic loader's lock for its whole length, and the
  // toolkit needs that lock for every plugin it loads, every thread it starts and every first
  // call into a plugin, up to the frame's reaching the screen: on a helper thread beside the
  // start-up the loading held up the first frame by more than it took. So the music, their
  // first user, loads them here.
  AfterFirstFrame rest(*frmMain, [&] {
    Mark("after the first frame: start");
    // The icon first, for the taskbar. Decoding it and handing its five sizes to the window
    // system beside the first frame held the frame up by more than a player can see of a
    // taskbar entry without its icon for a few milliseconds.
    TApplication::setWindowIcon(zelkor::assets::MainIcon());
    Mark("icon made");
    // The other windows' pictures are not in the first frame: they decode while the music
    // loads, and share the processor with nothing the first frame waits for.
    std::future<QImage> aboutPicture = std::async(std::launch::async, &zelkor::TfrmAbout::Picture);
    std::future<QImage> howToPlayPicture =
        std::async(std::launch::async, &zelkor::TfrmHowToPlay::Picture);
    fontDatabase = std::thread([] {
      zelkor::ReadFontConfiguration();
      QFontDatabase::families();
      Mark("font database filled");
    });
    TApplication::RunHandler([&] { frmMain->Controller().OpenMusic(); });
    Mark("music started");
    zelkor::TfrmAbout* frmAbout = nullptr;
    zelkor::TfrmHighScores* frmHighScores = nullptr;
    zelkor::TfrmHowToPlay* frmHowToPlay = nullptr;
    TApplication::RunHandler(
        [&] { frmAbout = new zelkor::TfrmAbout(frmMain.get(), aboutPicture.get()); });
    TApplication::RunHandler([&] { frmHighScores = new zelkor::TfrmHighScores(frmMain.get()); });
    TApplication::RunHandler(
        [&] { frmHowToPlay = new zelkor::TfrmHowToPlay(frmMain.get(), howToPlayPicture.get()); });
    if (frmAbout != nullptr) {
      TApplication::RunHandler([&] { frmAbout->PrepareAnimation(zelkor::SystemDefaultLangId()); });
    }
    TApplication::RunHandler([] {
      CursorSlot::Set(zelkor::assets::LoadCursor(QStringLiteral("CROSS")));
      CursorSlot::Set(zelkor::assets::LoadCursor(32761), CursorId::HandPoint);
    });
    Mark("after the first frame: done");
  });
  // Installed after the rest's filter, so it sees the first paint first and its notice comes
  // first.
  if (qEnvironmentVariableIsSet("ZELKOR_FIRST_PAINT_PROBE")) {
    app.installEventFilter(&probe);
  }

  // Centred as it is shown, before its system handle is made, so that the window system's
  // window is made where it opens.
  frmMain->show();
  Mark("main window: shown");
  if (dataFolder && !dataFolder->Failures.empty()) {
    QTimer::singleShot(0, [&dataFolder] {
      QString text;
      for (const zelkor::DataFolderFailure& failure : dataFolder->Failures) {
        text += (text.isEmpty() ? QString() : QStringLiteral(".\n")) + failure.Text();
      }
      TApplication::ShowError(text);
    });
  }
  const int result = app.exec();
  if (fontDatabase.joinable()) fontDatabase.join();
  return result;
}
