// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as the music file: the check must neither crash nor hang, and what it lets through
// stays playable with anything appended, since only the tracks the header announces are read.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/Smf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const char* why = zelkor::audio::WhyNotPlayable(bytes);
  if (why != nullptr) {
    if (*why == '\0') std::abort();
    return 0;
  }
  if (!bytes.startsWith("MThd")) std::abort();
  if (!zelkor::audio::IsPlayableMidiFile(bytes + QByteArray("MTrk\xFF\xFF\xFF\xFF", 8))) {
    std::abort();
  }
  return 0;
}
