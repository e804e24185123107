// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

// The playfield's cells and picture buttons: how many, how big and where the main window puts
// them. The picture generator marks and shades the sea for these places and draws the buttons'
// pictures around their keys, the window places its cells and buttons on them and the engine
// cuts its ship frames at the cell size, so every part reads them from here.
namespace zelkor {

constexpr int kCellCount = 9;
constexpr int kCellSize = 50;  // pixels, both ways

struct CellPlace {
  int Left, Top;
};
constexpr std::array<CellPlace, kCellCount> kCellPlaces{{
    {24, 184},
    {112, 224},
    {176, 272},
    {336, 168},
    {192, 176},
    {448, 184},
    {536, 208},
    {264, 224},
    {408, 256},
}};

// A picture button's top-left corner and the colour it leaves out when it draws its pictures
// (0xAARRGGBB, alpha always opaque).
struct ButtonPlace {
  const char* Name;
  int Left, Top;
  uint32_t Key;
};
constexpr int kButtonWidth = 74;
constexpr int kButtonHeight = 50;
constexpr std::array<ButtonPlace, 7> kButtonPlaces{{
    {"btnPlay", 16, 376, 0xffc0c0c0u},
    {"btnPause", 96, 404, 0xff00ffffu},
    {"btnClose", 188, 420, 0xffb0bec4u},
    {"btnMusic", 284, 424, 0xffffffffu},
    {"btnHighScore", 380, 420, 0xff00ffffu},
    {"btnAbout", 472, 404, 0xff00ffffu},
    {"btnOurGames", 552, 376, 0xffbfbfbfu},
}};

// The place of the button of that name; std::out_of_range for a name the table lacks.
constexpr const ButtonPlace& ButtonPlaceOf(std::string_view name) {
  for (const ButtonPlace& place : kButtonPlaces) {
    if (name == place.Name) return place;
  }
  throw std::out_of_range("no button of that name");
}

}  // namespace zelkor
