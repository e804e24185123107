// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace zelkor {

// Opens a web page or a mail address with the system's default handler; the result is not
// looked at.
void ShellOpen(const QString& url);

}  // namespace zelkor
