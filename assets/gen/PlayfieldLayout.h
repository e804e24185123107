#pragma once

#include <QColor>

#include "engine/Playfield.h"

// Where the main window puts its cells (engine/Playfield.h) and picture buttons, which the sea
// picture marks and the button pictures are shaded for.
namespace zelkor::gen {

using zelkor::CellPlace;
using zelkor::kCellPlaces;
using zelkor::kCellSize;

struct ButtonPlace {
  const char* name;
  int left, top;
  QRgb key;  // the colour left out when the button draws its pictures
};
constexpr int kButtonWidth = 74;
constexpr int kButtonHeight = 50;
constexpr ButtonPlace kButtons[7] = {
    {"btnPlay", 16, 376, 0xffc0c0c0u},       {"btnPause", 96, 404, 0xff00ffffu},
    {"btnClose", 188, 420, 0xffb0bec4u},     {"btnMusic", 284, 424, 0xffffffffu},
    {"btnHighScore", 380, 420, 0xff00ffffu}, {"btnAbout", 472, 404, 0xff00ffffu},
    {"btnOurGames", 552, 376, 0xffbfbfbfu}};

constexpr QRgb kKeyColour = 0xfffc0404u;      // outside the window outline
constexpr QRgb kBracketColour = 0xff04fc04u;  // cell corner marks
constexpr QRgb kTitleEven = 0xff04047cu;      // title-bar rows of the sea picture
constexpr QRgb kTitleOdd = 0xff0404ccu;
constexpr int kTitleRows = 21;

}  // namespace zelkor::gen
