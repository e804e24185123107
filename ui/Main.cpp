#include "ui/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <utility>

#include "assets/Resources.h"
#include "audio/Midi.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "platform/ImageForm.h"
#include "platform/OutlinedLabel.h"
#include "platform/Picture.h"
#include "platform/Shell.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"
#include "render/Cells.h"
#include "render/Counters.h"
#include "scores/ScoreFile.h"
#include "ui/About.h"
#include "ui/Config.h"
#include "ui/HighScore.h"
#include "ui/HowToPlay.h"

namespace {

const QString kForm = QStringLiteral("TFRMMAIN");

}  // namespace

namespace zelkor::ui {

MainEnvironment MainEnvironment::Desktop() {
  MainEnvironment env;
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

namespace zelkor {

namespace {

QIcon IconOf(const QImage& picture) { return QIcon(QPixmap::fromImage(picture)); }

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

TfrmMain::TfrmMain(zelkor::ui::MainEnvironment environment, zelkor::ui::MainPictures pictures,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      env_(std::move(environment)),
      pictures_(std::move(pictures)),
      game_(*this) {
  setObjectName(QStringLiteral("frmMain"));
  setFixedSize(640, 480);
  setFont(SansSerifFont(10, false));
  setFocusPolicy(Qt::StrongFocus);
  // Loaded once: every shot shows one and every release on a cell puts the other back.
  fireCursor_ = zelkor::assets::LoadCursor(QStringLiteral("FIRE"));
  crossCursor_ = zelkor::assets::LoadCursor(QStringLiteral("CROSS"));
  CreateControls();
  CreateMenus();
  // As in any handler, a failure ends the creation handler at that step and is shown; the
  // window is still made and the program goes on with what was created.
  zelkor::TApplication::RunHandler([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() {
  // The music notifies this window from the audio thread; after the close no notice can come.
  if (midi_) midi_->Close();
}

TElSpeedButton* TfrmMain::PlaceButton(const char* name, int left, int top, const QColor& key) {
  auto* button = Place<TElSpeedButton>(this, name, left, top, 74, 50);
  const QString n = QString::fromLatin1(name);
  button->SetImages(pictures_.Layout(n + ".NormalImage"), pictures_.Layout(n + ".MouseInImage"),
                    pictures_.Layout(n + ".PressedImage"));
  button->SetTransparentColor(key);
  return button;
}

std::array<QImage, 10> TfrmMain::ImageList(const QString& name) const {
  std::array<QImage, 10> list;
  for (int i = 0; i < 10; ++i) {
    list[i] = pictures_.Layout(name + "." + QString::number(i));
  }
  return list;
}

// The title-bar pictures are resource bitmaps, loaded into their control and shown at once.
void TfrmMain::ShowBitmap(TImage* control, const char* name) {
  control->SetPicture(pictures_.Bitmap(QString::fromLatin1(name)));
  control->Repaint();
}

void TfrmMain::CreateControls() {
  const QImage sea = pictures_.Layout(QStringLiteral("imgForm"));
  // Creation order is stacking order: each control is drawn over, and takes the mouse before,
  // the ones made before it.
  imgForm = Place<TfcImageForm>(this, "imgForm", 0, 0, 640, 480);
  imgForm->SetPicture(sea);
  imgForm->SetTransparentColor(QColor(252, 4, 4));
  imgForm->SetRegionData(zelkor::assets::LayoutData(kForm, QStringLiteral("RegionData")));
  // The cells copy their background from the sea many times a second; convert it once.
  sea_ = sea.convertToFormat(QImage::Format_BGR888);
  connect(imgForm, &TfcImageForm::MouseDown, this, [this] { imgFormMouseDown(); });

  btnMusic = PlaceButton("btnMusic", 284, 424, QColor(255, 255, 255));
  btnClose = PlaceButton("btnClose", 188, 420, QColor(176, 190, 196));
  btnPlay = PlaceButton("btnPlay", 16, 376, QColor(192, 192, 192));
  imgTitle = Place<TImage>(this, "imgTitle", 45, 0, 553, 21);
  imgTitle->SetPicture(pictures_.Layout(QStringLiteral("imgTitle")));
  btnAbout = PlaceButton("btnAbout", 472, 404, QColor(0, 255, 255));
  btnHighScore = PlaceButton("btnHighScore", 380, 420, QColor(0, 255, 255));
  btnPause = PlaceButton("btnPause", 96, 404, QColor(0, 255, 255));
  const QColor counterOutline(144, 192, 208);
  lblScore = PlaceLabel(
      this, {"lblScore", 344, 368, 35, 20, "SCORE", 16, kNavy, counterOutline, Qt::AlignRight});
  lblTime = PlaceLabel(
      this, {"lblTime", 224, 368, 28, 20, "TIME", 16, kNavy, counterOutline, Qt::AlignRight});
  imgScore = Place<TImage>(this, "imgScore", 384, 368, 34, 23);
  imgScore->SetPicture(
      pictures_.Layout(QStringLiteral("imgScore")).convertToFormat(QImage::Format_BGR888));
  imgTime = Place<TImage>(this, "imgTime", 256, 368, 34, 23);
  imgTime->SetPicture(
      pictures_.Layout(QStringLiteral("imgTime")).convertToFormat(QImage::Format_BGR888));

  for (int i = 0; i < zelkor::kCellCount; ++i) {
    const QByteArray name = "Image" + QByteArray::number(i + 1);
    auto* cell = Place<TImage>(this, name.constData(), zelkor::kCellPlaces[i].Left,
                               zelkor::kCellPlaces[i].Top, zelkor::kCellSize, zelkor::kCellSize);
    cell->SetTag(i);
    // A cell's picture covers it whole: what lies below need not be drawn first.
    cell->setAttribute(Qt::WA_OpaquePaintEvent);
    cells_[static_cast<size_t>(i)] = cell;
    CursorSlot::Bind(cell);
    connect(cell, &TImage::MouseDown, this, [this, cell] { Image1MouseDown(cell); });
    connect(cell, &TImage::MouseUp, this, [this] { Image1MouseUp(); });
  }

  lblStatistic =
      PlaceLabel(this, {"lblStatistic", 194, 48, 126, 85, "Total shots:\r\nAccuracy:", 35, kNavy,
                        QColor(143, 183, 207), Qt::AlignRight});
  lblStatistic->hide();
  imgMinimize = PlaceTitlePicture("imgMinimize", 619, "Minimize", &TfrmMain::imgMinimizeClick,
                                  &TfrmMain::imgMinimizeMouseDown, &TfrmMain::imgMinimizeMouseUp);
  imgSystem = Place<TImage>(this, "imgSystem", 0, 0, 45, 21);
  connect(imgSystem, &TImage::MouseDown, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
            imgSystemMouseDown(button, pos);
          });
  lblStatisticValue = PlaceLabel(this, {"lblStatisticValue", 330, 48, 69, 85, "0\r\n100%", 35,
                                        QColor(255, 255, 0), QColor(255, 0, 0), Qt::AlignLeft});
  lblStatisticValue->hide();
  btnOurGames = PlaceButton("btnOurGames", 552, 376, QColor(191, 191, 191));
  imgAbout = PlaceTitlePicture("imgAbout", 598, "About...", &TfrmMain::mnuAboutClick,
                               &TfrmMain::imgAboutMouseDown, &TfrmMain::imgAboutMouseUp);

  imgForm->SetCaptionBarControl(imgTitle);
  imgForm->SetDragTolerance(5);

  // The seven buttons answer the release of any mouse button, not only a left click.
  connect(btnPlay, &TElSpeedButton::MouseUp, this, [this] { NewClick(); });
  connect(btnPause, &TElSpeedButton::MouseUp, this, [this] { mnuPauseOrResumeClick(); });
  connect(btnClose, &TElSpeedButton::MouseUp, this, [this] { mnuQuitClick(); });
  connect(btnMusic, &TElSpeedButton::MouseUp, this, [this] { btnMusicClick(); });
  connect(btnHighScore, &TElSpeedButton::MouseUp, this, [this] { mnuHighscoreClick(); });
  connect(btnAbout, &TElSpeedButton::MouseUp, this, [this] { mnuHowToPlayClick(); });
  connect(btnOurGames, &TElSpeedButton::MouseUp, this, [this] { btnOurGamesMouseUp(); });

  tmrMain = new TTimer(this);
  tmrMain->setObjectName(QStringLiteral("tmrMain"));
  tmrMain->SetInterval(zelkor::kMainClockPeriodMs);
  connect(tmrMain, &TTimer::Timer, this, [this] { tmrMainTimer(); });
  tmrBoat = new TTimer(this);
  tmrBoat->setObjectName(QStringLiteral("tmrBoat"));
  tmrBoat->SetInterval(zelkor::kBoatClockPeriodMs);
  connect(tmrBoat, &TTimer::Timer, this, [this] { tmrBoatTimer(); });
  if (env_.Clock) {
    env_.Clock->SetPeriod(Clock::Main, zelkor::kMainClockPeriodMs);
    env_.Clock->SetPeriod(Clock::Boat, zelkor::kBoatClockPeriodMs);
    env_.Clock->OnTick(Clock::Main, [this] { tmrMainTimer(); });
    env_.Clock->OnTick(Clock::Boat, [this] { tmrBoatTimer(); });
  }
}

// The "?" and minimize pictures: tooltips on these two only, a command on a click.
TImage* TfrmMain::PlaceTitlePicture(const char* name, int left, const char* tip,
                                    void (TfrmMain::*click)(),
                                    void (TfrmMain::*down)(Qt::MouseButton),
                                    void (TfrmMain::*up)()) {
  auto* picture = Place<TImage>(this, name, left, 0, 21, 21);
  picture->setToolTip(QString::fromLatin1(tip));
  connect(picture, &TImage::Click, this, [this, click] { (this->*click)(); });
  connect(picture, &TImage::MouseDown, this,
          [this, down](Qt::MouseButton button) { (this->*down)(button); });
  connect(picture, &TImage::MouseUp, this, [this, up] { (this->*up)(); });
  return picture;
}

void TfrmMain::CreateMenus() {
  imlButtons = ImageList(QStringLiteral("imlButtons"));
  auto item = [this](QMenu* menu, const char* name, const char* caption, int picture,
                     void (TfrmMain::*handler)()) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (picture >= 0) {
      action->setIcon(IconOf(imlButtons[picture]));
    }
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  auto separator = [](QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
  };
  // The game pages: the same four entries in the system menu's submenu and in the Our games
  // menu, this game's own entry first and in bold.
  auto gameItems = [this, separator](QMenu* menu, std::array<const char*, 5> names) {
    for (int entry = 0; entry < 4; ++entry) {
      const char* name = names[entry == 0 ? 0 : entry + 1];
      QAction* action =
          menu->addAction(QString::fromUtf8(zelkor::config::GameLinks[entry].Caption));
      action->setObjectName(QString::fromLatin1(name));
      action->setIcon(IconOf(imlButtons[6 + entry]));
      connect(action, &QAction::triggered, this, [this, entry] { OpenGamePage(entry); });
      if (entry == 0) {
        menu->setDefaultAction(action);
        separator(menu, names[1]);
      }
    }
  };

  BoatMenu = new QMenu(this);
  BoatMenu->setObjectName(QStringLiteral("BoatMenu"));
  // The plate comes up as the menu closes, before the chosen entry's command runs: About, Best
  // players and How to play run their own loops, and the plate must not look pressed meanwhile.
  connect(BoatMenu, &QMenu::aboutToHide, this, [this] { ShowBitmap(imgSystem, "SYSMENUUP"); });
  mnuNewGame = item(BoatMenu, "mnuNewGame", "&New game", 0, &TfrmMain::NewClick);
  mnuPauseOrResume =
      item(BoatMenu, "mnuPauseOrResume", "&Pause", 1, &TfrmMain::mnuPauseOrResumeClick);
  mnuMusic = BoatMenu->addAction(QStringLiteral("&Music"));
  mnuMusic->setObjectName(QStringLiteral("mnuMusic"));
  mnuMusic->setCheckable(true);
  mnuMusic->setChecked(true);
  // The music command, not the menu, decides the check mark: undo the menu's own toggle.
  connect(mnuMusic, &QAction::triggered, this, [this](bool checked) {
    mnuMusic->setChecked(!checked);
    btnMusicClick();
  });
  mnuHighscore = item(BoatMenu, "mnuHighscore", "&High Scores", 2, &TfrmMain::mnuHighscoreClick);
  item(BoatMenu, "mnuQuit", "&Quit", 3, &TfrmMain::mnuQuitClick);
  separator(BoatMenu, "N1");
  item(BoatMenu, "mnuHowToPlay", "How &to play", 4, &TfrmMain::mnuHowToPlayClick);
  item(BoatMenu, "mnuAbout", "&About", 4, &TfrmMain::mnuAboutClick);
  QMenu* ourGames = BoatMenu->addMenu(IconOf(imlButtons[5]), QStringLiteral("&Our games"));
  ourGames->setObjectName(QStringLiteral("Ourgames1Menu"));
  ourGames->menuAction()->setObjectName(QStringLiteral("Ourgames1"));
  gameItems(ourGames, {"ThisGame1", "N2", "SiblingGame1", "SiblingGame2", "SiblingGame3"});

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  gameItems(PopupMenu1, {"MenuItem10", "MenuItem11", "MenuItem12", "MenuItem13", "MenuItem14"});
}

void TfrmMain::FormCreate() {
  PrepareCells();
  TargetBitmap = pictures_.Bitmap(QStringLiteral("TARGET")).convertToFormat(QImage::Format_BGR888);
  MaskBitmap = pictures_.Bitmap(QStringLiteral("MASK"));
  CreateSoundThread();
  if (!env_.MusicAfterFirstFrame) OpenMusic();
  game_.State().Playing = false;
  game_.ResetGame();
  LEDImageList = ImageList(QStringLiteral("LEDImageList"));
  ScoreImageList = ImageList(QStringLiteral("ScoreImageList"));
  DrawTime();
  DrawScore();
  ShowBitmap(imgSystem, "SYSMENUUP");
  imgMinimizeMouseUp();
  imgAboutMouseUp();
  LoadHighScores();
  // The outline has to be in place before the window is first shown.
  imgForm->ApplyOutline();
}

void TfrmMain::PrepareCells() {
  for (int i = 0; i < zelkor::kCellCount; ++i) {
    TImage* cell = Cell(i);
    cell->SetPicture(zelkor::render::PrepareCell(sea_, cell->pos()));
  }
}

TImage* TfrmMain::Cell(int index) const {
  return index >= 0 && index < zelkor::kCellCount ? cells_[static_cast<size_t>(index)] : nullptr;
}

void TfrmMain::setVisible(bool visible) {
  // Centred on the screen the first time it is shown, and placed before it is mapped, so it
  // never flashes elsewhere.
  if (visible && !placed_) {
    placed_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->geometry().center() - rect().center());
    }
  }
  QWidget::setVisible(visible);
}

// Commands.

void TfrmMain::NewClick() { game_.NewClick(); }

void TfrmMain::mnuPauseOrResumeClick() { game_.mnuPauseOrResumeClick(); }

void TfrmMain::btnMusicClick() {
  if (!music_) return;
  music_->btnMusicClick();
  mnuMusic->setChecked(music_->MenuChecked());
}

bool TfrmMain::MusicChecked() const { return mnuMusic->isChecked(); }

void TfrmMain::mnuHighscoreClick() {
  game_.PauseRequest();
  if (frmHighScores == nullptr) return;
  frmHighScores->Fill(highScores_);
  ShowModal(*frmHighScores);
}

void TfrmMain::mnuQuitClick() { close(); }

void TfrmMain::mnuHowToPlayClick() {
  // No pause: the game goes on, and may end, behind the rules.
  if (frmHowToPlay != nullptr) ShowModal(*frmHowToPlay);
}

void TfrmMain::mnuAboutClick() {
  game_.PauseRequest();
  if (frmAbout != nullptr) ShowModal(*frmAbout);
}

void TfrmMain::SetWindows(zelkor::TfrmAbout* about, TfrmHighScores* highScores,
                          zelkor::TfrmHowToPlay* howToPlay) {
  frmAbout = about;
  frmHighScores = highScores;
  frmHowToPlay = howToPlay;
}

void TfrmMain::ShowModal(QDialog& window) {
  if (env_.ShowModal) {
    env_.ShowModal(window);
  } else if (auto* about = qobject_cast<zelkor::TfrmAbout*>(&window)) {
    about->ShowModal();
  } else if (auto* rules = qobject_cast<zelkor::TfrmHowToPlay*>(&window)) {
    rules->ShowModal();
  } else if (auto* table = qobject_cast<TfrmHighScores*>(&window)) {
    table->ShowModal();
  } else {
    window.exec();
  }
}

void TfrmMain::imgMinimizeClick() {
  game_.PauseRequest();
  env_.Minimize();
}

void TfrmMain::imgSystemMouseDown(Qt::MouseButton button, QPoint pos) {
  ShowBitmap(imgSystem, "SYSMENUDN");
  // A right press opens the menu at the pointer, any other under the plate's lower-left corner.
  const QPoint anchor =
      button == Qt::RightButton
          ? imgSystem->mapToGlobal(pos)
          : mapToGlobal(QPoint(imgSystem->x(), imgSystem->y() + imgSystem->height()));
  BoatMenuPopup();
  env_.Popup(*BoatMenu, anchor);
  ShowBitmap(imgSystem, "SYSMENUUP");
}

void TfrmMain::BoatMenuPopup() {
  const zelkor::CommandLook look = game_.PauseOrResumeLook();
  mnuPauseOrResume->setText(QString::fromStdString(look.Caption));
  mnuPauseOrResume->setEnabled(look.Enabled);
}

void TfrmMain::btnOurGamesMouseUp() {
  const QPoint corner(btnOurGames->x(), btnOurGames->y() + btnOurGames->height());
  env_.Popup(*PopupMenu1, mapToGlobal(corner));
}

void TfrmMain::OpenGamePage(int entry) {
  env_.OpenUrl(QString::fromUtf8(zelkor::config::GameLinks.at(static_cast<size_t>(entry)).Url));
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  // Esc minimizes, whatever shift keys are held; every other key is ignored.
  if (event->key() == Qt::Key_Escape) {
    imgMinimizeClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TfrmMain::FormClose() {
  // Each step stands for what the creation handler made, which is all unless it failed.
  if (SoundThread) SoundThread->Stop();
  SaveHighScores();
  if (music_) music_->Close();
}

bool TfrmMain::event(QEvent* event) {
  // The music's end-of-play notice, posted from the audio thread.
  if (event->type() == zelkor::audio::MciNotifyEvent()) {
    MMMciNotify();
    return true;
  }
  return QWidget::event(event);
}

void TfrmMain::MMMciNotify() {
  if (music_) music_->MMMciNotify();
}

// Sound, music and the score file.

void TfrmMain::CreateSoundThread() {
  if (env_.MakeShotPlayer) {
    shotPlayer_ = env_.MakeShotPlayer();
  } else {
    shotPlayer_ = std::make_unique<zelkor::audio::MixerShotPlayer>(
        [](const char* name) { return zelkor::assets::LoadWave(QString::fromLatin1(name)); });
  }
  SoundThread = std::make_unique<zelkor::audio::TsndThread>(*shotPlayer_);
}

void TfrmMain::OpenMusic() {
  if (music_) return;
  if (env_.MakeMidi) {
    midi_ = env_.MakeMidi(this);
  } else {
    midi_ = std::make_unique<zelkor::audio::MidiDevice>(zelkor::audio::PostEventTo(this));
  }
  music_ = std::make_unique<zelkor::audio::MusicControl>(*midi_);
  music_->Start(env_.MusicFileName);
}

void TfrmMain::LoadHighScores() {
  ScoreFile = std::make_unique<zelkor::ScoreFile>(env_.ScoreFileName);
  zelkor::LoadHighScores(highScores_, *ScoreFile);
}

void TfrmMain::SaveHighScores() {
  // A table that was never read is not written over the file.
  if (!ScoreFile) return;
  // The whole table is written at once or not at all, so a failed save leaves the old file
  // as it was. The player is told, and the program still ends.
  try {
    zelkor::SaveHighScores(highScores_, *ScoreFile, newResults_);
  } catch (const zelkor::WriteError& error) {
    zelkor::TApplication::ShowError(QString::fromUtf8(error.what()));
  }
}

// Title-bar pictures: pressed from a left press until any release.

void TfrmMain::imgMinimizeMouseDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton) {
    return;
  }
  ShowBitmap(imgMinimize, "MINBTNDN");
}

void TfrmMain::imgMinimizeMouseUp() { ShowBitmap(imgMinimize, "MINBTNUP"); }

void TfrmMain::imgAboutMouseDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton) {
    return;
  }
  ShowBitmap(imgAbout, "ABOUTDN");
}

void TfrmMain::imgAboutMouseUp() { ShowBitmap(imgAbout, "ABOUTUP"); }

// Shots.

void TfrmMain::Image1MouseDown(const TImage* sender) { game_.Image1MouseDown(sender->Tag()); }

void TfrmMain::Image1MouseUp() { game_.Image1MouseUp(); }

void TfrmMain::imgFormMouseDown() { game_.imgFormMouseDown(); }

// Clocks.

void TfrmMain::tmrMainTimer() { game_.tmrMainTimer(); }

void TfrmMain::tmrBoatTimer() {
  // The tick's cells reach the screen in one pass at its end, also when the tick ends in an
  // error.
  struct Gather {
    TfrmMain& window;
    explicit Gather(TfrmMain& w) : window(w) { window.gatherRepaints_ = true; }
    Gather(const Gather&) = delete;
    Gather& operator=(const Gather&) = delete;
    ~Gather() {
      window.FlushCells();
      window.gatherRepaints_ = false;
    }
  } gather(*this);
  game_.tmrBoatTimer();
}

void TfrmMain::FlushCells() {
  if (pendingCells_.none()) return;
  // All but the last are marked, and the last one's repaint paints every marked cell and hands
  // the window's picture to the screen once.
  int last = -1;
  for (int i = 0; i < zelkor::kCellCount; ++i) {
    if (!pendingCells_.test(static_cast<size_t>(i))) continue;
    if (last >= 0) cells_[static_cast<size_t>(last)]->update();
    last = i;
  }
  pendingCells_.reset();
  cells_[static_cast<size_t>(last)]->Repaint();
}

void TfrmMain::SetClockEnabled(Clock clock, bool enabled) {
  if (env_.Clock) {
    env_.Clock->SetEnabled(clock, enabled);
    return;
  }
  (clock == Clock::Main ? tmrMain : tmrBoat)->SetEnabled(enabled);
}

// What the game shows.

void TfrmMain::RestoreCell(int cell) {
  TImage* control = Cell(cell);
  zelkor::render::RestoreCell(sea_, control->pos(), control->PictureRef());
}

void TfrmMain::BlendSprite(int cell, const zelkor::SpriteRect& rect) {
  zelkor::render::BlendSprite(TargetBitmap, MaskBitmap, Cell(cell)->PictureRef(), rect.SrcX,
                              rect.SrcY, rect.DstX, rect.DstY, rect.Width, rect.Height);
}

void TfrmMain::RepaintCell(int cell) {
  TImage* control = Cell(cell);
  if (!gatherRepaints_) {
    control->Repaint();
    return;
  }
  pendingCells_.set(static_cast<size_t>(cell));
}

void TfrmMain::DrawTime() {
  zelkor::render::DrawTimeCounter(imgTime->PictureRef(), LEDImageList, game_.State().TimeLeft);
  imgTime->Repaint();
}

void TfrmMain::DrawScore() {
  zelkor::render::DrawScoreCounter(imgScore->PictureRef(), ScoreImageList, game_.State().Score);
  imgScore->Repaint();
}

void TfrmMain::SetStatisticsText(const std::string& text) {
  lblStatisticValue->SetCaption(QString::fromStdString(text));
}

void TfrmMain::SetLabelVisible(StatLabel label, bool visible) {
  // The cells as they are now come first.
  FlushCells();
  TfcLabel* control = label == StatLabel::Statistic ? lblStatistic : lblStatisticValue;
  control->setVisible(visible);
  // Drawn at once: the name prompt follows inside the same tick, and the player reads the
  // results behind it.
  if (visible) control->repaint();
}

void TfrmMain::SetFormCursor(FormCursor cursor) {
  if (cursor == FormCursor::Game) {
    CursorSlot::Bind(imgForm);
  } else {
    CursorSlot::Unbind(imgForm);
  }
}

void TfrmMain::ShowFireCursor() { CursorSlot::ShowNow(fireCursor_); }

void TfrmMain::LoadCrossIntoSlot() { CursorSlot::Set(crossCursor_); }

void TfrmMain::RequestSound(zelkor::SoundKind sound) {
  if (SoundThread) SoundThread->Request(sound);
}

bool TfrmMain::IsHighScore() {
  // A score in the table that is not a number throws here; the error box shows it and the game
  // stays ended without an entry.
  return zelkor::IsHighScore(highScores_, game_.State().Score, NewEntryIndex);
}

void TfrmMain::AddHighScore() {
  // The name prompt runs a loop of its own: whatever the tick has drawn is on screen first.
  FlushCells();
  const std::string name = env_.AskName ? env_.AskName(this) : NamePrompt::Ask(this);
  // The date is taken once the prompt has closed.
  zelkor::AddHighScore(highScores_, NewEntryIndex, name, zelkor::TodayShortDate(),
                       game_.State().Score, game_.State().Shots);
  newResults_.push_back(highScores_.at(static_cast<std::size_t>(NewEntryIndex)));
  mnuHighscore->trigger();
}

}  // namespace zelkor
