// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/MainPlayfield.h"

#include <QCoreApplication>
#include <QWidget>
#include <span>

#include "assets/Resources.h"
#include "platform/Cursors.h"
#include "platform/ImageForm.h"
#include "platform/OutlinedLabel.h"
#include "platform/Picture.h"
#include "platform/SpeedButton.h"
#include "render/Counters.h"

namespace zelkor::ui {

namespace {

const QString kForm = QStringLiteral("TFRMMAIN");

// Presses on the pictures, labels and counters must never reach the sea below them, and none of
// them takes the keyboard, so that Esc reaches the window.
template <typename Control>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  control->setFocusPolicy(Qt::NoFocus);
  return control;
}

struct LabelSpec {
  const char* Name;
  int Left, Top, Width, Height;
  const char* Caption;
  int FontHeight;
  QColor Font, Outline;
  Qt::Alignment Alignment;
};

TfcLabel* PlaceLabel(QWidget* parent, const LabelSpec& spec) {
  auto* label = Place<TfcLabel>(parent, spec.Name, spec.Left, spec.Top, spec.Width, spec.Height);
  label->SetFont(BrushFont(spec.FontHeight));
  label->SetFontColor(spec.Font);
  label->SetOutlineColor(spec.Outline);
  label->SetAlignment(spec.Alignment);
  label->SetCaption(QString::fromLatin1(spec.Caption));
  return label;
}

const QColor kNavy(0, 0, 128);

}  // namespace

MainPlayfield::MainPlayfield(QWidget& window, const MainPictures& pictures)
    : window_(window), pictures_(pictures) {
  // Loaded once: every shot shows one and every release on a cell puts the other back.
  fireCursor_ = zelkor::assets::LoadCursor(QStringLiteral("FIRE"));
  crossCursor_ = zelkor::assets::LoadCursor(QStringLiteral("CROSS"));

  QWidget* const w = &window_;
  // The window's paints and the cells, which copy their background from the sea many times a
  // second, take it in the layout the screen takes as a plain copy; converted once, and not at
  // all when it comes so.
  sea_ = pictures_.Layout(QStringLiteral("imgForm")).convertToFormat(QImage::Format_RGB32);
  // Creation order is stacking order: each control is drawn over, and takes the mouse before,
  // the ones made before it.
  imgForm = Place<TfcImageForm>(w, "imgForm", 0, 0, 640, 480);
  imgForm->SetPicture(sea_);
  imgForm->SetTransparentColor(QColor(252, 4, 4));
  imgForm->SetRegionData(zelkor::assets::LayoutData(kForm, QStringLiteral("RegionData")));

  btnMusic = PlaceButton("btnMusic");
  btnClose = PlaceButton("btnClose");
  btnPlay = PlaceButton("btnPlay");
  imgTitle = Place<TImage>(w, "imgTitle", 45, 0, 553, 21);
  imgTitle->SetPicture(pictures_.Layout(QStringLiteral("imgTitle")));
  btnAbout = PlaceButton("btnAbout");
  btnHighScore = PlaceButton("btnHighScore");
  btnPause = PlaceButton("btnPause");
  const QColor counterOutline(144, 192, 208);
  lblScore = PlaceLabel(
      w, {"lblScore", 344, 368, 35, 20, "SCORE", 16, kNavy, counterOutline, Qt::AlignRight});
  lblTime = PlaceLabel(
      w, {"lblTime", 224, 368, 28, 20, "TIME", 16, kNavy, counterOutline, Qt::AlignRight});
  // The counters' captions are in the first frame: drawn while the rest of the window is made.
  TfcLabel::PaintAhead({lblScore, lblTime});
  imgScore = Place<TImage>(w, "imgScore", 384, 368, 34, 23);
  imgScore->SetPicture(
      pictures_.Layout(QStringLiteral("imgScore")).convertToFormat(QImage::Format_BGR888));
  imgTime = Place<TImage>(w, "imgTime", 256, 368, 34, 23);
  imgTime->SetPicture(
      pictures_.Layout(QStringLiteral("imgTime")).convertToFormat(QImage::Format_BGR888));

  for (int i = 0; i < zelkor::kCellCount; ++i) {
    const QByteArray name = "Image" + QByteArray::number(i + 1);
    auto* cell = Place<TImage>(w, name.constData(), zelkor::kCellPlaces[i].Left,
                               zelkor::kCellPlaces[i].Top, zelkor::kCellSize, zelkor::kCellSize);
    cell->SetTag(i);
    // A cell's picture covers it whole: what lies below need not be drawn first.
    cell->setAttribute(Qt::WA_OpaquePaintEvent);
    cells_[static_cast<size_t>(i)] = cell;
    CursorSlot::Bind(cell);
  }

  lblStatistic = PlaceLabel(w, {"lblStatistic", 194, 48, 126, 85, "Total shots:\r\nAccuracy:", 35,
                                kNavy, QColor(143, 183, 207), Qt::AlignRight});
  lblStatistic->hide();
  imgMinimize = PlaceTitlePicture("imgMinimize", 619,
                                  QT_TRANSLATE_NOOP("zelkor::ui::MainPlayfield", "Minimize"),
                                  "MINBTNUP", "MINBTNDN");
  imgSystem = Place<TImage>(w, "imgSystem", 0, 0, 45, 21);
  lblStatisticValue = PlaceLabel(w, {"lblStatisticValue", 330, 48, 69, 85, "0\r\n100%", 35,
                                     QColor(255, 255, 0), QColor(255, 0, 0), Qt::AlignLeft});
  lblStatisticValue->hide();
  btnOurGames = PlaceButton("btnOurGames");
  imgAbout =
      PlaceTitlePicture("imgAbout", 598, QT_TRANSLATE_NOOP("zelkor::ui::MainPlayfield", "About..."),
                        "ABOUTUP", "ABOUTDN");

  imgForm->SetCaptionBarControl(imgTitle);
  imgForm->SetDragTolerance(5);
}

TElSpeedButton* MainPlayfield::PlaceButton(const char* name) {
  const zelkor::ButtonPlace& place = zelkor::ButtonPlaceOf(name);
  auto* button = Place<TElSpeedButton>(&window_, name, place.Left, place.Top, zelkor::kButtonWidth,
                                       zelkor::kButtonHeight);
  const QString n = QString::fromLatin1(name);
  button->SetImages(pictures_.Layout(n + ".NormalImage"), pictures_.Layout(n + ".MouseInImage"),
                    pictures_.Layout(n + ".PressedImage"));
  button->SetTransparentColor(QColor::fromRgb(place.Key));
  return button;
}

std::array<QImage, 10> MainPlayfield::ImageList(const QString& name) const {
  std::array<QImage, 10> list;
  for (int i = 0; i < 10; ++i) {
    list[i] = pictures_.Layout(name + "." + QString::number(i));
  }
  return list;
}

// The title-bar pictures are resource bitmaps, loaded into their control and shown at once.
void MainPlayfield::ShowBitmap(TImage* control, const char* name) {
  control->SetPicture(pictures_.Bitmap(QString::fromLatin1(name)));
  control->Repaint();
}

// The "?" and minimize pictures: tooltips on these two only, pressed from a left press until
// any release.
TImage* MainPlayfield::PlaceTitlePicture(const char* name, int left, const char* tip,
                                         const char* released, const char* pressed) {
  auto* picture = Place<TImage>(&window_, name, left, 0, 21, 21);
  picture->setToolTip(QCoreApplication::translate("zelkor::ui::MainPlayfield", tip));
  QObject::connect(picture, &TImage::MouseDown, picture,
                   [this, picture, pressed](Qt::MouseButton button) {
                     if (button != Qt::LeftButton) return;
                     ShowBitmap(picture, pressed);
                   });
  QObject::connect(picture, &TImage::MouseUp, picture,
                   [this, picture, released] { ShowBitmap(picture, released); });
  return picture;
}

void MainPlayfield::ReleaseTitlePictures() {
  ShowBitmap(imgMinimize, "MINBTNUP");
  ShowBitmap(imgAbout, "ABOUTUP");
}

void MainPlayfield::ShowSystemPlate(bool pressed) {
  ShowBitmap(imgSystem, pressed ? "SYSMENUDN" : "SYSMENUUP");
}

void MainPlayfield::ApplyOutline() { imgForm->ApplyOutline(); }

void MainPlayfield::LoadSprites() {
  TargetBitmap = pictures_.Bitmap(QStringLiteral("TARGET")).convertToFormat(sea_.format());
  MaskBitmap = pictures_.Bitmap(QStringLiteral("MASK"));
}

void MainPlayfield::LoadCounters() {
  LEDImageList = ImageList(QStringLiteral("LEDImageList"));
  ScoreImageList = ImageList(QStringLiteral("ScoreImageList"));
}

void MainPlayfield::PrepareCells() {
  for (int i = 0; i < zelkor::kCellCount; ++i) {
    TImage* cell = Cell(i);
    cell->SetPicture(zelkor::render::PrepareCell(sea_, cell->pos()));
  }
}

TImage* MainPlayfield::Cell(int index) const {
  return index >= 0 && index < zelkor::kCellCount ? cells_[static_cast<size_t>(index)] : nullptr;
}

MainPlayfield::GatheredRepaints::GatheredRepaints(MainPlayfield& playfield)
    : playfield_(playfield) {
  playfield_.gatherRepaints_ = true;
}

MainPlayfield::GatheredRepaints::~GatheredRepaints() {
  playfield_.FlushCells();
  playfield_.gatherRepaints_ = false;
}

void MainPlayfield::FlushCells() {
  if (pendingCells_.none()) return;
  std::array<TImage*, zelkor::kCellCount> cells{};
  size_t count = 0;
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (pendingCells_.test(i)) cells[count++] = cells_[i];
  }
  pendingCells_.reset();
  // Straight to the screen where that shows what the cells' own paint would, all in one pass.
  if (cellPass_.Show(std::span<TImage* const>(cells.data(), count))) return;
  // Otherwise all but the last are marked, and the last one's repaint paints every marked cell
  // and hands the window's picture to the screen once.
  for (size_t i = 0; i + 1 < count; ++i) cells[i]->update();
  cells[count - 1]->Repaint();
}

void MainPlayfield::RestoreCell(int cell) {
  TImage* control = Cell(cell);
  compositor_.RestoreCell(sea_, control->pos(), control->PictureRef());
}

void MainPlayfield::BlendSprite(int cell, const zelkor::SpriteRect& rect) {
  compositor_.BlendSprite(TargetBitmap, MaskBitmap, Cell(cell)->PictureRef(), rect.SrcX, rect.SrcY,
                          rect.DstX, rect.DstY, rect.Width, rect.Height);
}

void MainPlayfield::RepaintCell(int cell) {
  TImage* control = Cell(cell);
  if (!gatherRepaints_) {
    control->Repaint();
    return;
  }
  pendingCells_.set(static_cast<size_t>(cell));
}

void MainPlayfield::DrawTime(int timeLeft) {
  zelkor::render::DrawTimeCounter(imgTime->PictureRef(), LEDImageList, timeLeft);
  imgTime->Repaint();
}

void MainPlayfield::DrawScore(int score) {
  zelkor::render::DrawScoreCounter(imgScore->PictureRef(), ScoreImageList, score);
  imgScore->Repaint();
}

void MainPlayfield::SetStatisticsText(const std::string& text) {
  lblStatisticValue->SetCaption(QString::fromStdString(text));
}

void MainPlayfield::SetLabelVisible(StatLabel label, bool visible) {
  // The cells as they are now come first.
  FlushCells();
  TfcLabel* control = label == StatLabel::Statistic ? lblStatistic : lblStatisticValue;
  control->setVisible(visible);
  // Drawn at once: the name prompt follows inside the same tick, and the player reads the
  // results behind it.
  if (visible) control->repaint();
}

void MainPlayfield::SetFormCursor(FormCursor cursor) {
  if (cursor == FormCursor::Game) {
    CursorSlot::Bind(imgForm);
  } else {
    CursorSlot::Unbind(imgForm);
  }
}

void MainPlayfield::ShowFireCursor() { CursorSlot::ShowNow(fireCursor_); }

void MainPlayfield::LoadCrossIntoSlot() { CursorSlot::Set(crossCursor_); }

}  // namespace zelkor::ui
