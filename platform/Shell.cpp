// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace zelkor {

void ShellOpen(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

}  // namespace zelkor
