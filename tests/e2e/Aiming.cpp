#include "tests/e2e/Aiming.h"

#include <QFile>
#include <QRect>
#include <csignal>

#include "assets/Resources.h"
#include "tests/xsession/XSession.h"

namespace zelkor::e2e {
namespace {

// The state letter of /proc/PID/stat, which follows the parenthesised command name.
char ProcessState(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) {
    return '?';
  }
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

}  // namespace

Freeze::Freeze(qint64 pid) : pid_(pid) {
  if (pid_ <= 0 || ::kill(static_cast<pid_t>(pid_), SIGSTOP) != 0) {
    return;
  }
  sent_ = true;
  // The signal takes effect a moment later.
  stopped_ = WaitUntil([&] { return ProcessState(pid_) == 'T'; }, 10000);
}

Freeze::~Freeze() {
  if (sent_) {
    ::kill(static_cast<pid_t>(pid_), SIGCONT);
  }
}

bool ShowsShip(const QImage& shot, QPoint origin, QPoint centre) {
  static const QImage sea =
      assets::LayoutPicture(QStringLiteral("TFRMMAIN"), QStringLiteral("imgForm"))
          .convertToFormat(QImage::Format_RGB32);
  const QRect cell(centre - QPoint(25, 25), QSize(50, 50));
  if (!shot.rect().contains(cell.translated(origin)) || !sea.rect().contains(cell)) {
    return false;
  }
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) {
      if (shot.pixel(origin + QPoint(x, y)) != sea.pixel(x, y)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace zelkor::e2e
