// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A PulseAudio of a test's or a benchmark's own, recorded at its monitor with parec.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/xsession/XSession.h"

namespace zelkor::e2e {

// A PulseAudio of the test's own: one null sink, "game", and the native protocol on a socket in
// its folder.
class PrivateServer {
 public:
  PrivateServer() = default;
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;
  ~PrivateServer() { Stop(); }

  static bool Installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
  }
  // Where clients find it, whether it runs or not.
  QString Address() const { return QStringLiteral("unix:") + Socket(); }

  // Starts it and waits until its socket is there.
  bool Start() {
    Stop();
    QFile::remove(Socket());
    server_.setProcessEnvironment(Environment());
    server_.setProgram(QStringLiteral("pulseaudio"));
    server_.setArguments({QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                          QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--disable-shm=yes"), QStringLiteral("-L"),
                          QStringLiteral("module-null-sink sink_name=game rate=44100"),
                          QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                          QStringLiteral("--log-target=file:") + dir_.filePath("server.log")});
    server_.start();
    return server_.waitForStarted(10000) &&
           WaitUntil([&] { return QFile::exists(Socket()); }, 20000);
  }

  void Stop() {
    StopRecording();
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(10000)) server_.kill();
      server_.waitForFinished(5000);
    }
  }

  // Records the sink's monitor, 16-bit stereo at 44.1 kHz, into a new file.
  bool Record() {
    StopRecording();
    recording_ = dir_.filePath(QStringLiteral("monitor-%1.raw").arg(++recordings_));
    recorder_.setProcessEnvironment(Environment());
    recorder_.setStandardOutputFile(recording_);
    recorder_.start(
        QStringLiteral("parec"),
        {QStringLiteral("--latency-msec=20"), QStringLiteral("--process-time-msec=10"),
         QStringLiteral("--device=game.monitor"), QStringLiteral("--format=s16le"),
         QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"), QStringLiteral("--raw")});
    return recorder_.waitForStarted(10000);
  }

  void StopRecording() {
    if (recorder_.state() != QProcess::NotRunning) {
      recorder_.terminate();
      recorder_.waitForFinished(5000);
    }
  }

  // The left channel of what the recording holds so far.
  std::vector<int16_t> Recorded() const {
    QFile file(recording_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<int16_t> left(static_cast<size_t>(bytes.size()) / 4);
    for (size_t i = 0; i < left.size(); ++i) {
      std::memcpy(&left[i], bytes.constData() + 4 * i, sizeof(int16_t));
    }
    return left;
  }
  // Both channels.
  std::vector<int16_t> RecordedFrames() const {
    QFile file(recording_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<int16_t> both(static_cast<size_t>(bytes.size()) / 2);
    std::memcpy(both.data(), bytes.constData(), both.size() * sizeof(int16_t));
    return both;
  }

 private:
  QString Socket() const { return dir_.filePath(QStringLiteral("pulse/native")); }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("pulse")));
    env.insert(QStringLiteral("PULSE_SERVER"), Address());
    env.remove(QStringLiteral("DISPLAY"));
    return env;
  }

  QTemporaryDir dir_;
  QProcess server_;
  QProcess recorder_;
  QString recording_;
  int recordings_ = 0;
};

}  // namespace zelkor::e2e
