// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/e2e/Aiming.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRect>
#include <QThread>
#include <algorithm>
#include <csignal>

#include "assets/Resources.h"
#include "tests/e2e/ProgramTest.h"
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
  // The command name may itself hold a parenthesis, so the last one counts. In "7 (game) T 1" it
  // is at index 7 and the letter at 9.
  const qsizetype close = line.lastIndexOf(')');
  return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

}  // namespace

Freeze::Freeze(qint64 pid) : pid_(pid) {
  // kill() takes zero and negative numbers as process groups, the test's own among them, so they
  // must not reach it.
  if (pid_ <= 0 || ::kill(static_cast<pid_t>(pid_), SIGSTOP) != 0) {
    return;
  }
  // Kept apart from stopped_: even when the wait runs out the signal may still take effect, so the
  // destructor must send SIGCONT.
  sent_ = true;
  // The signal takes effect a moment later.
  stopped_ = WaitUntil([&] { return ProcessState(pid_) == 'T'; }, kPatienceMs);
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
  // For a centre of (100, 100) the cell runs from 75 to 124 both ways; bottom() and right() are
  // its last pixels, hence the <= below.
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

// The aiming part of the fixture lives here, beside what it aims with.

void ProgramTest::HitAShip() {
  PlayGame();
  ASSERT_FALSE(HasFatalFailure());
  std::array<bool, 9> firedAt{};
  int looks = 0;
  Look last;
  // The wait also ends when the program is not held or the clock shows 0; the assertions after it
  // tell these from a hit.
  const bool hit = WaitUntil(
      [&] {
        last = LookAndFire(firedAt);
        if (!last.Held || last.Score > 0 || last.Time == 0) {
          return true;
        }
        // Into the water now and then: misses count as shots too.
        if (++looks % 5 == 0) {
          session->Click(At(kWater.x(), kWater.y()));
        }
        return false;
      },
      kGameMs);
  ASSERT_TRUE(last.Held) << "the program could not be held still";
  ASSERT_TRUE(hit && last.Score > 0)
      << "no ship was hit in " << looks << " looks at the sea; the time shown last " << last.Time;
}

ProgramTest::Look ProgramTest::LookAndFire(std::array<bool, 9>& firedAt, int lastSecond) {
  Look look;
  QElapsedTimer stood;
  stood.start();
  {
    // Lives to the end of this block, so the picture, the counters and the clicks belong to one
    // moment; the sleep after it lets the game run on and take the clicks.
    const Freeze freeze(session->Program().processId());
    look.Held = freeze.Stopped();
    if (!look.Held) {
      return look;
    }
    const QImage shot = Shot();
    look.Time = Counter(shot, kTime);
    look.Score = Counter(shot, kScore);
    if (look.Time > lastSecond) {
      std::vector<QPoint> targets;
      for (std::size_t i = 0; i < kCellCentres.size(); ++i) {
        // A mark stays until the cell is seen empty, so a ship gets one click however many looks
        // it stays for.
        if (!ShowsShip(shot, origin, kCellCentres[i])) {
          firedAt.at(i) = false;  // gone: the next ship here is a new target
        } else if (!firedAt.at(i)) {
          firedAt.at(i) = true;
          targets.push_back(kCellCentres[i]);
        }
      }
      if (!targets.empty()) {
        look.Aimed = static_cast<int>(targets.size());
        EXPECT_TRUE(ClickAll(targets));
      }
    }
  }
  // The game runs for at least twice as long as it stood: 350 ms of standing give 700 ms here, 50
  // ms give the minimum of 200.
  QThread::msleep(static_cast<unsigned long>(std::max<qint64>(200, 2 * stood.elapsed())));
  return look;
}

}  // namespace zelkor::e2e
