// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// One whole ship tick through the real main window, shown on the offscreen platform, against the
// drawing it is built on: the nine RestoreCell and full-height BlendSprite calls alone, on the
// window's own sea, sprite sheet and mask.
//
//   WholeTick   TfrmMain::tmrBoatTimer during a running game: the ships' schedule, the nine
//               cells' drawing and their repaint, put on screen once at the end of the tick
//   NineBlends  the nine cells restored and a ship blended into each at full height, in the
//               window's 32-bit cell layout (and, for comparison, in the 24-bit one)
//   BarePaint   the toolkit's part alone: nine 50 x 50 pictures repainted and put on screen in
//               one pass by a bare window of plain widgets; "shaped" is a window made as the
//               main window is (translucent, masked to its outline, the sea below the cells),
//               the floor under a tick that repaints its cells as widgets
//   BareStore   the same shaped window, its nine pictures drawn straight into the window's
//               picture and handed to the screen in one pass, as the tick does when the cells
//               lie open: the floor under the whole tick
//
// Goal: the whole tick at most twice the nine blends. The summary sets the figures side by side,
// with both floors and what the tick costs above the one it stands on; nothing here fails on a
// missed goal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBackingStore>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <vector>

#include "assets/Resources.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "engine/Game.h"
#include "engine/VirtualClock.h"
#include "platform/ImageForm.h"
#include "platform/Picture.h"
#include "render/Cells.h"
#include "ui/Main.h"

namespace {

class NoMidi : public zelkor::audio::MidiBackend {
 public:
  bool Open(const std::string&) override { return false; }
  bool Play() override { return false; }
  bool Stop() override { return false; }
  bool Close() override { return false; }
};

class NoShots : public zelkor::audio::ShotPlayer {
 public:
  void Play(zelkor::SoundKind) override {}
};

double wholeTickNs = 0;
double nineBlendsNs = 0;
double floorNs = 0;
double storeFloorNs = 0;

void WholeTick(benchmark::State& state) {
  QTemporaryDir files;
  zelkor::VirtualTime clock;
  zelkor::ui::MainEnvironment env;
  env.Popup = [](QMenu&, QPoint) {};
  env.Minimize = [] {};
  env.OpenUrl = [](const QString&) {};
  env.MakeClock = clock.Factory();
  env.MakeMidi = [](QObject*) { return std::make_unique<NoMidi>(); };
  env.MakeShotPlayer = [] { return std::make_unique<NoShots>(); };
  env.ScoreFileName = files.filePath(QStringLiteral("zelkor.ini")).toStdString();
  zelkor::TfrmMain window(std::move(env));
  window.show();
  // Drawn only once the platform has exposed the window.
  for (int i = 0; i < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
    state.SkipWithError("the window was not exposed");
    return;
  }
  window.Commands().NewClick();
  for (auto _ : state) {
    window.Controller().tmrBoatTimer();
  }
}

// In the given cell layout: the window's own is 32-bit.
void NineBlends(benchmark::State& state, QImage::Format layout) {
  const QImage sea =
      zelkor::assets::LayoutPicture(QStringLiteral("TFRMMAIN"), QStringLiteral("imgForm"))
          .convertToFormat(layout);
  const QImage sheet = zelkor::assets::LoadBitmap(QStringLiteral("TARGET")).convertToFormat(layout);
  const QImage mask = zelkor::assets::LoadBitmap(QStringLiteral("MASK"));
  zelkor::render::Compositor compositor;
  std::array<QImage, zelkor::kCellCount> cells;
  std::array<QPoint, zelkor::kCellCount> places;
  for (int i = 0; i < zelkor::kCellCount; ++i) {
    places[i] = QPoint(24 + 60 * i, 184 + 10 * (i % 3));
    cells[i] = zelkor::render::PrepareCell(sea, places[i]);
  }
  for (auto _ : state) {
    for (int i = 0; i < zelkor::kCellCount; ++i) {
      compositor.RestoreCell(sea, places[i], cells[i]);
      compositor.BlendSprite(sheet, mask, cells[i], 50 * (i % 2), 50 * (i / 2 % 2), 0, 0, 50, 50);
    }
    benchmark::DoNotOptimize(cells[0].constBits());
  }
}

// The toolkit's part alone: a bare window with nine 50 x 50 children, each showing a picture in
// the given format, all nine repainted and put on screen in one pass, as the tick does.
class Square : public QWidget {
 public:
  Square(QWidget* parent, const QImage& picture) : QWidget(parent), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

 private:
  QImage picture_;
};

// The sea under the squares, painted as the window's sea picture is: inside the outline only.
class Sea : public QWidget {
 public:
  Sea(QWidget* parent, const QImage& picture, const QRegion& outline)
      : QWidget(parent), picture_(picture), outline_(outline) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setClipRegion(outline_);
    painter.drawImage(0, 0, picture_);
  }

 private:
  QImage picture_;
  QRegion outline_;
};

// Plain: an opaque rectangular window. Shaped: as the main window is, translucent and masked to
// its outline, the sea picture below the nine squares at the cells' places.
enum class Window { Plain, Shaped };

// The bare window, its nine squares showing `picture` at the cells' places (shaped) or in a row
// (plain), shown and exposed.
struct BareWindow {
  BareWindow(const QImage& picture, Window kind)
      : window(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    window.setFixedSize(640, 480);
    if (kind == Window::Shaped) {
      const QRegion outline =
          zelkor::TfcImageForm::RegionFromData(
              zelkor::assets::LayoutData(QStringLiteral("TFRMMAIN"), QStringLiteral("RegionData")))
              .value_or(QRegion(window.rect()));
      auto* sea = new Sea(
          &window,
          zelkor::assets::LayoutPicture(QStringLiteral("TFRMMAIN"), QStringLiteral("imgForm")),
          outline);
      sea->setGeometry(window.rect());
      window.setAttribute(Qt::WA_TranslucentBackground);
      window.setMask(outline);
    }
    for (int i = 0; i < zelkor::kCellCount; ++i) {
      squares.push_back(new Square(&window, picture));
      if (kind == Window::Shaped) {
        squares.back()->setGeometry(zelkor::kCellPlaces[i].Left, zelkor::kCellPlaces[i].Top, 50,
                                    50);
      } else {
        squares.back()->setGeometry(24 + 60 * i, 184 + 10 * (i % 3), 50, 50);
      }
    }
    window.show();
    for (int i = 0; i < 1000 && !Exposed(); ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  }
  bool Exposed() const { return window.windowHandle() && window.windowHandle()->isExposed(); }

  QWidget window;
  std::vector<Square*> squares;
};

QImage Filled(QImage::Format format) {
  QImage picture(50, 50, format);
  picture.fill(QColor(20, 90, 160));
  return picture;
}

void BarePaint(benchmark::State& state, QImage::Format format, Window kind) {
  BareWindow bare(Filled(format), kind);
  for (auto _ : state) {
    for (size_t i = 0; i + 1 < bare.squares.size(); ++i) bare.squares[i]->update();
    bare.squares.back()->repaint();
  }
}

// The nine pictures drawn into the window's picture by one painter and handed to the screen in
// one pass; the region of their places is made once, as the tick keeps it between ticks.
void BareStore(benchmark::State& state) {
  const QImage picture = Filled(QImage::Format_RGB32);
  BareWindow bare(picture, Window::Shaped);
  if (!bare.Exposed()) {
    state.SkipWithError("the window was not exposed");
    return;
  }
  QRegion places;
  for (const Square* square : bare.squares) places += square->geometry();
  QBackingStore* store = bare.window.backingStore();
  for (auto _ : state) {
    store->beginPaint(places);
    {
      QPainter painter(store->paintDevice());
      for (const Square* square : bare.squares) painter.drawImage(square->pos(), picture);
    }
    store->endPaint();
    store->flush(places, bare.window.windowHandle());
  }
}

class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const double ns =
          run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_name.function_name == "WholeTick") wholeTickNs = ns;
      if (run.run_name.function_name == "NineBlends") nineBlendsNs = ns;
      if (run.run_name.function_name == "BarePaint/32-bit/shaped") floorNs = ns;
      if (run.run_name.function_name == "BareStore/32-bit/shaped") storeFloorNs = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::RegisterBenchmark("NineBlends", NineBlends, QImage::Format_RGB32)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("NineBlends/24-bit", NineBlends, QImage::Format_BGR888)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("WholeTick", WholeTick)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BarePaint/24-bit", BarePaint, QImage::Format_BGR888, Window::Plain)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BarePaint/32-bit", BarePaint, QImage::Format_RGB32, Window::Plain)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BarePaint/32-bit/shaped", BarePaint, QImage::Format_RGB32,
                               Window::Shaped)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BareStore/32-bit/shaped", BareStore)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (wholeTickNs > 0 && nineBlendsNs > 0) {
    std::printf(
        "\nmedians: whole ship tick %.1f us, nine blends alone %.1f us, ratio %.2f (goal <= 2)\n",
        wholeTickNs / 1e3, nineBlendsNs / 1e3, wholeTickNs / nineBlendsNs);
  }
  // The tick draws its cells straight into the window's picture when they lie open, so that is
  // the floor it stands on; the widget repaints' floor is what it stood on before.
  if (floorNs > 0) {
    std::printf("toolkit floor of nine widget repaints (shaped window, 32-bit) %.1f us\n",
                floorNs / 1e3);
  }
  if (wholeTickNs > 0 && storeFloorNs > 0) {
    std::printf(
        "toolkit floor of nine pictures straight to the window's picture (shaped window, 32-bit) "
        "%.1f us, the tick above it %.1f us\n",
        storeFloorNs / 1e3, (wholeTickNs - storeFloorNs) / 1e3);
  }
  return 0;
}
