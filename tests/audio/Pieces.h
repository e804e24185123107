// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small sound data made in code for the audio tests: Standard MIDI Files and WAVE files.

#include <QByteArray>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zelkor::audio::testing {

inline QByteArray Be(uint32_t value, int bytes) {
  QByteArray out;
  for (int i = bytes - 1; i >= 0; --i) {
    out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  return out;
}

inline QByteArray Le(uint32_t value, int bytes) {
  QByteArray out;
  for (int i = 0; i < bytes; ++i) {
    out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  return out;
}

// A variable-length quantity as the MIDI file format writes it.
inline QByteArray Vlq(uint32_t value) {
  QByteArray out(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) {
    out.prepend(static_cast<char>(0x80 | (value & 0x7F)));
  }
  return out;
}

inline QByteArray Chunk(const char* type, const QByteArray& body) {
  return QByteArray(type, 4) + Be(static_cast<uint32_t>(body.size()), 4) + body;
}

inline QByteArray Header(uint16_t format, uint16_t tracks, uint16_t division = 480) {
  return Chunk("MThd", Be(format, 2) + Be(tracks, 2) + Be(division, 2));
}

// The events of one track: each a delta time in ticks and the event's bytes.
class Track {
 public:
  Track& Event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    body_ += Vlq(delta);
    for (uint8_t b : bytes) {
      body_.append(static_cast<char>(b));
    }
    return *this;
  }
  Track& NoteOn(uint32_t delta, uint8_t key) { return Event(delta, {0x90, key, 100}); }
  Track& NoteOff(uint32_t delta, uint8_t key) { return Event(delta, {0x80, key, 0}); }
  Track& End(uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0x00}); }
  QByteArray Body() const { return body_; }
  QByteArray Chunk() const { return testing::Chunk("MTrk", body_); }

 private:
  QByteArray body_;
};

// A format-0 file with one track. At the default tempo (120 beats a minute) and 480 ticks a
// beat, 960 ticks last one second.
inline QByteArray MidiFile(const Track& track) { return Header(0, 1) + track.Chunk(); }

constexpr uint32_t kTicksPerSecond = 960;

// A complete RIFF WAVE file of 16-bit stereo PCM at the output's rate, both channels the same.
inline QByteArray WaveFile(const std::vector<int16_t>& samples, uint32_t rate = 44100) {
  QByteArray data;
  for (int16_t s : samples) {
    data += Le(static_cast<uint16_t>(s), 2) + Le(static_cast<uint16_t>(s), 2);
  }
  const QByteArray format =
      Le(1, 2) + Le(2, 2) + Le(rate, 4) + Le(rate * 4, 4) + Le(4, 2) + Le(16, 2);
  const QByteArray body = QByteArray("WAVE") + QByteArray("fmt ") + Le(16, 4) + format +
                          QByteArray("data") + Le(static_cast<uint32_t>(data.size()), 4) + data;
  return QByteArray("RIFF") + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

}  // namespace zelkor::audio::testing
