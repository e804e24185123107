// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/xsession/XSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

namespace zelkor::e2e {

// Drives a private X display by running command-line tools as child processes and parsing what
// they print. The constructor starts the server, learns its display number and, if asked, starts a
// window manager and tests it with a probe window. Environment() then hands that display to the
// program, the manager and the tools, so display_ has to be set before any of them runs. One-shot
// queries and input go through Run(), whose exit code and output the other methods interpret,
// while WaitUntil() polls for states that arrive later. A failed start leaves display_ empty and a
// reason in failure_, so callers check Ok() first.
bool WaitUntil(const std::function<bool()>& ready, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (true) {
    if (ready()) {
      return true;
    }
    // Tested after the condition, so a timeout of 0 still asks once and a state reached during the
    // last sleep still counts. The clock is read between calls alone: a slow `ready` can run past
    // the limit.
    if (deadline.hasExpired()) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents returns at once when nothing is pending; without the sleep the loop would spin
    // and take processor time from the programs it waits for.
    QThread::msleep(20);
  }
}

// Looks each tool up on the PATH without running it, and stops at the first one missing.
bool XSession::ToolsInstalled(Manager manager) {
  QStringList tools{QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("xwininfo"),
                    QStringLiteral("import")};
  if (manager == Manager::Openbox) {
    tools << QStringLiteral("openbox") << QStringLiteral("wmctrl") << QStringLiteral("xprop")
          << QStringLiteral("xev");
  }
  for (const QString& tool : tools) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      return false;
    }
  }
  return true;
}

namespace {

// A word for a command line that Openbox splits as a POSIX shell would, without a shell: the
// text stays one word whatever it holds.
QString ShellWord(const QString& text) {
  QString quoted = text;
  // A single quote cannot be escaped inside single quotes, so each one closes the word, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Whole seconds, rounded down: 60000 gives "60 s", 1500 gives "1 s".
QString Seconds(int ms) { return QString::number(ms / 1000) + QStringLiteral(" s"); }

}  // namespace

// Reports failure through failure_ and an empty display_, not by throwing. Each early return
// leaves display_ empty, which is what Ok() tests.
XSession::XSession(QSize screen, Manager manager)
    : screen_(screen), server_(std::make_unique<QProcess>()) {
  // Width, height and a colour depth of 24 bits, for example 1024x768x24.
  const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
  // -displayfd 1: the server picks a free display and writes its number to our pipe once it
  // accepts clients. -br: a black root, so what lies behind the window is plain.
  server_->start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), size, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-br"), QStringLiteral("-noreset")});
  if (!server_->waitForStarted(kPatienceMs)) {
    failure_ = QStringLiteral("Xvfb did not start");
    return;
  }
  // The number may arrive in pieces, so the output is collected until the newline that ends it.
  // Stopping at the first bytes could take display 1 for display 12.
  QByteArray number;
  WaitUntil(
      [&] {
        server_->waitForReadyRead(50);
        number += server_->readAllStandardOutput();
        // A server that has ended will not answer any more, so the wait stops early instead of
        // using up its full time.
        return number.contains('\n') || server_->state() == QProcess::NotRunning;
      },
      kPatienceMs);
  if (!number.contains('\n')) {
    failure_ = QStringLiteral("Xvfb did not name its display (accept clients) within ") +
               Seconds(kPatienceMs);
    return;
  }
  // Output "99\n" becomes ":99". This comes before StartOpenbox(), because Environment() reads
  // display_ for the manager and the probe.
  display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  if (manager == Manager::Openbox && !(StartOpenbox() && ProbeManaged())) {
    // Makes Ok() false although the server itself is running; the destructor still stops it.
    // failure_ already holds the reason from the step that failed.
    display_.clear();
  }
}

bool XSession::StartOpenbox() {
  // Openbox names its check window on the root well before it handles the windows mapped on
  // the screen: one mapped in between is never managed. It runs its start-up command once it
  // has finished starting, just before it goes on to handle events.
  if (!scratch_.isValid()) {
    failure_ = QStringLiteral("no scratch folder for the window manager's start-up signal");
    return false;
  }
  // The folder is new and belongs to this session, so the file cannot be left over from an earlier
  // run and its existence proves that this Openbox ran the command.
  const QString ready = scratch_.filePath(QStringLiteral("openbox-started"));
  manager_ = std::make_unique<QProcess>();
  manager_->setProcessEnvironment(Environment());
  // Its notes about the session and missing menus are of no interest here.
  manager_->setStandardErrorFile(QProcess::nullDevice());
  manager_->start(QStringLiteral("openbox"),
                  {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                   QStringLiteral("touch ") + ShellWord(ready)});
  if (!manager_->waitForStarted(kPatienceMs)) {
    failure_ = QStringLiteral("Openbox did not start");
    return false;
  }
  // The result is not used: the file is looked for again below, which also tells an Openbox that
  // ended early from one that is merely slow.
  WaitUntil([&] { return QFile::exists(ready) || manager_->state() == QProcess::NotRunning; },
            kPatienceMs);
  if (!QFile::exists(ready)) {
    failure_ = manager_->state() == QProcess::NotRunning
                   ? QStringLiteral("Openbox ended before it had started, exit code %1")
                         .arg(manager_->exitCode())
                   : QStringLiteral("Openbox did not run its start-up command within ") +
                         Seconds(kPatienceMs);
    return false;
  }
  return true;
}

// Follows one xev window through its life: read its id, wait until Managed() accepts it, end xev,
// then wait for the id to leave the manager's client list. Needs display_ and manager_ to be set.
bool XSession::ProbeManaged() {
  // The manager's own word, checked against what it does: a small window mapped now must be
  // managed and framed, and then let go once it is destroyed, before the program starts.
  QProcess probe;
  probe.setProcessEnvironment(Environment());
  probe.start(QStringLiteral("xev"),
              {QStringLiteral("-name"), QStringLiteral("zelkor-probe"), QStringLiteral("-geometry"),
               QStringLiteral("16x16+0+0"), QStringLiteral("-event"), QStringLiteral("structure")});
  if (!probe.waitForStarted(kPatienceMs)) {
    failure_ = QStringLiteral("the probe window (xev) did not start");
    return false;
  }
  // Its first line: "Outer window is 0x..., inner window is 0x...".
  QByteArray said;
  WaitUntil(
      [&] {
        probe.waitForReadyRead(50);
        said += probe.readAllStandardOutput();
        return said.contains('\n') || probe.state() == QProcess::NotRunning;
      },
      kPatienceMs);
  static const QRegularExpression outer(QStringLiteral("^Outer window is (0x[0-9a-fA-F]+)"));
  const auto m = outer.match(QString::fromLatin1(said));
  // Base 16 accepts the 0x prefix: "0x200001" gives 2097153. 0 stands for no id, since no window
  // has that number.
  const unsigned long id = m.hasMatch() ? m.captured(1).toULong(nullptr, 16) : 0;
  const bool managed = id != 0 && WaitUntil(
                                      [&] {
                                        // Reads and drops the events xev keeps reporting, so they
                                        // do not pile up in the process buffer during the wait.
                                        probe.readAllStandardOutput();
                                        return Managed(id);
                                      },
                                      kPatienceMs);
  // Done before the result is examined, so the probe is ended on failure too and its window does
  // not stay on the screen for the tests to find.
  probe.terminate();
  if (!probe.waitForFinished(kPatienceMs)) {
    probe.kill();
    probe.waitForFinished(kPatienceMs);
  }
  if (!managed) {
    failure_ = id == 0 ? QStringLiteral("the probe window (xev) did not name its window")
                       : QStringLiteral("Openbox did not manage and frame a probe window within ") +
                             Seconds(kPatienceMs);
    return false;
  }
  const bool released = WaitUntil(
      [&] {
        const auto clients = Numbers(0, QStringLiteral("_NET_CLIENT_LIST"));
        // An empty list counts as released, but a missing answer does not: when xprop fails, the
        // id may still be listed, so the wait goes on.
        return clients && std::find(clients->begin(), clients->end(), id) == clients->end();
      },
      kPatienceMs);
  if (!released) {
    failure_ = QStringLiteral("Openbox did not let go of the destroyed probe window within ") +
               Seconds(kPatienceMs);
  }
  return released;
}

XSession::~XSession() {
  // Clients go before the server: were the server stopped first, the program and the manager would
  // lose their display and end with connection errors. Pointers are null for whatever was not
  // started.
  for (auto* process : {program_.get(), manager_.get(), server_.get()}) {
    if (process == nullptr || process->state() == QProcess::NotRunning) {
      continue;
    }
    process->terminate();
    // A process that ignores the polite request for 3 seconds is killed, so that no server or
    // program outlives the session.
    if (!process->waitForFinished(3000)) {
      process->kill();
      process->waitForFinished(3000);
    }
  }
}

QProcessEnvironment XSession::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
  // An inherited platform choice or Wayland display could send a Qt program's windows somewhere
  // other than this X server.
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // The tests read the game's English texts, whatever language the machine that runs them has.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  // LANGUAGE is a separate list of preferred languages that setting LC_ALL does not clear.
  env.remove(QStringLiteral("LANGUAGE"));
  return env;
}

bool XSession::Start(const QString& program, const QStringList& arguments,
                     const QString& workingDir, const QProcessEnvironment& extra) {
  // Replacing an earlier QProcess destroys it, which kills its program if that still runs.
  // Program() dereferences this pointer, so it may be called only after Start().
  program_ = std::make_unique<QProcess>();
  QProcessEnvironment env = Environment();
  for (const QString& key : extra.keys()) {
    // Inserted after the defaults, so a caller's value wins, even for DISPLAY.
    env.insert(key, extra.value(key));
  }
  program_->setProcessEnvironment(env);
  program_->setWorkingDirectory(workingDir);
  program_->start(program, arguments);
  return program_->waitForStarted(kPatienceMs);
}

bool XSession::WaitForExit(int timeoutMs) {
  // The state is checked first because waitForFinished() returns false for a process that has
  // already ended. Without a Start() the answer is false.
  return program_ &&
         (program_->state() == QProcess::NotRunning || program_->waitForFinished(timeoutMs));
}

// Starting and finishing have separate limits: up to kPatienceMs to start, then timeoutMs to
// finish. The early returns hand back ExitCode -1 with empty output.
XSession::Result XSession::Run(const QString& tool, const QStringList& arguments, int timeoutMs) {
  Result result;
  QProcess process;
  process.setProcessEnvironment(Environment());
  process.start(tool, arguments);
  if (!process.waitForStarted(kPatienceMs)) {
    return result;
  }
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(kPatienceMs);
    return result;
  }
  // A crashed tool also gives -1, as its exit code means nothing, but what it printed is kept.
  result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.Out = process.readAllStandardOutput();
  result.Err = process.readAllStandardError();
  return result;
}

QList<unsigned long> XSession::MappedWindows(const QString& title) {
  // Escaped and anchored because xdotool takes a pattern: "About..." becomes ^About\.\.\.$, where
  // bare dots would match any characters.
  const QString pattern = QStringLiteral("^") + QRegularExpression::escape(title) + "$";
  QList<unsigned long> ids;
  WaitUntil(
      [&] {
        const Result r = Run(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), pattern});
        // Exit code 1 and nothing said: it looked everywhere and found none.
        if (r.ExitCode < 0 || r.Err.contains("X Error")) {
          return false;
        }
        for (const QByteArray& line : r.Out.trimmed().split('\n')) {
          // Splitting empty output still yields one empty item; it converts to 0 and is skipped.
          if (const unsigned long id = line.toULong(); id != 0) {
            ids << id;
          }
        }
        return true;
      },
      kPatienceMs);
  return ids;
}

unsigned long XSession::FindWindow(const QString& title, int timeoutMs) {
  unsigned long found = 0;
  WaitUntil(
      [&] {
        for (const unsigned long id : MappedWindows(title)) {
          // Without a manager, Managed() is false for every window, so being mapped has to be
          // enough there.
          if (manager_ == nullptr || Managed(id)) {
            found = id;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return found;
}

bool XSession::Gone(unsigned long window) {
  const Result r =
      Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
  if (r.ExitCode == 0) {
    // A window that is itself mapped inside an unmapped parent reads IsUnViewable, which also
    // counts as gone.
    return !r.Out.contains("Map State: IsViewable");
  }
  // xwininfo's words for an id that no longer names a window; any other failure proves nothing.
  return r.Err.contains("BadWindow") || r.Err.contains("No such window");
}

bool XSession::Managed(unsigned long window) {
  if (manager_ == nullptr) {
    return false;
  }
  // NormalState in the X window manager conventions; WM_STATE holds the state as its first number.
  // An iconified window has another value and so does not count as managed here.
  constexpr unsigned long kNormalState = 1;
  const auto state = Numbers(window, QStringLiteral("WM_STATE"));
  const auto extents = Numbers(window, QStringLiteral("_NET_FRAME_EXTENTS"));
  return state && !state->empty() && state->front() == kNormalState && extents &&
         extents->size() == 4;
}

std::optional<QRect> XSession::Geometry(unsigned long window) {
  const Result r =
      Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
  if (r.ExitCode != 0) {
    return std::nullopt;
  }
  const QString text = QString::fromLatin1(r.Out);
  auto field = [&](const char* name) {
    // Case matters: "Width" must not match the "Border width" line. A field that is not found
    // reads as 0.
    const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
    return re.match(text).captured(1).toInt();
  };
  return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
               field("Height"));
}

std::optional<QRect> XSession::ShapeExtents(unsigned long window) {
  const Result r = Run(QStringLiteral("xwininfo"),
                       {QStringLiteral("-shape"), QStringLiteral("-id"), QString::number(window)});
  const QRegularExpression re(
      QStringLiteral("Window shape extents:\\s+(\\d+)x(\\d+)([+-]\\d+)([+-]\\d+)"));
  const auto m = re.match(QString::fromLatin1(r.Out));
  if (r.ExitCode != 0 || !m.hasMatch()) {
    return std::nullopt;
  }
  // The tool prints size before offset, QRect takes offset first: 405x265+3-2 becomes QRect(3, -2,
  // 405, 265).
  return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
               m.captured(2).toInt());
}

namespace {

// The text after "=" in xprop's answer for one property, or nothing when the window lacks it.
std::optional<QString> PropertyValue(const XSession::Result& r) {
  const QString text = QString::fromLatin1(r.Out).trimmed();
  // For a property the window lacks, xprop prints a message without "=", so the sign's absence is
  // what tells missing from empty.
  const qsizetype eq = text.indexOf(QLatin1Char('='));
  if (r.ExitCode != 0 || eq < 0) {
    return std::nullopt;
  }
  return text.mid(eq + 1).trimmed();
}

}  // namespace

std::optional<std::vector<unsigned long>> XSession::Numbers(unsigned long window,
                                                            const QString& property) {
  // Root-window properties when no window is given. Every field as a plain number, a window
  // id too, separated by commas.
  QStringList args = window == 0 ? QStringList{QStringLiteral("-root")}
                                 : QStringList{QStringLiteral("-id"), QString::number(window)};
  // Overrides xprop's own wording for the property: 32c reads 32-bit unsigned numbers and $0+
  // prints all of them. The name appears twice, first for the format, then as the property to
  // show. "_NET_FRAME_EXTENTS = 1, 1, 20, 5" yields {1, 1, 20, 5}.
  args << QStringLiteral("-f") << property << QStringLiteral("32c") << QStringLiteral(" = $0+\n")
       << property;
  const std::optional<QString> value = PropertyValue(Run(QStringLiteral("xprop"), args));
  if (!value) {
    return std::nullopt;
  }
  std::vector<unsigned long> numbers;
  for (const QString& item : value->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const unsigned long n = item.trimmed().toULong(&ok, 0);
    if (!ok) {
      // One unreadable item voids the whole answer, so a caller cannot take a partial list for a
      // complete one.
      return std::nullopt;
    }
    numbers.push_back(n);
  }
  return numbers;
}

// Leaves the format to xprop, which prints atoms by name. A missing property and an empty one both
// give an empty list.
QStringList XSession::Atoms(unsigned long window, const QString& property) {
  const std::optional<QString> value = PropertyValue(
      Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), property}));
  QStringList atoms;
  if (value) {
    for (const QString& atom : value->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      atoms << atom.trimmed();
    }
  }
  return atoms;
}

std::vector<QRect> XSession::UnmanagedWindows() {
  const Result tree =
      Run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
  // Matches the child lines, which begin with blanks and an id; the heading lines have words
  // there.
  static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "));
  std::vector<QRect> found;
  for (const QString& line : QString::fromLatin1(tree.Out).split(QLatin1Char('\n'))) {
    const auto m = child.match(line);
    if (!m.hasMatch()) {
      continue;
    }
    const QString id = m.captured(1);
    const QString info =
        QString::fromLatin1(Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).Out);
    if (info.contains(QStringLiteral("Map State: IsViewable")) &&
        info.contains(QStringLiteral("Override Redirect State: yes"))) {
      // This asks the server again, so a pop-up that closed since the check above gives no
      // geometry and is left out.
      if (const auto geometry = Geometry(id.toULong(nullptr, 16))) {
        found.push_back(*geometry);
      }
    }
  }
  return found;
}

bool XSession::MoveTo(QPoint screen) {
  return Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screen.x()),
                                         QString::number(screen.y())})
             .ExitCode == 0;
}

bool XSession::Click(QPoint screen, int button) {
  // xdotool clicks wherever the pointer is, so a failed move stops here instead of clicking on
  // something else.
  return MoveTo(screen) &&
         Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)})
                 .ExitCode == 0;
}

// Leaves the button down until Release(); MoveTo() calls in between make a drag.
bool XSession::Press(QPoint screen, int button) {
  return MoveTo(screen) &&
         Run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QString::number(button)})
                 .ExitCode == 0;
}

bool XSession::Release(int button) {
  return Run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QString::number(button)})
             .ExitCode == 0;
}

bool XSession::Key(const QString& keys) {
  // Without --window: xdotool then types through XTEST, which the server hands to the window
  // with the keyboard. A key sent to a window by its id (XSendEvent) can meet an id that is
  // already gone, and some programs drop such events.
  return Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}).ExitCode == 0;
}

unsigned long XSession::FocusedWindow() {
  const Result r = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
  return r.ExitCode == 0 ? r.Out.trimmed().toULong() : 0;
}

bool XSession::Focus(unsigned long window, int timeoutMs) {
  // FocusedWindow() answers 0 when it finds none, so without this check Focus(0) could report
  // success.
  if (window == 0) {
    return false;
  }
  if (FocusedWindow() == window) {
    return true;
  }
  const QString how =
      manager_ != nullptr ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus");
  if (Run(QStringLiteral("xdotool"), {how, QString::number(window)}).ExitCode != 0) {
    return false;
  }
  // The tool's success shows that the request was made; the focus itself may arrive later.
  return WaitUntil([&] { return FocusedWindow() == window; }, timeoutMs);
}

QImage XSession::Screenshot(const QString& savePath) {
  // "png:-" writes the picture to standard output, so it arrives in r.Out without a temporary
  // file. On failure the image stays null and nothing is saved.
  const Result r = Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                  QStringLiteral("png:-")});
  QImage shot;
  if (r.ExitCode == 0) {
    shot.loadFromData(r.Out, "PNG");
  }
  if (!savePath.isEmpty() && !shot.isNull()) {
    shot.save(savePath);
  }
  return shot;
}

}  // namespace zelkor::e2e
