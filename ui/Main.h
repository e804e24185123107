#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Game.h"
#include "engine/Hooks.h"
#include "engine/VirtualClock.h"
#include "scores/HighScores.h"
#include "scores/ScoreFile.h"
#include "ui/Pictures.h"

class QAction;
class QDialog;
class QMenu;

namespace zelkor::audio {
class MidiBackend;
class MusicControl;
class ShotPlayer;
class TsndThread;
}  // namespace zelkor::audio

namespace zelkor {
class ScoreFile;
class TfrmAbout;
class TfrmHighScores;
class TfrmHowToPlay;
class TElSpeedButton;
class TfcImageForm;
class TfcLabel;
class TImage;
class TTimer;
}  // namespace zelkor

namespace zelkor::ui {

// What the main window asks of the desktop around it. The program uses the real desktop;
// tests swap in recorders so that menus, minimizing and web pages never block or leave the
// test, and can hand the two clocks to a VirtualClock so whole games run without real time.
struct MainEnvironment {
  // Shows a pop-up menu with its top-left corner at a screen point and returns once it closed.
  std::function<void(QMenu& menu, QPoint anchor)> Popup;
  // Minimizes the application, leaving its taskbar entry.
  std::function<void()> Minimize;
  // Opens a web page with the desktop's default handler.
  std::function<void(const QString& url)> OpenUrl;
  // When set, tmrMain and tmrBoat run on this clock instead of on real time.
  VirtualClock* Clock = nullptr;
  // Shows one of the other windows modally and returns once it closed; unset, the window runs
  // its own modal loop.
  std::function<void(QDialog& window)> ShowModal;
  // Asks for the name under which a new result enters the table; unset, the name prompt asks.
  std::function<std::string(QWidget* parent)> AskName;
  // Plays the shot sounds; unset, the sound card does.
  std::function<std::unique_ptr<audio::ShotPlayer>()> MakeShotPlayer;
  // Plays the music; unset, the synthesizer does.
  std::function<std::unique_ptr<audio::MidiBackend>(QObject* notifyReceiver)> MakeMidi;
  // The two files the game keeps beside it, relative to the working directory.
  std::string ScoreFileName = zelkor::kScoreFileName;
  std::string MusicFileName = zelkor::kMusicFileName;
  // Unset, the window's creation opens and starts the music; set, it leaves that to OpenMusic,
  // which the program calls once the first frame is on screen.
  bool MusicAfterFirstFrame = false;

  // The real desktop: QMenu::exec, TApplication::Minimize, ShellOpen.
  static MainEnvironment Desktop();
};

}  // namespace zelkor::ui

namespace zelkor {

// The game's main window: the shaped sea picture with the nine cells, the two counters, the
// seven picture buttons, the title strip and its three pictures, the two pop-up menus and the
// two clocks. It owns the game and shows what the game asks it to show; the game's rules live
// in zelkor::Game.
class TfrmMain : public QWidget, public zelkor::GameHooks {
  Q_OBJECT

 public:
  explicit TfrmMain(
      zelkor::ui::MainEnvironment environment = zelkor::ui::MainEnvironment::Desktop(),
      zelkor::ui::MainPictures pictures = zelkor::ui::MainPictures::Load(),
      QWidget* parent = nullptr);
  ~TfrmMain() override;

  zelkor::Game& Game() { return game_; }
  const zelkor::Game& Game() const { return game_; }

  // The other three windows, created after this one; the commands that open them do nothing
  // until they are there.
  void SetWindows(zelkor::TfrmAbout* about, TfrmHighScores* highScores,
                  zelkor::TfrmHowToPlay* howToPlay);

  const zelkor::HighScores& HighScores() const { return highScores_; }
  bool MusicChecked() const;
  // Opens the music file and starts the music, once; the creation does it unless the
  // environment leaves it to the program.
  void OpenMusic();

  // The cell control of index 0..8, named "Image1".."Image9"; nullptr for any other index.
  TImage* Cell(int index) const;

  // Commands, as the buttons, pictures, menus and keys of the window reach them.
  void NewClick();
  void mnuPauseOrResumeClick();
  void btnMusicClick();
  void mnuHighscoreClick();
  void mnuQuitClick();
  void mnuHowToPlayClick();
  void mnuAboutClick();
  void imgMinimizeClick();
  void imgSystemMouseDown(Qt::MouseButton button, QPoint pos);
  void btnOurGamesMouseUp();
  void BoatMenuPopup();
  void OpenGamePage(int entry);

  // The two clock handlers.
  void tmrMainTimer();
  void tmrBoatTimer();

  // GameHooks: what the game shows, plays and asks.
  void RestoreCell(int cell) override;
  void BlendSprite(int cell, const zelkor::SpriteRect& rect) override;
  void RepaintCell(int cell) override;
  void DrawTime() override;
  void DrawScore() override;
  void SetStatisticsText(const std::string& text) override;
  void SetLabelVisible(zelkor::StatLabel label, bool visible) override;
  void SetFormCursor(zelkor::FormCursor cursor) override;
  void ShowFireCursor() override;
  void LoadCrossIntoSlot() override;
  void SetClockEnabled(zelkor::Clock clock, bool enabled) override;
  void RequestSound(zelkor::SoundKind sound) override;
  bool IsHighScore() override;
  void AddHighScore() override;

  void setVisible(bool visible) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CreateControls();
  TElSpeedButton* PlaceButton(const char* name, int left, int top, const QColor& key);
  std::array<QImage, 10> ImageList(const QString& name) const;
  void ShowBitmap(TImage* control, const char* name);
  void CreateMenus();
  TImage* PlaceTitlePicture(const char* name, int left, const char* tip, void (TfrmMain::*click)(),
                            void (TfrmMain::*down)(Qt::MouseButton), void (TfrmMain::*up)());
  void FormCreate();
  void FormClose();
  void PrepareCells();
  // Puts the cells repainted since the last flush on screen, in one pass.
  void FlushCells();

  void CreateSoundThread();
  void LoadHighScores();
  void SaveHighScores();
  void ShowModal(QDialog& window);
  void MMMciNotify();

  void imgMinimizeMouseDown(Qt::MouseButton button);
  void imgMinimizeMouseUp();
  void imgAboutMouseDown(Qt::MouseButton button);
  void imgAboutMouseUp();
  void Image1MouseDown(const TImage* sender);
  void Image1MouseUp();
  void imgFormMouseDown();

  zelkor::ui::MainEnvironment env_;
  const zelkor::ui::MainPictures pictures_;
  zelkor::Game game_;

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

  // The nine cells by index, kept from their creation: the ship clock reaches every one of
  // them each tick.
  std::array<TImage*, zelkor::kCellCount> cells_{};
  // Inside a ship tick the cells' repaints are gathered here and put on screen together when
  // the tick ends, or before anything else is shown during it.
  bool gatherRepaints_ = false;
  std::bitset<zelkor::kCellCount> pendingCells_;

  TTimer* tmrMain = nullptr;
  TTimer* tmrBoat = nullptr;

  QMenu* BoatMenu = nullptr;
  QAction* mnuNewGame = nullptr;
  QAction* mnuPauseOrResume = nullptr;
  QAction* mnuMusic = nullptr;
  QAction* mnuHighscore = nullptr;
  QMenu* PopupMenu1 = nullptr;

  // Sea picture in 24-bit form, the source of every cell's background.
  QImage sea_;
  QImage TargetBitmap;
  QImage MaskBitmap;
  std::array<QImage, 10> LEDImageList;
  std::array<QImage, 10> ScoreImageList;
  std::array<QImage, 10> imlButtons;

  zelkor::TfrmAbout* frmAbout = nullptr;
  TfrmHighScores* frmHighScores = nullptr;
  zelkor::TfrmHowToPlay* frmHowToPlay = nullptr;

  // The shot sounds' worker and what it plays with.
  std::unique_ptr<zelkor::audio::ShotPlayer> shotPlayer_;
  std::unique_ptr<zelkor::audio::TsndThread> SoundThread;
  // The music, and whether it opened and plays.
  std::unique_ptr<zelkor::audio::MidiBackend> midi_;
  std::unique_ptr<zelkor::audio::MusicControl> music_;
  // The Best players table, its file, and the row where the next result goes; the results
  // this run entered, in their order, for a file that another copy of the game saved meanwhile.
  zelkor::HighScores highScores_;
  std::vector<zelkor::HighScoreRec> newResults_;
  std::unique_ptr<zelkor::ScoreFile> ScoreFile;
  int32_t NewEntryIndex = 0;

  QCursor fireCursor_;
  QCursor crossCursor_;
  bool placed_ = false;
};

}  // namespace zelkor
