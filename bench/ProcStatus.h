// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fstream>
#include <string>

namespace zelkor::bench {

// A memory figure of a process's status in MB ("VmRSS:" resident now, "VmHWM:" at its peak), or -1
// when the kernel does not give it. `process` is "self" or a process id.
inline double StatusMB(const std::string& process, const char* field) {
  std::ifstream status("/proc/" + process + "/status");
  std::string key;
  double kb = 0;
  while (status >> key) {
    if (key == field && status >> kb) return kb / 1024;
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

}  // namespace zelkor::bench
