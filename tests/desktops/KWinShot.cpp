// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves what KWin shows on its screen, through its ScreenShot2 service, as a PNG file:
//   kwin-shot FILE.png
// Root-window screenshots through XWayland are empty, and a native Wayland client cannot read
// the screen; the compositor's own capture is what the player sees.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kwin-shot FILE.png\n");
    return 2;
  }
  int fds[2];
  if (pipe(fds) != 0) return 1;
  // The compositor writes the pixels once it has answered, from a thread of its own; read
  // them to the end meanwhile.
  QByteArray data;
  std::thread reader([&data, fd = fds[0]] {
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
  });
  QDBusMessage answer;
  {
    // The message holds a copy of the pipe's writing end: it must be gone for the end of the
    // pixels to show.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureActiveScreen"));
    call << QVariantMap{{QStringLiteral("native-resolution"), true}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    close(fds[1]);
    answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 15000);
  }
  if (answer.type() != QDBusMessage::ReplyMessage) {
    std::fprintf(stderr, "kwin-shot: %s\n", qPrintable(answer.errorMessage()));
    std::_Exit(1);  // the reader may wait for ever on a pipe nobody writes
  }
  reader.join();
  close(fds[0]);
  const QDBusPendingReply<QVariantMap> reply(QDBusPendingCall::fromCompletedCall(answer));
  const QVariantMap results = reply.value();
  const int width = results.value(QStringLiteral("width")).toInt();
  const int height = results.value(QStringLiteral("height")).toInt();
  const int stride = results.value(QStringLiteral("stride")).toInt();
  const auto format = static_cast<QImage::Format>(results.value(QStringLiteral("format")).toInt());
  if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height) {
    std::fprintf(stderr, "kwin-shot: no picture came (%lld bytes)\n",
                 static_cast<long long>(data.size()));
    return 1;
  }
  const QImage shot(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                    format);
  return shot.convertToFormat(QImage::Format_RGB32).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
