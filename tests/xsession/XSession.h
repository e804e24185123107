// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zelkor::e2e {

// A private X server for driving the real program from outside, as a player would: Xvfb on a
// display of its own, the program started on it, and the pointer, keys, windows and
// screenshots reached through xdotool, xwininfo and ImageMagick's import. Pointer and keys go
// through the XTEST extension, as a player's own do: to the window under the pointer and to the
// window that has the keyboard.
//
// Every wait here is for the state itself and is bounded; the bounds are meant for a slow
// machine that is busy with other work, where each step may take many times its usual time.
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
  // and its tools (wmctrl, xprop, xev) when one is asked for.
  static bool ToolsInstalled(Manager manager = Manager::None);

  // Starts Xvfb with one screen of the given size and a black root window, on the first free
  // display, which the server picks itself (-displayfd); then the window manager, if any, and
  // waits until it manages the windows mapped from then on: it has run its start-up command,
  // and a probe window mapped afterwards has been managed, framed and let go again.
  explicit XSession(QSize screen = QSize(1024, 768), Manager manager = Manager::None);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return !display_.isEmpty(); }
  // What did not come when the session could not start; empty when it could.
  QString Failure() const { return failure_; }
  QString Display() const { return display_; }
  QSize ScreenSize() const { return screen_; }
  // The environment the program and the tools run in: DISPLAY of this server, no audio device,
  // the C locale with UTF-8.
  QProcessEnvironment Environment() const;

  // Starts the program on this display in the working directory; extra variables are added
  // to, or replace, those of Environment().
  bool Start(const QString& program, const QStringList& arguments, const QString& workingDir,
             const QProcessEnvironment& extra = {});
  QProcess& Program() { return *program_; }
  // Waits for the program to end by itself; false if it still runs after the time.
  bool WaitForExit(int timeoutMs);

  // Every mapped window whose title is exactly `title`, from a search of the whole tree that
  // ran to its end: one that meets a window destroyed meanwhile (BadWindow) breaks off and is
  // done again.
  QList<unsigned long> MappedWindows(const QString& title);
  // The first mapped window whose title is exactly `title`, waiting for it; 0 when none came.
  // Under a window manager only a window that it manages and has framed counts: mapped alone,
  // a window may not yet have its place, its frame or its properties from the manager.
  unsigned long FindWindow(const QString& title, int timeoutMs = kPatienceMs);
  // Whether the window is off the screen for good: unmapped (or inside an unmapped frame) or
  // destroyed, as the server says of that very window. A search by title that finds nothing is
  // no proof: the search itself can miss a window while others come and go.
  bool Gone(unsigned long window);
  // Whether the window manager manages the window: its state is normal (WM_STATE) and it has
  // been framed (_NET_FRAME_EXTENTS). Always false without a window manager.
  bool Managed(unsigned long window);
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
  // Key presses and releases (xdotool key names: "Escape", "shift+Escape", "ctrl+a") to the
  // window that has the keyboard, whichever it is: call Focus first where that matters.
  bool Key(const QString& keys);
  // Gives the window the keyboard, unless it has it already: through the window manager where
  // one runs, as a click on the window would; on a bare server, where nobody else does, by
  // setting the input focus. Then waits until the server reports the focus on it.
  bool Focus(unsigned long window, int timeoutMs = kPatienceMs);
  // The window that has the keyboard, or 0 when none does (or the pointer's window does).
  unsigned long FocusedWindow();

  // The whole screen; also saved as a PNG when a path is given.
  QImage Screenshot(const QString& savePath = {});

  // Runs an X tool against this display and waits for it.
  Result Run(const QString& tool, const QStringList& arguments, int timeoutMs = kPatienceMs);

  // How long one step (a window that comes or goes, a frame, a tool's answer) may take on a
  // slow machine under full load before a wait gives up.
  static constexpr int kPatienceMs = 60000;

 private:
  bool StartOpenbox();
  bool ProbeManaged();

  QString failure_;
  QTemporaryDir scratch_;
  QSize screen_;
  QString display_;
  std::unique_ptr<QProcess> server_;
  std::unique_ptr<QProcess> manager_;
  std::unique_ptr<QProcess> program_;
};

// Waits in small steps, keeping the caller's event loop alive, until `ready` answers true.
bool WaitUntil(const std::function<bool()>& ready, int timeoutMs);

}  // namespace zelkor::e2e
