// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/MainEnvironment.h"

#include <QMenu>

#include "platform/Application.h"
#include "platform/Shell.h"

namespace zelkor::ui {

// Sets only the three desktop hooks; with ShowModal left empty, MainCommands::ShowModal falls back
// to each window's own loop.
MainEnvironment MainEnvironment::Desktop() {
  MainEnvironment env;
  // Has to block until the menu closes, because imgSystemMouseDown shows the plate released right
  // after this call.
  env.Popup = [](QMenu& menu, QPoint anchor) { menu.exec(anchor); };
  env.Minimize = [] {
    if (TApplication* app = TApplication::Instance()) {
      app->Minimize();
    }
  };
  env.OpenUrl = [](const QString& url) { ShellOpen(url); };
  return env;
}

}  // namespace zelkor::ui
