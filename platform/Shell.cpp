#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace zelkor {

void ShellOpen(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

}  // namespace zelkor
