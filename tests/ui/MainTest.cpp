// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QBackingStore>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "assets/Resources.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "engine/VirtualClock.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "platform/ImageForm.h"
#include "platform/OutlinedLabel.h"
#include "platform/Picture.h"
#include "platform/SpeedButton.h"
#include "tests/support/LogCapture.h"
#include "ui/About.h"
#include "ui/Config.h"
#include "ui/HighScore.h"
#include "ui/HowToPlay.h"
#include "ui/Main.h"

namespace {

using zelkor::CursorSlot;
using zelkor::TfcImageForm;
using zelkor::TfcLabel;
using zelkor::TfrmHighScores;
using zelkor::TfrmMain;
using zelkor::TImage;

// What a pop-up menu looked like at the moment it was opened.
struct OpenedMenu {
  // The menu's object name, BoatMenu or PopupMenu1 in these tests; the menu itself is not kept.
  QString Menu;
  // In screen coordinates, so the tests compare it with points passed through mapToGlobal.
  QPoint Anchor;
  // Taken from the mnuPauseOrResume action whichever menu opens, and left empty if there is no
  // such action.
  QString PauseCaption;
  bool PauseEnabled = false;
  QImage Plate;  // the Menu plate's picture while the menu is open
};

QImage Bitmap(const char* name) { return zelkor::assets::LoadBitmap(QString::fromLatin1(name)); }
// The name is either a control's, such as imgTime, or a picture list's with an index, such as
// LEDImageList.5.
QImage Layout(const QString& name) {
  return zelkor::assets::LayoutPicture(QStringLiteral("TFRMMAIN"), name);
}
// QImage's own comparison also fails on a differing format, so both sides are brought to one
// format first. Premultiplying makes fully transparent pixels equal whatever colour they carry.
// Images of different sizes are never the same.
bool SamePixels(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
         b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Shot sounds as the worker hands them over; the worker runs on its own thread.
class RecordingShotPlayer : public zelkor::audio::ShotPlayer {
 public:
  // The counter belongs to the test and is atomic because the worker thread raises it while the
  // test thread reads it. It must outlive the player.
  explicit RecordingShotPlayer(std::atomic<int>* played) : played_(played) {}
  void Play(zelkor::SoundKind) override { ++*played_; }

 private:
  std::atomic<int>* played_;
};

// The music as a list of the device operations asked for, each answering `works`.
class RecordingMidi : public zelkor::audio::MidiBackend {
 public:
  RecordingMidi(std::vector<std::string>* calls, bool works) : calls_(calls), works_(works) {}
  bool Open(const std::string& file) override { return Note("open " + file); }
  bool Play() override { return Note("play"); }
  bool Stop() override { return Note("stop"); }
  bool Close() override { return Note("close"); }

 private:
  // Notes the call before answering it, so a refused operation is in the list too.
  bool Note(const std::string& call) {
    calls_->push_back(call);
    return works_;
  }
  // Points at the fixture's list, so the calls can still be read after the window and this device
  // are gone.
  std::vector<std::string>* calls_;
  bool works_;
};

// Builds a fresh main window for each test and drives it as a player would, with clicks, keys and
// menu entries, while the seams in its environment write down what the window asks of the outside.
// Game time is moved by Advance and RunNextTick rather than by waiting. A test that needs another
// start resets the window, changes the flags or the score file, and calls Open again.
class MainWindow : public ::testing::Test {
 protected:
  // A failed assertion in Open during SetUp keeps the test body from running. When a test calls
  // Open itself, the same failure only returns from Open and the test goes on.
  void SetUp() override { Open(); }
  // The window goes first: it reports to the recorders below until it is gone.
  void TearDown() override { window.reset(); }

  // The window with every outside effect recorded: menus, minimizing, web pages, the other
  // windows, the name prompt, the sounds and the music, and a score file of its own.
  void Open() {
    ASSERT_TRUE(files.isValid());
    zelkor::ui::MainEnvironment env;
    env.Popup = [this](QMenu& menu, QPoint anchor) {
      OpenedMenu opened{menu.objectName(), anchor, {}, false, {}};
      // The caption and the enabled state are read while the menu opens, since the window brings
      // them up to date for each opening.
      if (auto* pause = Action("mnuPauseOrResume")) {
        opened.PauseCaption = pause->text();
        opened.PauseEnabled = pause->isEnabled();
      }
      opened.Plate = Control<TImage>("imgSystem")->Picture();
      // Stored before the choice runs, so the record shows the menu as it opened even if the
      // choice then pauses the game or opens a window.
      menus.push_back(opened);
      if (choose) {
        choose(menu);
      }
    };
    env.Minimize = [this] {
      ++minimized;
      // By default the request is only counted. Minimizing for real also sends the window a state
      // change, which gives it a second occasion to pause the game.
      if (minimizeForReal) window->showMinimized();
    };
    env.OpenUrl = [this](const QString& url) { urls.push_back(url); };
    env.MakeClock = clock.Factory();
    // No modal loop runs here: the window's name is noted, the hook gets its look at it, and the
    // call returns as though the player had closed it.
    env.ShowModal = [this](QDialog& shown) {
      modal.push_back(shown.objectName());
      if (whileModal) {
        whileModal(shown);
      }
    };
    env.AskName = [this](QWidget*) {
      ++namesAsked;
      // The hook runs before the answer is read, so it sees the screen as it stands at the prompt
      // and may still change nameToGive.
      if (whileAsked) whileAsked();
      return nameToGive;
    };
    env.MakeShotPlayer = [this] { return std::make_unique<RecordingShotPlayer>(&soundsPlayed); };
    env.MakeMidi = [this](QObject*) {
      // Throws before a device is made, so a failed start of the music leaves midiCalls as it was.
      if (midiFails) throw std::runtime_error("No MIDI device");
      return std::make_unique<RecordingMidi>(&midiCalls, midiWorks);
    };
    // The path is the same each time a test calls Open, so a new window reads what the last one,
    // or WriteScoreFile, left there.
    env.ScoreFileName = ScoreFilePath().toStdString();
    env.MusicAfterFirstFrame = musicAfterFirstFrame;
    // The seams and settings above have to be in place by now, because the window already reads
    // its table and may open its music while it is being created.
    window = std::make_unique<TfrmMain>(env);
    // The program makes the other three windows after the main window, as its children.
    if (withOtherWindows) {
      // The main window deletes these three with itself, so the pointers hold only until it is
      // reset.
      about = new zelkor::TfrmAbout(window.get());
      highScores = new TfrmHighScores(window.get());
      howToPlay = new zelkor::TfrmHowToPlay(window.get());
    }
    // Leaves the window unshown for a test that ticks the game before the first exposure. Such a
    // test shows the window and waits for it by itself.
    if (!showWindow) return;
    window->show();
    // Clicks go through the platform window and OnScreen reads what has been painted, so both need
    // the window exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Answers null when no child has both this name and this type. Callers that use the result
  // unchecked count on the control being there.
  template <typename T = QWidget>
  T* Control(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  // The search goes down through the children's children, so it also finds entries that belong to
  // a menu.
  QAction* Action(const char* name) const {
    return window->findChild<QAction*>(QString::fromLatin1(name));
  }
  // Refers to the live state, so a value read after a click is the new one. It ends with the
  // window. Tests that set up a state by hand go through the controller instead.
  const zelkor::GameState& State() const { return window->Controller().Game().State(); }

  // A press and release at a window point, delivered through the window so that the control
  // on top at that point takes it, as the real pointer's would.
  void ClickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(window->windowHandle(), button, modifiers, point);
    QTest::mouseRelease(window->windowHandle(), button, modifiers, point);
  }
  void ClickCentre(const char* name, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* control = Control(name);
    // A missing control fails the test by name and sends no click, but the calling test continues.
    ASSERT_NE(control, nullptr) << name;
    // The controls are direct children of the window, so their geometry is already in window
    // coordinates.
    ClickAt(control->geometry().center(), button);
  }

  // What the window's picture holds: what the screen has been given of it.
  QImage OnScreen() const {
    // Reads back pixels that were already drawn and asks no widget to paint, unlike QWidget::grab.
    // A cell whose repaint is still waiting therefore shows its old content.
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // Paints the cells' places in the window's picture over in a colour no picture has, so that
  // what is drawn there next stands out from what was there.
  void ScribbleOverCells() const {
    // Drawing straight into the backing store bypasses the widgets: they do not know that their
    // places were spoiled, so Qt schedules no repaint that would cover the colour up.
    QBackingStore* store = window->backingStore();
    QRegion cells;
    for (int i = 0; i < 9; ++i) cells += window->Playfield().Cell(i)->geometry();
    store->beginPaint(cells);
    {
      // The inner block ends the painter before endPaint, since the store must not be finished
      // while a painter is still active on it.
      QPainter painter(store->paintDevice());
      for (const QRect& place : cells) painter.fillRect(place, Qt::magenta);
    }
    store->endPaint();
  }
  // Whether the screen shows cell `i`'s picture at its place.
  bool CellOnScreen(const QImage& shown, int i) const {
    // Compares the screen with the picture that the cell holds. This proves that the cell was
    // drawn, not that the picture is the right one for the game.
    const TImage* cell = window->Playfield().Cell(i);
    return SamePixels(shown.copy(cell->geometry()), cell->Picture());
  }

  QString ScoreFilePath() const { return files.filePath(QStringLiteral("zelkor.ini")); }
  // A file that cannot be opened reads as empty.
  QByteArray ScoreFileBytes() const {
    QFile file(ScoreFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Replaces the whole file. Tests call it with no window standing, because a window reads the
  // table when it is created and writes it when it closes. The file is closed on return, so the
  // next Open finds all the bytes.
  void WriteScoreFile(const QByteArray& bytes) const {
    QFile file(ScoreFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Runs the clocks until the game under way has ended.
  void PlayToTheEnd() {
    // Also stops when RunNextTick answers false, so a caller that depends on the end has to check
    // Playing itself.
    while (State().Playing && clock.RunNextTick()) {
    }
  }
  // Plays a game that scores `hits` hits and ends it.
  void PlayGameWithHits(int hits) {
    window->Commands().NewClick();
    // Stops asking for hits if the game ends first, so fewer than the wanted number may be scored.
    while (State().Playing && State().Score < hits) {
      clock.RunNextTick();
      // The score is checked again for each cell, since one tick can show several ships. With 3
      // hits wanted and 2 scored, the first ship brings the third hit and the next one is left
      // alone.
      for (int i = 0; i < 9 && State().Score < hits; ++i) {
        const auto& slot = window->Controller().Game().Slots()[i];
        // A ship can be hit while its phase is from -3 to 3 and it has not been hit yet. Firing at
        // nothing else keeps misses out of the shot count.
        if (std::abs(slot.Phase) <= 3 && slot.Hit == 0) {
          ClickAt(window->Playfield().Cell(i)->geometry().center());
        }
      }
    }
    PlayToTheEnd();
  }

  // Declared first, so the directory is removed last, after everything that may still use a file
  // in it.
  QTemporaryDir files;
  bool withOtherWindows = true;
  bool showWindow = true;
  zelkor::VirtualTime clock;
  // Members are destroyed in reverse order, which would take the recorders below before the
  // window. TearDown therefore resets it explicitly.
  std::unique_ptr<TfrmMain> window;
  zelkor::TfrmAbout* about = nullptr;
  TfrmHighScores* highScores = nullptr;
  zelkor::TfrmHowToPlay* howToPlay = nullptr;
  // Object names of the windows opened, in the order of opening.
  std::vector<QString> modal;
  std::function<void(QDialog&)> whileModal;
  // Runs while the name prompt is asking.
  std::function<void()> whileAsked;
  int namesAsked = 0;
  std::string nameToGive = "Captain";
  std::atomic<int> soundsPlayed{0};
  // Goes on growing when a test opens a second window, so tests that read it after reopening clear
  // it between the reset and Open.
  std::vector<std::string> midiCalls;
  // Read when the device is made, so a change takes effect at the next Open.
  bool midiWorks = true;
  bool midiFails = false;  // opening the music throws
  bool musicAfterFirstFrame = false;
  std::vector<OpenedMenu> menus;
  // Plays the part of the player while a menu is open. When empty, the menu closes without a
  // choice.
  std::function<void(QMenu&)> choose;
  int minimized = 0;
  bool minimizeForReal = false;  // the recorded minimizing also minimizes the window
  std::vector<QString> urls;
};

// A control's expected name and its rectangle in window coordinates.
struct Placed {
  const char* Name;
  QRect Rect;
};

// Creation order, which is also stacking order: each control lies over the ones before it.
const Placed kControls[] = {
    {"imgForm", {0, 0, 640, 480}},
    {"btnMusic", {284, 424, 74, 50}},
    {"btnClose", {188, 420, 74, 50}},
    {"btnPlay", {16, 376, 74, 50}},
    {"imgTitle", {45, 0, 553, 21}},
    {"btnAbout", {472, 404, 74, 50}},
    {"btnHighScore", {380, 420, 74, 50}},
    {"btnPause", {96, 404, 74, 50}},
    {"lblScore", {344, 368, 35, 20}},
    {"lblTime", {224, 368, 28, 20}},
    {"imgScore", {384, 368, 34, 23}},
    {"imgTime", {256, 368, 34, 23}},
    {"Image1", {24, 184, 50, 50}},
    {"Image2", {112, 224, 50, 50}},
    {"Image3", {176, 272, 50, 50}},
    {"Image4", {336, 168, 50, 50}},
    {"Image5", {192, 176, 50, 50}},
    {"Image6", {448, 184, 50, 50}},
    {"Image7", {536, 208, 50, 50}},
    {"Image8", {264, 224, 50, 50}},
    {"Image9", {408, 256, 50, 50}},
    {"lblStatistic", {194, 48, 126, 85}},
    {"imgMinimize", {619, 0, 21, 21}},
    {"imgSystem", {0, 0, 45, 21}},
    {"lblStatisticValue", {330, 48, 69, 85}},
    {"btnOurGames", {552, 376, 74, 50}},
    {"imgAbout", {598, 0, 21, 21}},
};

TEST_F(MainWindow, WindowIsAFramelessStayOnTop640By480) {
  EXPECT_EQ(window->size(), QSize(640, 480));
  // Equal minimum and maximum sizes keep the window from being resized.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  // Centred on the screen when first shown.
  EXPECT_EQ(window->frameGeometry().center(), window->screen()->geometry().center());
  EXPECT_FALSE(window->mask().isEmpty());
}

// Takes the order from the window's list of children, which Qt keeps in creation order unless a
// widget is raised or lowered. A control created or raised out of turn therefore fails here even
// if its place is right.
TEST_F(MainWindow, EveryControlHasItsNamePlaceSizeAndStackingOrder) {
  std::vector<QString> order;
  for (QObject* child : window->children()) {
    // The two pop-up menus are windows of their own, not controls on this one.
    if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
      order.push_back(child->objectName());
    }
  }
  // Fatal, because the loop below indexes both lists together.
  ASSERT_EQ(order.size(), std::size(kControls));
  for (size_t i = 0; i < std::size(kControls); ++i) {
    SCOPED_TRACE(kControls[i].Name);
    EXPECT_EQ(order[i], QString::fromLatin1(kControls[i].Name));
    QWidget* control = Control(kControls[i].Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), kControls[i].Rect);
    // No control takes the keyboard focus, so keys such as Esc are left to the window.
    EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
  }
  // Cells count from 0 but their names from 1: cell 4 is Image5.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(window->Playfield().Cell(i)->Tag(), i);
    EXPECT_EQ(window->Playfield().Cell(i)->objectName(), QStringLiteral("Image%1").arg(i + 1));
  }
  EXPECT_EQ(Control("imgMinimize")->toolTip(), QStringLiteral("Minimize"));
  EXPECT_EQ(Control("imgAbout")->toolTip(), QStringLiteral("About..."));
  EXPECT_FALSE(Control("lblStatistic")->isVisible());
  EXPECT_FALSE(Control("lblStatisticValue")->isVisible());
  EXPECT_EQ(Control<TfcLabel>("lblStatistic")->Caption(),
            QStringLiteral("Total shots:\r\nAccuracy:"));
  EXPECT_EQ(Control<TfcLabel>("lblTime")->Caption(), QStringLiteral("TIME"));
  EXPECT_EQ(Control<TfcLabel>("lblScore")->Caption(), QStringLiteral("SCORE"));
}

TEST_F(MainWindow, StartsIdleWithTheReleasedTitlePicturesAndEmptyCells) {
  EXPECT_FALSE(State().Playing);
  EXPECT_EQ(State().TimeLeft, 59);
  EXPECT_TRUE(SamePixels(Control<TImage>("imgSystem")->Picture(), Bitmap("SYSMENUUP")));
  EXPECT_TRUE(SamePixels(Control<TImage>("imgMinimize")->Picture(), Bitmap("MINBTNUP")));
  EXPECT_TRUE(SamePixels(Control<TImage>("imgAbout")->Picture(), Bitmap("ABOUTUP")));
  // An empty cell holds its own piece of the sea rather than nothing. The sea picture starts at
  // the window's origin, so a cell's geometry cuts out that piece directly; other tests recognise
  // an empty cell in the same way.
  const QImage sea = Control<TfcImageForm>("imgForm")->Picture();
  for (int i = 0; i < 9; ++i) {
    TImage* cell = window->Playfield().Cell(i);
    EXPECT_EQ(cell->Picture().size(), QSize(50, 50));
    EXPECT_TRUE(SamePixels(cell->Picture(), sea.copy(cell->geometry()))) << i;
  }
}

// A point of each control where no other control lies over it.
const char* const kNeverShots[] = {"btnMusic", "btnClose",     "btnPlay",    "imgTitle", "btnAbout",
                                   "btnPause", "btnHighScore", "lblScore",   "lblTime",  "imgScore",
                                   "imgTime",  "imgSystem",    "btnOurGames"};

TEST_F(MainWindow, PressesOnButtonsLabelsCountersAndTheTitleAreNeverShots) {
  for (const char* name : kNeverShots) {
    SCOPED_TRACE(name);
    // A new game for each round, because the release on btnPause or btnClose runs that command,
    // and the next round needs a running game with no shots counted.
    window->Commands().NewClick();
    ASSERT_TRUE(State().Playing);
    QWidget* control = Control(name);
    // Press and release are sent apart, so a shot counted at either of them is noticed.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
    EXPECT_EQ(State().Shots, 0);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
    EXPECT_EQ(State().Shots, 0);
  }
  // The statistics labels in the sky take presses too, wherever they lie over the sea.
  Control("lblStatistic")->show();
  Control("lblStatisticValue")->show();
  ClickAt(Control("lblStatistic")->geometry().center());
  ClickAt(Control("lblStatisticValue")->geometry().center());
  EXPECT_EQ(State().Shots, 0);
}

TEST_F(MainWindow, WaterAndCellsAreShotsOnlyWhileAGameRuns) {
  const QPoint water(100, 320);
  // Clear of the statistics labels, which end at x = 330 + 69 = 399.
  const QPoint sky(560, 100);
  const QPoint cell = window->Playfield().Cell(4)->geometry().center();
  for (QPoint p : {water, sky, cell}) {
    ClickAt(p);
  }
  // The same three points are used idle, running and paused, so the difference in the count comes
  // from the game's state and not from the place.
  EXPECT_EQ(State().Shots, 0) << "idle";

  window->Commands().NewClick();
  for (QPoint p : {water, sky, cell}) {
    ClickAt(p);
  }
  // Right and middle presses are shots too.
  ClickAt(water, Qt::RightButton);
  ClickAt(cell, Qt::MiddleButton);
  // Three left presses on water, sky and cell, then one right and one middle press, make 5.
  EXPECT_EQ(State().Shots, 5) << "running";

  window->Commands().mnuPauseOrResumeClick();
  for (QPoint p : {water, sky, cell}) {
    ClickAt(p);
  }
  // Still 5: the three presses during the pause added nothing.
  EXPECT_EQ(State().Shots, 5) << "paused";
}

TEST_F(MainWindow, AHitRedrawsTheCellAndTheScoreAtOnce) {
  window->Commands().NewClick();
  auto& slot = window->Controller().Game().Slots()[4];
  // Set by hand, so the shot finds a ship at full height without waiting for one to rise. This
  // draws nothing, so the picture kept below is still the one from before the hit.
  slot.Phase = 0;
  slot.Variant = 1;
  slot.Hit = 0;
  TImage* cell = window->Playfield().Cell(4);
  const QImage before = cell->Picture();
  ClickAt(cell->geometry().center());
  EXPECT_EQ(State().Score, 1);
  EXPECT_EQ(slot.Hit, 1);
  EXPECT_FALSE(SamePixels(cell->Picture(), before)) << "the burning ship is drawn";
  // One hit makes the score 01, so the right-hand digit must be picture 1.
  const QImage score = window->grab(Control("imgScore")->geometry()).toImage();
  EXPECT_TRUE(SamePixels(score.copy(17, 1, 16, 21), Layout(QStringLiteral("ScoreImageList.1"))));
}

TEST_F(MainWindow, ADoubleClickOnAShipIsAHitThenAMiss) {
  window->Commands().NewClick();
  auto& slot = window->Controller().Game().Slots()[7];
  slot.Phase = 1;
  slot.Hit = 0;
  // Qt hands the second press of a quick pair to a widget as a double-click event instead of a
  // press, so the cell has to count that event too. The first press hits the ship; the second
  // finds it already hit and only adds a shot.
  QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                     window->Playfield().Cell(7)->geometry().center());
  EXPECT_EQ(State().Shots, 2);
  EXPECT_EQ(State().Score, 1);
}

TEST_F(MainWindow, CursorsFollowTheGame) {
  // Compares the cursors by their pixels, so it holds for any cursor with the same picture as the
  // one in the slot.
  auto formShowsSlot = [&] {
    return Control("imgForm")->cursor().pixmap().toImage() == CursorSlot::Get().pixmap().toImage();
  };
  const QCursor cross = zelkor::assets::LoadCursor(QStringLiteral("CROSS"));
  ASSERT_EQ(cross.shape(), Qt::BitmapCursor);
  CursorSlot::Set(cross);
  // Without a game the sea keeps the arrow while the cells already show the slot's cursor. The
  // last two checks expect the same again after the game.
  EXPECT_EQ(Control("imgForm")->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window->Playfield().Cell(0)->cursor().shape(), Qt::BitmapCursor);
  window->Commands().NewClick();
  EXPECT_TRUE(formShowsSlot());
  window->Commands().mnuPauseOrResumeClick();
  EXPECT_EQ(Control("imgForm")->cursor().shape(), Qt::ArrowCursor);
  window->Commands().mnuPauseOrResumeClick();
  EXPECT_TRUE(formShowsSlot());
  // Controls other than the sea and the cells show the arrow.
  EXPECT_EQ(Control("btnPlay")->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(Control("imgTitle")->cursor().shape(), Qt::ArrowCursor);
  ClickAt(window->Playfield().Cell(2)->geometry().center());
  EXPECT_TRUE(SamePixels(CursorSlot::Get().pixmap().toImage(), cross.pixmap().toImage()));
  // A game ends at most 150 ms after its 59 seconds, so 60 seconds are surely past the end.
  clock.Advance(int64_t{60} * 1000);
  EXPECT_FALSE(State().Playing);
  EXPECT_EQ(Control("imgForm")->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window->Playfield().Cell(0)->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(MainWindow, SystemMenuHoldsItsEntriesInOrderWithTheirPictures) {
  auto* menu = window->findChild<QMenu*>(QStringLiteral("BoatMenu"));
  ASSERT_NE(menu, nullptr);
  struct Entry {
    const char* Name;
    const char* Caption;
    int Picture;  // -1: none
  };
  const Entry entries[] = {
      {"mnuNewGame", "&New game", 0},
      {"mnuPauseOrResume", "&Pause", 1},
      {"mnuMusic", "&Music", -1},
      {"mnuHighscore", "&High Scores", 2},
      {"mnuQuit", "&Quit", 3},
      {"N1", "", -1},
      {"mnuHowToPlay", "How &to play", 4},
      {"mnuAbout", "&About", 4},
      {"Ourgames1", "&Our games", 5},
  };
  const QList<QAction*> actions = menu->actions();
  // Fatal, because the loop below indexes the actions by the table's positions.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(entries)));
  for (size_t i = 0; i < std::size(entries); ++i) {
    SCOPED_TRACE(entries[i].Name);
    EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(entries[i].Name));
    EXPECT_EQ(actions[i]->text(), QString::fromLatin1(entries[i].Caption));
    if (entries[i].Picture < 0) {
      EXPECT_TRUE(actions[i]->icon().isNull());
    } else {
      const QImage expected = Layout(QStringLiteral("imlButtons.%1").arg(entries[i].Picture));
      ASSERT_FALSE(actions[i]->icon().isNull());
      // SamePixels also compares sizes, so the icon is asked for at the 16 by 16 of the list's
      // pictures.
      EXPECT_TRUE(SamePixels(actions[i]->icon().pixmap(16, 16).toImage(), expected));
    }
  }
  EXPECT_TRUE(actions[5]->isSeparator());
  EXPECT_TRUE(Action("mnuMusic")->isCheckable());
  EXPECT_TRUE(Action("mnuMusic")->isChecked());
}

TEST_F(MainWindow, BothGameMenusListTheGamePagesWithThisGameInBold) {
  struct Menu {
    QMenu* Menu;
    std::array<const char*, 5> Names;
  };
  auto* submenu = Action("Ourgames1")->menu();
  ASSERT_NE(submenu, nullptr);
  const Menu menus[] = {
      {submenu, {"ThisGame1", "N2", "SiblingGame1", "SiblingGame2", "SiblingGame3"}},
      {window->findChild<QMenu*>(QStringLiteral("PopupMenu1")),
       {"MenuItem10", "MenuItem11", "MenuItem12", "MenuItem13", "MenuItem14"}},
  };
  for (const Menu& m : menus) {
    ASSERT_NE(m.Menu, nullptr);
    const QList<QAction*> actions = m.Menu->actions();
    ASSERT_EQ(actions.size(), 5);
    // The default action is the one that QMenu sets apart, usually in bold.
    EXPECT_EQ(m.Menu->defaultAction(), actions[0]);
    EXPECT_TRUE(actions[1]->isSeparator());
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(actions[i]->objectName(), m.Names[i]);
    }
    // Maps a position in the menu to an entry of GameLinks. The separator at position 1 has none,
    // so position 2 is link 1 and its picture is imlButtons.7, from 6 + 1.
    const int entries[] = {0, -1, 1, 2, 3};
    for (int i : {0, 2, 3, 4}) {
      SCOPED_TRACE(m.Names[i]);
      const int entry = entries[i];
      EXPECT_EQ(actions[i]->text(), QString::fromUtf8(zelkor::config::GameLinks[entry].Caption));
      EXPECT_TRUE(SamePixels(actions[i]->icon().pixmap(16, 16).toImage(),
                             Layout(QStringLiteral("imlButtons.%1").arg(6 + entry))));
      // Emptied before each trigger, so a size of 1 shows that this entry opened exactly one page.
      urls.clear();
      actions[i]->trigger();
      ASSERT_EQ(urls.size(), 1u);
      EXPECT_EQ(urls[0], QString::fromUtf8(zelkor::config::GameLinks[entry].Url));
    }
  }
}

TEST_F(MainWindow, SystemMenuOpensAtTheRightAnchorWithThePlatePressed) {
  QWidget* plate = Control("imgSystem");
  // The plate is 21 high and starts at the window's corner, so this is its lower-left corner. The
  // left and middle buttons open the menu there, the right one at the pointer.
  const QPoint below = window->mapToGlobal(QPoint(0, 21));
  ClickAt(QPoint(30, 10), Qt::LeftButton);
  ClickAt(QPoint(30, 10), Qt::MiddleButton);
  ClickAt(QPoint(30, 10), Qt::RightButton);
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(menus[0].Anchor, below);
  EXPECT_EQ(menus[1].Anchor, below);
  EXPECT_EQ(menus[2].Anchor, plate->mapToGlobal(QPoint(30, 10)));
  for (const OpenedMenu& m : menus) {
    EXPECT_EQ(m.Menu, QStringLiteral("BoatMenu"));
    // Read from the record made during the opening. By the check after this loop the plate is up
    // again.
    EXPECT_TRUE(SamePixels(m.Plate, Bitmap("SYSMENUDN")));
  }
  EXPECT_TRUE(SamePixels(Control<TImage>("imgSystem")->Picture(), Bitmap("SYSMENUUP")));

  // The Our games button opens its menu under its lower-left corner, also on a right release.
  ClickCentre("btnOurGames", Qt::RightButton);
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_EQ(menus[3].Menu, QStringLiteral("PopupMenu1"));
  // The button's top at 376 plus its height of 50 gives 426.
  EXPECT_EQ(menus[3].Anchor, window->mapToGlobal(QPoint(552, 426)));
}

// The player picks an entry in the real menu, which closes before the entry's command runs: the
// window that the command opens finds the plate up again.
TEST_F(MainWindow, ThePlateIsUpBeforeTheChosenEntrysWindowOpens) {
  for (const char* entry : {"mnuAbout", "mnuHighscore", "mnuHowToPlay"}) {
    SCOPED_TRACE(entry);
    choose = [&](QMenu& menu) {
      // The recorder opens no menu by itself, so the hook shows the real one for the key to land
      // in.
      menu.popup(window->mapToGlobal(QPoint(0, 21)));
      menu.setActiveAction(Action(entry));
      QTest::keyClick(&menu, Qt::Key_Return);
    };
    std::vector<bool> plateUp;
    whileModal = [&](QDialog&) {
      // Looks at the plate at the moment the entry's window opens; a check after the click would
      // come too late to tell the order.
      plateUp.push_back(SamePixels(Control<TImage>("imgSystem")->Picture(), Bitmap("SYSMENUUP")));
    };
    ClickAt(QPoint(30, 10));
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(plateUp.size(), 1u) << "the entry's window did not open";
    EXPECT_TRUE(plateUp[0]) << "the plate still looks pressed";
    EXPECT_FALSE(Control<QMenu>("BoatMenu")->isVisible());
  }
}

TEST_F(MainWindow, PauseEntryFollowsTheGameEachTimeTheMenuOpens) {
  auto open = [&] {
    ClickAt(QPoint(10, 10));
    return menus.back();
  };
  OpenedMenu idle = open();
  // Opening the menu rewrites the caption: a newly created window has it as &Pause, with the
  // mnemonic mark, and from the first opening on it is plain Pause or Resume.
  EXPECT_EQ(idle.PauseCaption, QStringLiteral("Pause"));
  EXPECT_FALSE(idle.PauseEnabled);
  window->Commands().NewClick();
  OpenedMenu running = open();
  EXPECT_EQ(running.PauseCaption, QStringLiteral("Pause"));
  EXPECT_TRUE(running.PauseEnabled);
  EXPECT_FALSE(State().Paused) << "opening the menu does not pause";
  // Picks the entry while the menu is open. The record is made before the pick, so the paused
  // caption is read from the next opening.
  choose = [&](QMenu&) { Action("mnuPauseOrResume")->trigger(); };
  open();
  // Left in place, the choice would resume the game at the next opening.
  choose = nullptr;
  EXPECT_TRUE(State().Paused);
  OpenedMenu paused = open();
  EXPECT_EQ(paused.PauseCaption, QStringLiteral("Resume"));
  EXPECT_TRUE(paused.PauseEnabled);
}

TEST_F(MainWindow, MenuEntriesRunTheirCommands) {
  Action("mnuNewGame")->trigger();
  EXPECT_TRUE(State().Playing);
  Action("mnuPauseOrResume")->trigger();
  EXPECT_TRUE(State().Paused);
  Action("mnuPauseOrResume")->trigger();
  EXPECT_FALSE(State().Paused);
  Action("mnuQuit")->trigger();
  EXPECT_FALSE(window->isVisible());
}

// The seven bottom buttons run their command on the release of any mouse button.
TEST_F(MainWindow, BottomButtonsRunTheirCommandsOnAnyButtonsRelease) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    // The round before ended with btnClose, which hid the window.
    window->show();
    ClickCentre("btnPlay", button);
    EXPECT_TRUE(State().Playing);
    // Play also clears the pause that High Scores left in the round before.
    EXPECT_FALSE(State().Paused);
    ClickCentre("btnPause", button);
    EXPECT_TRUE(State().Paused);
    ClickCentre("btnPause", button);
    EXPECT_FALSE(State().Paused);
    ClickCentre("btnAbout", button);  // How to play: no pause
    EXPECT_FALSE(State().Paused);
    ClickCentre("btnMusic", button);
    EXPECT_FALSE(State().Paused);
    ClickCentre("btnHighScore", button);  // High Scores: the automatic pause
    EXPECT_TRUE(State().Paused);
    // The records add up over the three rounds, so the count is compared with the one just before
    // the click.
    const size_t opened = menus.size();
    ClickCentre("btnOurGames", button);
    EXPECT_EQ(menus.size(), opened + 1);
    ClickCentre("btnClose", button);
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(MainWindow, AboutHighScoresAndMinimizePauseARunningGameFirst) {
  struct Command {
    const char* Name;
    std::function<void()> Run;
    bool Minimizes;
  };
  // The same commands run twice below: first with a game under way, where each must pause it, and
  // then without one, where the state must stay as it is.
  const Command commands[] = {
      {"? picture", [&] { ClickCentre("imgAbout"); }, false},
      {"About entry", [&] { Action("mnuAbout")->trigger(); }, false},
      {"High Scores entry", [&] { Action("mnuHighscore")->trigger(); }, false},
      {"High Scores button", [&] { ClickCentre("btnHighScore"); }, false},
      {"minimize picture", [&] { ClickCentre("imgMinimize"); }, true},
      {"Esc", [&] { QTest::keyClick(window.get(), Qt::Key_Escape); }, true},
      {"Shift+Esc", [&] { QTest::keyClick(window.get(), Qt::Key_Escape, Qt::ShiftModifier); },
       true},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.Name);
    window->Commands().NewClick();
    const int before = minimized;
    c.Run();
    EXPECT_TRUE(State().Paused) << "running -> paused";
    EXPECT_EQ(minimized, before + (c.Minimizes ? 1 : 0));
    // The second run catches a command that toggles the pause instead of setting it.
    c.Run();
    EXPECT_TRUE(State().Paused) << "a paused game stays paused";
    clock.Advance(5000);
    // The game was paused at its very start, so the full 59 seconds must still be there after 5
    // more seconds of clock time.
    EXPECT_EQ(State().TimeLeft, 59) << "nothing resumes it";
  }
  // With no game the state is left alone.
  clock.Advance(0);
  window->Commands().NewClick();
  // With no time left the running game ends within the 150 ms advanced below, which saves playing
  // out its 59 seconds.
  window->Controller().Game().State().TimeLeft = 0;
  clock.Advance(150);
  ASSERT_FALSE(State().Playing);
  for (const Command& c : commands) {
    c.Run();
  }
  EXPECT_FALSE(State().Playing);
  EXPECT_FALSE(State().Paused);
  // How to play does not pause.
  window->Commands().NewClick();
  Action("mnuHowToPlay")->trigger();
  EXPECT_FALSE(State().Paused);
  // Other keys do nothing.
  QTest::keyClick(window.get(), Qt::Key_Space);
  QTest::keyClick(window.get(), Qt::Key_P);
  EXPECT_FALSE(State().Paused);
}

// The window system changes the window's state on its own, as a window manager's minimize box,
// a task bar or a dialog's minimize box that iconifies the whole group does.
void SetStateFromOutside(QWindow* handle, Qt::WindowState state) {
  handle->setWindowState(state);
  // Delivers the state change to the window, which has to learn of it as an event because none of
  // its own commands ran.
  QCoreApplication::processEvents();
}

TEST_F(MainWindow, MinimizedFromOutsideARunningGamePausesAsByItsOwnMinimize) {
  QWindow* handle = window->windowHandle();
  window->Commands().NewClick();
  clock.Advance(1000);
  // One second of the 59 has been played, which sets this value apart from that of a fresh game.
  ASSERT_EQ(State().TimeLeft, 58);
  SetStateFromOutside(handle, Qt::WindowMinimized);
  ASSERT_TRUE(window->isMinimized());
  EXPECT_TRUE(State().Paused);
  EXPECT_EQ(minimized, 0) << "the program does not minimize a minimized window again";
  clock.Advance(5000);
  EXPECT_EQ(State().TimeLeft, 58) << "the clock stopped";

  // Restored, the game stays paused until Resume; minimized again it pauses again.
  SetStateFromOutside(handle, Qt::WindowNoState);
  ASSERT_FALSE(window->isMinimized());
  clock.Advance(5000);
  EXPECT_TRUE(State().Paused);
  EXPECT_EQ(State().TimeLeft, 58);
  // The game has to run again, or the next minimizing would find nothing to pause.
  window->Commands().mnuPauseOrResumeClick();
  ASSERT_FALSE(State().Paused);
  SetStateFromOutside(handle, Qt::WindowMinimized);
  EXPECT_TRUE(State().Paused);
  SetStateFromOutside(handle, Qt::WindowNoState);

  // A paused game stays paused: the second minimizing is no Pause/Resume toggle.
  SetStateFromOutside(handle, Qt::WindowMinimized);
  EXPECT_TRUE(State().Paused);
  SetStateFromOutside(handle, Qt::WindowNoState);

  // Without a game nothing changes.
  window->Controller().Game().State().TimeLeft = 0;
  // The game is still paused at this point. It has to be resumed for its clocks to reach the end.
  window->Commands().mnuPauseOrResumeClick();
  clock.Advance(150);
  ASSERT_FALSE(State().Playing);
  SetStateFromOutside(handle, Qt::WindowMinimized);
  EXPECT_FALSE(State().Playing);
  EXPECT_FALSE(State().Paused);
}

TEST_F(MainWindow, EscAndTheMinimizePicturePauseOnceWhenTheWindowReallyMinimizes) {
  // The command pauses the game and the real state change that follows reports a minimized window
  // as well. If both toggled, the game would be running again.
  minimizeForReal = true;
  for (const bool byEsc : {true, false}) {
    SCOPED_TRACE(byEsc ? "Esc" : "minimize picture");
    // The first round leaves the window minimized, and the second needs it on screen for its
    // click.
    window->showNormal();
    QCoreApplication::processEvents();
    window->Commands().NewClick();
    if (byEsc) {
      QTest::keyClick(window.get(), Qt::Key_Escape);
    } else {
      ClickCentre("imgMinimize");
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(State().Paused) << "paused, not paused and resumed again";
    clock.Advance(5000);
    EXPECT_EQ(State().TimeLeft, 59);
  }
}

TEST_F(MainWindow, TitlePicturesLookPressedFromALeftPressUntilAnyRelease) {
  struct Picture {
    const char* Control;
    const char* Up;
    const char* Down;
  };
  for (const Picture& p : {Picture{"imgMinimize", "MINBTNUP", "MINBTNDN"},
                           Picture{"imgAbout", "ABOUTUP", "ABOUTDN"}}) {
    SCOPED_TRACE(p.Control);
    auto* image = Control<TImage>(p.Control);
    const QPoint centre = image->geometry().center();
    // The right button goes first, while the picture is up, to show that its press does not change
    // it.
    QTest::mousePress(window->windowHandle(), Qt::RightButton, {}, centre);
    EXPECT_TRUE(SamePixels(image->Picture(), Bitmap(p.Up)));
    QTest::mouseRelease(window->windowHandle(), Qt::RightButton, {}, centre);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(SamePixels(image->Picture(), Bitmap(p.Down)));
    // The release also runs the picture's command. Here that ends in the recorders, so the window
    // stays up for the next picture.
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(SamePixels(image->Picture(), Bitmap(p.Up)));
  }
}

// The counters as they show in the window: face, tens digit at (1, 1), ones at (17, 1).
class Counters : public MainWindow {
 protected:
  // Checks one counter from a fresh painting of the window. The control's name also names its
  // empty face among the layout pictures, and list names the digits to compare with.
  void ExpectShows(const char* control, const char* list, int tens, int ones) {
    SCOPED_TRACE(control);
    QWidget* counter = Control(control);
    const QImage shown = window->grab(counter->geometry()).toImage();
    // Fatal, because the cuts and the single pixels read below assume this size.
    ASSERT_EQ(shown.size(), QSize(34, 23));
    EXPECT_TRUE(
        SamePixels(shown.copy(1, 1, 16, 21), Layout(QStringLiteral("%1.%2").arg(list).arg(tens))));
    EXPECT_TRUE(
        SamePixels(shown.copy(17, 1, 16, 21), Layout(QStringLiteral("%1.%2").arg(list).arg(ones))));
    // The frame is never drawn over.
    const QImage face = Layout(QString::fromLatin1(control)).convertToFormat(QImage::Format_RGB32);
    const QImage got = shown.convertToFormat(QImage::Format_RGB32);
    // The two digits cover x from 1 to 32 and y from 1 to 21, which leaves a frame one pixel wide
    // at x = 0 and 33 and y = 0 and 22.
    for (int x = 0; x < 34; ++x) {
      EXPECT_EQ(got.pixel(x, 0), face.pixel(x, 0));
      EXPECT_EQ(got.pixel(x, 22), face.pixel(x, 22));
    }
    for (int y = 0; y < 23; ++y) {
      EXPECT_EQ(got.pixel(0, y), face.pixel(0, y));
      EXPECT_EQ(got.pixel(33, y), face.pixel(33, y));
    }
  }
};

TEST_F(Counters, ShowTheTimeAndTheScoreWithALeadingZero) {
  ExpectShows("imgTime", "LEDImageList", 5, 9);
  ExpectShows("imgScore", "ScoreImageList", 0, 0);
  window->Commands().NewClick();
  // 59 - 52 leaves 7 seconds, shown as 07.
  clock.Advance(int64_t{52} * 1000);
  ExpectShows("imgTime", "LEDImageList", 0, 7);
}

TEST_F(Counters, ShowTheScoreModuloAHundred) {
  // Writing the state draws nothing, so DrawScore has to follow. 123 shows as 23, and 100 further
  // down as 00.
  window->Controller().Game().State().Score = 123;
  window->Controller().DrawScore();
  ExpectShows("imgScore", "ScoreImageList", 2, 3);
  window->Controller().Game().State().Score = 100;
  window->Controller().DrawScore();
  ExpectShows("imgScore", "ScoreImageList", 0, 0);
}

// A whole game through the window: the clocks tick, the player fires at whatever shows, and
// the game ends with its statistics in the sky.
TEST_F(MainWindow, AWholeGamePlaysFromPlayToTheStatistics) {
  ClickCentre("btnPlay");
  ASSERT_TRUE(State().Playing);
  const QImage sea = Control<TfcImageForm>("imgForm")->Picture();
  int hits = 0, shots = 0, shipsSeen = 0;
  while (State().Playing) {
    clock.RunNextTick();
    // The tick that ends the game also empties the cells, and a press after it would not be
    // counted as a shot.
    if (!State().Playing) {
      break;
    }
    for (int i = 0; i < 9; ++i) {
      const auto& slot = window->Controller().Game().Slots()[i];
      const bool onView = std::abs(slot.Phase) <= 3;
      TImage* cell = window->Playfield().Cell(i);
      // An empty cell shows the sea; a ship at full height shows.
      const bool showsSea = SamePixels(cell->Picture(), sea.copy(cell->geometry()));
      // At phases 1 to 3 on either side of 0 a ship may be only partly up, so nothing is claimed
      // about the picture there. Off view the cell must be plain sea, and at phase 0 it must not
      // be.
      if (!onView) {
        EXPECT_TRUE(showsSea) << i;
      }
      if (slot.Phase == 0) {
        EXPECT_FALSE(showsSea) << i;
      }
      if (onView && slot.Hit == 0) {
        ++shipsSeen;
        // Counts sightings, not ships: a ship in view for several ticks counts at each until it is
        // hit. Firing at every second sighting leaves some ships to sink unharmed, so both
        // outcomes occur in one game.
        if (shipsSeen % 2 == 0) {
          ClickAt(cell->geometry().center());
          ++hits;
          ++shots;
        }
      }
    }
    if (clock.Now() % 3000 == 0) {
      ClickAt(QPoint(100, 320));  // a miss into the water
      ++shots;
    }
  }
  // The clock has run for this game alone, so its time is the length of the game: more than 59
  // seconds, with at most 150 ms until the tick that ends it.
  EXPECT_GT(clock.Now(), 59 * 1000);
  EXPECT_LE(clock.Now(), 59 * 1000 + 150);
  EXPECT_EQ(State().Score, hits);
  EXPECT_EQ(State().Shots, shots);
  // Guards against a game in which hardly a ship showed, where the comparisons above would prove
  // little.
  EXPECT_GT(hits, 10);
  EXPECT_TRUE(Control("lblStatistic")->isVisible());
  EXPECT_TRUE(Control("lblStatisticValue")->isVisible());
  // The expected text is made from the test's own counts, so the label has to agree with the
  // presses really sent.
  EXPECT_EQ(Control<TfcLabel>("lblStatisticValue")->Caption(),
            QString::fromStdString(zelkor::StatisticsText(shots, hits)));
  EXPECT_FALSE(clock.Enabled(zelkor::Clock::Main));
  EXPECT_FALSE(clock.Enabled(zelkor::Clock::Boat));
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(SamePixels(window->Playfield().Cell(i)->Picture(),
                           sea.copy(window->Playfield().Cell(i)->geometry())));
  }
  // Presses after the end are no shots.
  ClickAt(QPoint(100, 320));
  EXPECT_EQ(State().Shots, shots);
}

}  // namespace

namespace {

TEST_F(MainWindow, AGoodResultAsksForANameAndShowsTheTableWithIt) {
  // Three hits are enough, since there is no score file yet and a score above zero enters the
  // empty table.
  PlayGameWithHits(3);
  EXPECT_EQ(namesAsked, 1);
  EXPECT_EQ(modal, std::vector<QString>{QStringLiteral("frmHighScores")});
  const zelkor::HighScoreRec& top = window->Controller().HighScores()[0];
  EXPECT_EQ(top.Name, "Captain");
  EXPECT_EQ(top.Score, "3");
  EXPECT_EQ(top.Accuracy.str(), zelkor::AccuracyText(3, State().Shots));
  // The window showed the new row when it opened.
  EXPECT_EQ(highScores->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
            QStringLiteral("Captain"));
}

// Counts the paint events each of the nine cells receives.
class CellPaints : public QObject {
 public:
  // The filter has to go before the window does. As a local of the test body it does, and Qt drops
  // a deleted filter from the objects it watched.
  explicit CellPaints(const TfrmMain& window) : window_(window) {
    for (int i = 0; i < 9; ++i) window.Playfield().Cell(i)->installEventFilter(this);
  }
  void Reset() { counts_.fill(0); }
  std::array<int, 9> Counts() const { return counts_; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      for (int i = 0; i < 9; ++i) {
        if (watched == window_.Playfield().Cell(i)) ++counts_[static_cast<size_t>(i)];
      }
    }
    // Lets the event through, so the cells still paint themselves while they are counted.
    return false;
  }

 private:
  const TfrmMain& window_;
  std::array<int, 9> counts_{};
};

TEST_F(MainWindow, EveryShipTickHasAllNineCellsOnScreenWhenItReturns) {
  window->Commands().NewClick();
  const QImage sea = Control<TfcImageForm>("imgForm")->Picture();
  int shipsShown = 0;
  for (int tick = 0; tick < 40; ++tick) {
    SCOPED_TRACE(tick);
    // Spoils the cells before each tick, so a cell that the tick skipped shows magenta instead of
    // passing with its old and perhaps equal picture.
    ScribbleOverCells();
    // Called directly, with no event loop between it and the grab. Repaints that were merely
    // scheduled would not have happened yet and would fail the check.
    window->Controller().tmrBoatTimer();
    const QImage shown = OnScreen();
    for (int i = 0; i < 9; ++i) {
      EXPECT_TRUE(CellOnScreen(shown, i)) << i;
      const TImage* cell = window->Playfield().Cell(i);
      if (!SamePixels(cell->Picture(), sea.copy(cell->geometry()))) ++shipsShown;
    }
  }
  // Ships rose meanwhile: the cells were not only sea.
  EXPECT_GT(shipsShown, 0);
  // Outside a tick a repaint is at once, cell by cell.
  CellPaints paints(*window);
  window->Controller().RepaintCell(3);
  // No events are processed after RepaintCell, so the single paint of cell 3 must have come from
  // inside the call.
  EXPECT_EQ(paints.Counts(), (std::array<int, 9>{0, 0, 0, 1, 0, 0, 0, 0, 0}));
  // The cells run from 0 to 8, and an index just outside on either side answers null.
  EXPECT_EQ(window->Playfield().Cell(-1), nullptr);
  EXPECT_EQ(window->Playfield().Cell(9), nullptr);
}

// A cell that cannot be drawn straight to the screen is repainted the usual way within the tick,
// around what lies over it.
TEST_F(MainWindow, HiddenOrCoveredCellsAreRepaintedAroundWhatLiesOverThem) {
  window->Commands().NewClick();
  // Cell 5 hidden: its place is not drawn by the tick.
  window->Playfield().Cell(4)->hide();
  // A yellow control over the right half of cell 3.
  const QRect cell2 = window->Playfield().Cell(2)->geometry();
  // Made after the cells, so it lies over them. The window owns it as its parent.
  auto* over = new QWidget(window.get());
  over->setGeometry(cell2.adjusted(25, 0, 0, 0));
  // Makes the control paint its whole area in its own colour, so it really hides the half of the
  // cell below it.
  over->setAutoFillBackground(true);
  QPalette yellow = over->palette();
  yellow.setColor(QPalette::Window, Qt::yellow);
  over->setPalette(yellow);
  over->show();
  // Lets the new control and the hidden cell settle on screen, so that no leftover repaint falls
  // into the ticks checked below.
  QCoreApplication::processEvents();
  for (int tick = 0; tick < 20; ++tick) {
    SCOPED_TRACE(tick);
    ScribbleOverCells();
    window->Controller().tmrBoatTimer();
    const QImage shown = OnScreen();
    // Leaves out 2, which is half covered, and 4, which is hidden; both are checked separately
    // below.
    for (int i : {0, 1, 3, 5, 6, 7, 8}) EXPECT_TRUE(CellOnScreen(shown, i)) << i;
    const TImage* cell = window->Playfield().Cell(2);
    EXPECT_TRUE(
        SamePixels(shown.copy(cell2.adjusted(0, 0, -25, 0)), cell->Picture().copy(0, 0, 25, 50)));
    // What lies over it, and the hidden cell's place, are left as they were: the tick draws
    // nothing there.
    const auto untouched = [&shown](const QRect& area) {
      // The expected picture is the magenta from before the tick, not the control's yellow:
      // anything drawn there, even the right thing, would show.
      QImage scribbled(area.size(), QImage::Format_RGB32);
      scribbled.fill(Qt::magenta);
      return SamePixels(shown.copy(area), scribbled);
    };
    EXPECT_TRUE(untouched(cell2.adjusted(25, 0, 0, 0)));
    EXPECT_TRUE(untouched(window->Playfield().Cell(4)->geometry()));
  }
}

TEST_F(MainWindow, TicksBeforeTheWindowIsExposedShowOnceItIs) {
  window.reset();
  // Has to be set before Open, which would otherwise show the window and wait for it.
  showWindow = false;
  Open();
  window->Commands().NewClick();
  // These ticks change the cells' pictures while there is nothing to draw on. The first exposure
  // has to bring the latest ones.
  for (int tick = 0; tick < 20; ++tick) window->Controller().tmrBoatTimer();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // Lets the waiting paint events run, as the grab below reads only what has been drawn.
  QCoreApplication::processEvents();
  QImage shown = OnScreen();
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(CellOnScreen(shown, i)) << i;
  // Hidden again meanwhile, and shown again.
  window->hide();
  for (int tick = 0; tick < 20; ++tick) window->Controller().tmrBoatTimer();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QCoreApplication::processEvents();
  shown = OnScreen();
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(CellOnScreen(shown, i)) << i;
}

TEST_F(MainWindow, TheLastTicksEmptyCellsAreOnScreenBeforeTheNamePrompt) {
  QImage atPrompt;
  // The prompt is asked from within the last tick, so the grab shows what that tick itself had
  // drawn by then.
  whileAsked = [&] { atPrompt = OnScreen(); };
  window->Commands().NewClick();
  for (int tick = 0; tick < 400 && State().Score < 3; ++tick) {
    clock.RunNextTick();
    // Fires at all nine cells without looking, as a miss does no harm here. One tick may bring
    // several hits, so the score is checked for at least 3.
    for (int i = 0; i < 9; ++i) ClickAt(window->Playfield().Cell(i)->geometry().center());
  }
  ASSERT_GE(State().Score, 3);
  while (State().Playing) {
    ScribbleOverCells();
    // Fatal, so the loop cannot go round for ever if the clocks stop before the game ends.
    ASSERT_TRUE(clock.RunNextTick());
  }
  ASSERT_EQ(namesAsked, 1);
  const QImage sea = Control<TfcImageForm>("imgForm")->Picture();
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(SamePixels(atPrompt.copy(window->Playfield().Cell(i)->geometry()),
                           sea.copy(window->Playfield().Cell(i)->geometry())))
        << i;
  }
}

TEST_F(MainWindow, AGameWithoutAHitAsksForNoName) {
  window->Commands().NewClick();
  // One miss, so the game ends with a shot on record but a score of 0.
  ClickAt(QPoint(100, 320));
  PlayToTheEnd();
  EXPECT_EQ(namesAsked, 0);
  EXPECT_TRUE(modal.empty());
}

TEST_F(MainWindow, ABadScoreInTheTableEndsTheGameWithoutAnEntry) {
  // The window has to go first: the table is read when a window is created, so the file must be
  // ready before the next Open.
  window.reset();
  WriteScoreFile("[0]\r\nName=Bad\r\nScore=lots\r\n");
  Open();
  try {
    // A row keeps its score as text, and lots is turned into a number only when the game's result
    // is compared with it. The error therefore leaves through the last clock tick and arrives
    // here.
    PlayGameWithHits(1);
    FAIL() << "the bad score went unnoticed";
  } catch (const zelkor::ConvertError& error) {
    EXPECT_STREQ(error.what(), "'lots' is not a valid integer value");
  }
  // The game was over and its statistics were shown before the table was looked at, so the error
  // undoes neither.
  EXPECT_FALSE(State().Playing);
  EXPECT_TRUE(Control("lblStatisticValue")->isVisible());
  EXPECT_EQ(namesAsked, 0);
  EXPECT_EQ(window->Controller().HighScores()[0].Name, "Bad");
}

TEST_F(MainWindow, TheTableIsReadAtStartAndWrittenOnlyAtClose) {
  window.reset();
  WriteScoreFile("; kept\r\n[0]\r\nName=Old\r\nScore=1\r\n");
  Open();
  EXPECT_EQ(window->Controller().HighScores()[0].Name, "Old");
  // The score of 2 beats the 1 in the file, so the new row goes above the old one.
  PlayGameWithHits(2);
  // The result is in the window's table by now, but the file must still hold its old bytes.
  EXPECT_EQ(ScoreFileBytes(), "; kept\r\n[0]\r\nName=Old\r\nScore=1\r\n");
  window->close();
  const QByteArray saved = ScoreFileBytes();
  // The new result went to row 0 and the old one moved down; keys the file lacked were added
  // to their section, and everything else of the file stayed.
  EXPECT_TRUE(saved.startsWith("; kept\r\n[0]\r\nName=Captain\r\nScore=2\r\nDate="))
      << saved.data();
  EXPECT_TRUE(saved.contains("\r\n[1]\r\nName=Old\r\nDate=----/--/--\r\nScore=1\r\n"))
      << saved.data();
}

TEST_F(MainWindow, AFailureWhileTheWindowIsCreatedIsShownAndTheProgramGoesOn) {
  window.reset();
  midiCalls.clear();
  WriteScoreFile("[0]\r\nName=Old\r\nScore=1\r\n");
  std::vector<QString> shown;
  // Collects the message instead of showing it. The handler refers to a local list, so the
  // previous one is put back as soon as Open returns.
  const zelkor::TApplication::ErrorHandler previous = zelkor::TApplication::SetErrorHandler(
      [&shown](const QString&, const QString& text) { shown.push_back(text); });
  // The seam throws the text No MIDI device, and the message shown has a full stop added.
  midiFails = true;
  Open();
  zelkor::TApplication::SetErrorHandler(previous);
  // The creation handler ended at the music; the window stands with what came before it.
  EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("No MIDI device.")});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(midiCalls.empty());
  // With no music opened, the command must still run without failing, and a game must still start
  // and take shots.
  window->Commands().btnMusicClick();
  window->Commands().NewClick();
  ClickAt(window->Playfield().Cell(0)->geometry().center());
  // The table was never read, so it is not written over the file at close.
  window->close();
  EXPECT_EQ(ScoreFileBytes(), "[0]\r\nName=Old\r\nScore=1\r\n");
}

TEST_F(MainWindow, ShotsReachTheSoundWorker) {
  window->Commands().NewClick();
  ClickAt(QPoint(100, 320));
  ClickAt(QPoint(300, 320));
  // The worker plays on its own thread; the second request may replace the first.
  EXPECT_TRUE(QTest::qWaitFor([this] { return soundsPlayed.load() >= 1; }, 5000));
  window->close();
  // Taken after the close, so the comparison below concerns only the press that follows it.
  const int played = soundsPlayed.load();
  ClickAt(QPoint(100, 320));
  // Gives a worker that was still running time to play the sound, so that it would be counted.
  QTest::qWait(20);
  EXPECT_EQ(soundsPlayed.load(), played) << "a sound after the close";
}

TEST_F(MainWindow, MusicStartsAtOnceAndTheCommandSwitchesItAndItsCheckMark) {
  // The fixture sets no music file name, so midi.mid is the window's own default.
  const std::vector<std::string> started{"open midi.mid", "play"};
  EXPECT_EQ(midiCalls, started);
  EXPECT_TRUE(window->Commands().MusicChecked());
  ClickCentre("btnMusic");
  EXPECT_EQ(midiCalls.back(), "stop");
  EXPECT_FALSE(window->Commands().MusicChecked());
  Action("mnuMusic")->trigger();
  EXPECT_EQ(midiCalls.back(), "play");
  EXPECT_TRUE(window->Commands().MusicChecked());
  // The end of the piece starts it again.
  QCoreApplication::postEvent(window.get(), new QEvent(zelkor::audio::MciNotifyEvent()));
  // Delivers the posted notice now; Qt deletes the event afterwards.
  QCoreApplication::processEvents();
  EXPECT_EQ(midiCalls.back(), "play");
  window->close();
  EXPECT_EQ(midiCalls.back(), "close");
}

TEST_F(MainWindow, MusicLeftToTheProgramOpensOnceWhenItAsksAndThenPlaysAsEver) {
  window.reset();
  // The window made by SetUp has already opened and played its music into this list.
  midiCalls.clear();
  musicAfterFirstFrame = true;
  Open();
  EXPECT_TRUE(midiCalls.empty()) << "the creation opened the music";
  // Until it is opened the command has nothing to switch, and its check mark stays.
  ClickCentre("btnMusic");
  EXPECT_TRUE(midiCalls.empty());
  EXPECT_TRUE(window->Commands().MusicChecked());
  const std::vector<std::string> started{"open midi.mid", "play"};
  window->Controller().OpenMusic();
  EXPECT_EQ(midiCalls, started);
  // The list must stay as it was: with the music already open, a second request neither opens it
  // again nor starts it over.
  window->Controller().OpenMusic();
  EXPECT_EQ(midiCalls, started) << "opened a second time";
  ClickCentre("btnMusic");
  EXPECT_EQ(midiCalls.back(), "stop");
  EXPECT_FALSE(window->Commands().MusicChecked());
  window->close();
  EXPECT_EQ(midiCalls.back(), "close");
}

TEST_F(MainWindow, WithoutMusicTheCommandChangesNothingAndTheCheckMarkStays) {
  window.reset();
  midiCalls.clear();
  // The device now refuses to open. The list below ends at that one request, so neither command
  // went on to ask for play or stop.
  midiWorks = false;
  Open();
  ClickCentre("btnMusic");
  Action("mnuMusic")->trigger();
  EXPECT_EQ(midiCalls, std::vector<std::string>{"open midi.mid"});
  EXPECT_TRUE(window->Commands().MusicChecked());
}

TEST_F(MainWindow, AboutAndRulesOpenFromTheirCommandsAndOnlyAboutPauses) {
  window->Commands().NewClick();
  window->Commands().mnuHowToPlayClick();
  EXPECT_FALSE(State().Paused);
  ClickCentre("imgAbout");
  EXPECT_TRUE(State().Paused);
  const std::vector<QString> shown{QStringLiteral("frmHowToPlay"), QStringLiteral("frmAbout")};
  // The order of the names also shows that the rules opened before the About window.
  EXPECT_EQ(modal, shown);
}

// The program makes the other windows only after the main window's first frame: until they are
// there their commands still pause as they would, and open nothing.
TEST_F(MainWindow, CommandsForTheOtherWindowsDoNothingUntilTheyAreMade) {
  window.reset();
  // Read by Open, so this main window stands alone, as it does early in the program's start.
  withOtherWindows = false;
  Open();
  window->Commands().NewClick();
  window->Commands().mnuHowToPlayClick();
  EXPECT_FALSE(State().Paused);
  ClickCentre("imgAbout");
  EXPECT_TRUE(State().Paused);
  // Resumed, so that High Scores has a running game to pause in its turn.
  window->Commands().mnuPauseOrResumeClick();
  ClickCentre("btnHighScore");
  EXPECT_TRUE(State().Paused);
  EXPECT_TRUE(modal.empty());

  // Made later, they are found at the next command.
  new zelkor::TfrmAbout(window.get());
  new TfrmHighScores(window.get());
  new zelkor::TfrmHowToPlay(window.get());
  ClickCentre("btnAbout");
  ClickCentre("imgAbout");
  ClickCentre("btnHighScore");
  // The button named btnAbout opens How to play; the About window belongs to imgAbout.
  const std::vector<QString> shown{QStringLiteral("frmHowToPlay"), QStringLiteral("frmAbout"),
                                   QStringLiteral("frmHighScores")};
  EXPECT_EQ(modal, shown);
}

// At the session's end the window closes as at Quit, but a failed save cannot wait for a
// player who is leaving: it is told on standard error and in the score file's log, not in a box.
TEST_F(MainWindow, AtTheSessionsEndAFailedSaveIsToldOnStandardErrorAndInTheLog) {
  window.reset();
  // A directory with the score file's name stands in its way, so writing the file must fail.
  ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("zelkor.ini")));
  Open();
  PlayGameWithHits(1);
  std::vector<QString> shown;
  const zelkor::TApplication::ErrorHandler previous = zelkor::TApplication::SetErrorHandler(
      [&shown](const QString&, const QString& text) { shown.push_back(text); });
  QTemporaryFile err;
  ASSERT_TRUE(err.open());
  // Sends out what is already buffered, so it goes to the real standard error and not into the
  // captured text.
  std::fflush(stderr);
  // Keeps a second descriptor for the real standard error, which the redirection would otherwise
  // lose.
  const int savedErr = ::dup(2);
  ::dup2(err.handle(), 2);
  {
    // While this lives, Qt's messages go into its list and not to the toolkit's own handler, which
    // could write them to the standard error being captured.
    zelkor::test::LogCapture log(QStringLiteral("zelkor.scores.info=true"));
    window->EndSession(false);
    // Again before the descriptors are switched back, or the buffered message would miss the
    // temporary file.
    std::fflush(stderr);
    ::dup2(savedErr, 2);
    ::close(savedErr);
    const std::string message = "Unable to write to " + ScoreFilePath().toStdString();
    EXPECT_EQ(log.Take(), QStringList{QString::fromStdString("zelkor.scores: " + message)});
    // Both descriptors share one file position, which the message left at its end, so reading
    // starts over from the beginning.
    err.seek(0);
    EXPECT_EQ(err.readAll().toStdString(), "zelkor: " + message + "\n");
  }
  zelkor::TApplication::SetErrorHandler(previous);
  // The error handler stands for the message box, and it must not have been called.
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
