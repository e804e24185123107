// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCursor>
#include <QImage>
#include <array>
#include <bitset>
#include <string>

#include "engine/Hooks.h"
#include "engine/Playfield.h"
#include "platform/Picture.h"
#include "render/Cells.h"
#include "ui/Pictures.h"

class QWidget;

namespace zelkor {
class TElSpeedButton;
class TfcImageForm;
class TfcLabel;
}  // namespace zelkor

namespace zelkor::ui {

// The face of the main window: every control on it (the shaped sea picture, the nine cells,
// the two counters and their captions, the statistics labels, the seven picture buttons and
// the title strip with its three pictures) and what is drawn on them. It owns the cells'
// pictures and the sprite sheet blended into them, the counters' digit lists, the two game
// cursors and the gathering of a ship tick's repaints into one pass. It runs no command: the
// window connects the controls to the commands and the shots.
class MainPlayfield {
 public:
  // Creates the controls on `window`, in their stacking order.
  MainPlayfield(QWidget& window, const MainPictures& pictures);
  MainPlayfield(const MainPlayfield&) = delete;
  MainPlayfield& operator=(const MainPlayfield&) = delete;

  // The cell control of index 0..8, named "Image1".."Image9"; nullptr for any other index.
  TImage* Cell(int index) const;

  // The steps of the window's creation that fill the controls: the cells' sea and the sprite
  // sheet, the counters' digits, the title pictures released, and the outline last.
  void PrepareCells();
  void LoadSprites();
  void LoadCounters();
  void ReleaseTitlePictures();
  void ApplyOutline();

  // What the game draws.
  void RestoreCell(int cell);
  void BlendSprite(int cell, const zelkor::SpriteRect& rect);
  void RepaintCell(int cell);
  void DrawTime(int timeLeft);
  void DrawScore(int score);
  void SetStatisticsText(const std::string& text);
  void SetLabelVisible(zelkor::StatLabel label, bool visible);
  void SetFormCursor(zelkor::FormCursor cursor);
  void ShowFireCursor();
  void LoadCrossIntoSlot();

  // While one lives, the cells' repaints are gathered and put on screen together when it ends,
  // also when it ends in an error, or before anything else is shown meanwhile.
  class GatheredRepaints {
   public:
    explicit GatheredRepaints(MainPlayfield& playfield);
    GatheredRepaints(const GatheredRepaints&) = delete;
    GatheredRepaints& operator=(const GatheredRepaints&) = delete;
    ~GatheredRepaints();

   private:
    MainPlayfield& playfield_;
  };
  // Puts the cells repainted since the last flush on screen, in one pass.
  void FlushCells();

  // The Menu plate's two looks: pressed while the system menu is open.
  void ShowSystemPlate(bool pressed);

  // The controls the window connects to its commands.
  TfcImageForm* imgForm = nullptr;
  TElSpeedButton* btnMusic = nullptr;
  TElSpeedButton* btnClose = nullptr;
  TElSpeedButton* btnPlay = nullptr;
  TImage* imgTitle = nullptr;
  TElSpeedButton* btnAbout = nullptr;
  TElSpeedButton* btnHighScore = nullptr;
  TElSpeedButton* btnPause = nullptr;
  TfcLabel* lblScore = nullptr;
  TfcLabel* lblTime = nullptr;
  TImage* imgScore = nullptr;
  TImage* imgTime = nullptr;
  TfcLabel* lblStatistic = nullptr;
  TImage* imgMinimize = nullptr;
  TImage* imgSystem = nullptr;
  TfcLabel* lblStatisticValue = nullptr;
  TElSpeedButton* btnOurGames = nullptr;
  TImage* imgAbout = nullptr;

 private:
  TElSpeedButton* PlaceButton(const char* name);
  std::array<QImage, 10> ImageList(const QString& name) const;
  void ShowBitmap(TImage* control, const char* name);
  TImage* PlaceTitlePicture(const char* name, int left, const char* tip, const char* released,
                            const char* pressed);

  QWidget& window_;
  const MainPictures& pictures_;

  // The nine cells by index, kept from their creation: the ship clock reaches every one of
  // them each tick.
  std::array<TImage*, zelkor::kCellCount> cells_{};
  // Inside a ship tick the cells' repaints are gathered here and put on screen together when
  // the tick ends, or before anything else is shown during it.
  bool gatherRepaints_ = false;
  std::bitset<zelkor::kCellCount> pendingCells_;
  // Puts the gathered cells on screen in one pass where that shows what their repaint would.
  zelkor::PicturePass cellPass_;

  // Sea picture in the cells' 32-bit layout, the source of every cell's background.
  QImage sea_;
  // Draws the ships into the cells, keeping what it works out from the mask and the sea.
  zelkor::render::Compositor compositor_;
  QImage TargetBitmap;
  QImage MaskBitmap;
  std::array<QImage, 10> LEDImageList;
  std::array<QImage, 10> ScoreImageList;

  QCursor fireCursor_;
  QCursor crossCursor_;
};

}  // namespace zelkor::ui
