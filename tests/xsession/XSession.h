#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zelkor::e2e {

// A private X server for driving the real program from outside, as a player would: Xvfb on a
// display of its own, the program started on it, and the pointer, keys, windows and
// screenshots reached through xdotool, xwininfo and ImageMagick's import.
class XSession {
 public:
  struct Result {
    int ExitCode = -1;  // -1 when the tool did not start or did not finish in time
    QByteArray Out;
    QByteArray Err;
  };

  // What manages the windows on the display: nothing (a bare server, where the program
  // places, stacks and focuses its windows alone), or Openbox with its stock settings.
  enum class Manager { None, Openbox };

  // True when Xvfb and the X tools this driver uses are on the PATH, with the window manager
  // and its tools (wmctrl, xprop) when one is asked for.
  static bool ToolsInstalled(Manager manager = Manager::None);

  // Starts Xvfb with one screen of the given size and a black root window, on the first free
  // display, which the server picks itself (-displayfd); then the window manager, if any, and
  // waits until it has taken the screen.
  explicit XSession(QSize screen = QSize(1024, 768), Manager manager = Manager::None);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return !display_.isEmpty(); }
  QString Display() const { return display_; }
  QSize ScreenSize() const { return screen_; }
  // The environment the program and the tools run in: DISPLAY of this server, no audio device.
  QProcessEnvironment Environment() const;

  // Starts the program on this display in the working directory; extra variables are added
  // to, or replace, those of Environment().
  bool Start(const QString& program, const QStringList& arguments, const QString& workingDir,
             const QProcessEnvironment& extra = {});
  QProcess& Program() { return *program_; }
  // Waits for the program to end by itself; false if it still runs after the time.
  bool WaitForExit(int timeoutMs);

  // The first mapped window whose title is exactly `title`, waiting for it; 0 when none came.
  unsigned long FindWindow(const QString& title, int timeoutMs = 15000);
  // Place and size of a window on the screen.
  std::optional<QRect> Geometry(unsigned long window);
  // The extents of a shaped window's outline, relative to the window; nothing when the window
  // has no shape of its own.
  std::optional<QRect> ShapeExtents(unsigned long window);
  // A window property of 32-bit numbers (_MOTIF_WM_HINTS, _NET_FRAME_EXTENTS); nothing when
  // the window does not have it.
  std::optional<std::vector<unsigned long>> Numbers(unsigned long window, const QString& property);
  // The names in a window property of atoms (_NET_WM_ALLOWED_ACTIONS, _NET_WM_STATE).
  QStringList Atoms(unsigned long window, const QString& property);
  // Place and size of every mapped window that no window manager handles (override-redirect):
  // pop-up menus, tooltips, the drag frame.
  std::vector<QRect> UnmanagedWindows();

  bool MoveTo(QPoint screen);
  bool Click(QPoint screen, int button = 1);
  bool Press(QPoint screen, int button = 1);
  bool Release(int button = 1);
  bool Key(const QString& keys);  // xdotool key names: "Escape", "shift+Escape"

  // The whole screen; also saved as a PNG when a path is given.
  QImage Screenshot(const QString& savePath = {});

  // Runs an X tool against this display and waits for it.
  Result Run(const QString& tool, const QStringList& arguments, int timeoutMs = 10000);

 private:
  QSize screen_;
  QString display_;
  std::unique_ptr<QProcess> server_;
  std::unique_ptr<QProcess> manager_;
  std::unique_ptr<QProcess> program_;
};

// Waits in small steps, keeping the caller's event loop alive, until `ready` answers true.
bool WaitUntil(const std::function<bool()>& ready, int timeoutMs);

}  // namespace zelkor::e2e
