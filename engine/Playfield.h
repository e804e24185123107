#pragma once

#include <array>

// The playfield's cells: how many, how big and where the main window puts them. The picture
// generator marks and shades the sea for these places, the window places its cells on them and
// the engine cuts its ship frames at this size, so every part reads them from here.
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

}  // namespace zelkor
