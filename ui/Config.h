// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <array>

// Values that only the maker can supply: the pages of its games, its web site, its support
// address and the rights notice of the About card.
namespace zelkor::config {

struct GameLink {
  const char* Caption;
  const char* Url;
};

// Entry 0 is this game; entries 1 to 3 are the three sibling games.
inline constexpr std::array<GameLink, 4> GameLinks{{
    {"Marvolden Zelkor", "https://www.marvolden.example/games/zelkor/"},
    {"Marvolden Gopher", "https://www.marvolden.example/games/gopher/"},
    {"Marvolden Lines", "https://www.marvolden.example/games/lines/"},
    {"Marvolden Solitaire", "https://www.marvolden.example/games/solitaire/"},
}};

inline constexpr const char* WebSiteUrl = "https://www.marvolden.example/";
inline constexpr const char* SupportEmail = "support@marvolden.example";
// Seven spaces after the first word leave room for the (c) sign drawn over them.
// Both are shown in the player's language (the About card's translations).
inline constexpr const char* RightsNotice = QT_TRANSLATE_NOOP(
    "zelkor::TfrmAbout", "Copyright       2003-2026 Marvolden Group. All rights reserved.");
inline constexpr const char* FreewareText = QT_TRANSLATE_NOOP("zelkor::TfrmAbout", "Freeware");

}  // namespace zelkor::config
