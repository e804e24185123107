// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <functional>
#include <vector>

#include "platform/Picture.h"
#include "tests/platform/MouseDriver.h"

namespace zelkor {
namespace {

struct Window {
  Window() {
    top.resize(200, 100);
    image = new TImage(&top);
    image->setGeometry(10, 10, 50, 50);
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
  }
  QWidget top;
  TImage* image;
};

TEST(Picture, ShowsItsPictureAtTheTopLeftAndTheDrawingDoneIntoIt) {
  Window w;
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  w.image->SetPicture(picture);
  w.image->PictureRef().setPixelColor(3, 4, Qt::yellow);
  w.image->Repaint();
  const QImage shown = w.image->grab().toImage();
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(shown.pixelColor(3, 4), QColor(Qt::yellow));
  EXPECT_EQ(w.image->size(), QSize(50, 50)) << "no automatic sizing unless asked";

  w.image->SetAutoSize(true);
  EXPECT_EQ(w.image->size(), QSize(20, 10));
}

TEST(Picture, ReportsPressesOfEveryButtonReleasesAndClicks) {
  Window w;
  w.image->SetTag(4);
  test::MouseDriver mouse(&w.top);
  QSignalSpy downs(w.image, &TImage::MouseDown);
  QSignalSpy ups(w.image, &TImage::MouseUp);
  QSignalSpy clicks(w.image, &TImage::Click);

  mouse.Press(w.image, {5, 6}, Qt::RightButton);
  mouse.Release(w.image, {5, 6}, Qt::RightButton);
  mouse.Press(w.image, {7, 8});
  mouse.Release(w.image, {7, 8});
  // Pressed here, released elsewhere: a release but no click.
  mouse.Press(w.image, {7, 8});
  mouse.Release(w.image, {120, 80});

  ASSERT_EQ(downs.count(), 3);
  EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(downs[0][2].toPoint(), QPoint(5, 6));
  EXPECT_EQ(ups.count(), 3);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(w.image->property("Tag").toInt(), 4);
}

// A window with a background control below two pictures, red at (10, 10) and blue at (80, 10),
// the ones the pass is asked to show.
struct PassWindow {
  PassWindow() {
    top.resize(200, 100);
    below = new TImage(&top);
    below->setGeometry(top.rect());
    below->SetPicture(Filled(top.size(), Qt::darkGreen));
    a = new TImage(&top);
    a->setGeometry(10, 10, 50, 50);
    a->SetPicture(Filled({50, 50}, Qt::red));
    b = new TImage(&top);
    b->setGeometry(80, 10, 50, 50);
    b->SetPicture(Filled({50, 50}, Qt::blue));
  }
  static QImage Filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32) {
    QImage picture(size, format);
    picture.fill(colour);
    return picture;
  }
  bool ShowAndExpose() {
    top.show();
    return QTest::qWaitForWindowExposed(&top);
  }
  // Paints the window's picture over in a colour no control has, so that what is drawn next
  // stands out from what was there.
  void Scribble() {
    QBackingStore* store = top.backingStore();
    store->beginPaint(top.rect());
    {
      QPainter painter(store->paintDevice());
      painter.fillRect(top.rect(), Qt::magenta);
    }
    store->endPaint();
  }
  // What the window's picture holds.
  QImage OnScreen() {
    return top.screen()->grabWindow(top.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  // A plain control stacked over all the others, shown.
  QWidget* Above(const QRect& place) {
    auto* above = new QWidget(&top);
    above->setGeometry(place);
    above->show();
    return above;
  }
  bool Show() {
    const std::array<TImage* const, 2> both{a, b};
    return pass.Show(both);
  }

  QWidget top;
  TImage* below;
  TImage* a;
  TImage* b;
  PicturePass pass;
};

// Whether every pixel of `area` in `image` has the colour.
bool AllOf(const QImage& image, const QRect& area, QColor colour) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y) != colour) return false;
    }
  }
  return true;
}

TEST(PicturePass, DrawsExactlyThePicturesAtTheirPlacesWhenTheyLieOpenOnAnExposedWindow) {
  PassWindow w;
  // Larger pictures show their top left part, as their own paint does.
  w.b->SetPicture(PassWindow::Filled({70, 60}, Qt::blue));
  w.b->PictureRef().setPixelColor(49, 49, Qt::yellow);
  w.b->PictureRef().setPixelColor(50, 10, Qt::black);
  ASSERT_TRUE(w.ShowAndExpose());
  w.Scribble();
  ASSERT_TRUE(w.Show());
  const QImage shown = w.OnScreen();
  EXPECT_TRUE(AllOf(shown, {10, 10, 50, 50}, Qt::red));
  EXPECT_EQ(shown.pixelColor(129, 59), QColor(Qt::yellow));
  EXPECT_TRUE(AllOf(shown, {80, 10, 49, 50}, Qt::blue));
  EXPECT_TRUE(AllOf(shown, {80, 10, 50, 49}, Qt::blue));
  // Nothing else was drawn: the background control's area around them keeps what it held.
  EXPECT_TRUE(AllOf(shown, {0, 0, 200, 10}, Qt::magenta));
  EXPECT_TRUE(AllOf(shown, {60, 10, 20, 50}, Qt::magenta));
  EXPECT_TRUE(AllOf(shown, {130, 10, 70, 90}, Qt::magenta));
  EXPECT_TRUE(AllOf(shown, {0, 60, 200, 40}, Qt::magenta));
}

// Each case changes one thing about the window above; `Drawn` says whether the pass may still
// draw the two pictures itself.
struct PassCase {
  const char* What;
  std::function<void(PassWindow&)> Change;
  bool Drawn;
};

const PassCase kPassCases[] = {
    {"a control below overlapping them", [](PassWindow&) {}, true},
    {"one hidden", [](PassWindow& w) { w.b->hide(); }, false},
    {"a visible control stacked above one",
     [](PassWindow& w) {
       w.Above({100, 40, 20, 40});
     },
     false},
    {"a control stacked above one, hidden",
     [](PassWindow& w) {
       w.Above({100, 40, 20, 40})->hide();
     },
     true},
    {"a visible control stacked above, beside them",
     [](PassWindow& w) {
       w.Above({140, 10, 20, 40});
     },
     true},
    {"one raised from below over the other",
     [](PassWindow& w) {
       w.below->setGeometry(0, 0, 100, 100);
       w.below->raise();
       w.b->raise();
     },
     false},
    {"a visible child on one",
     [](PassWindow& w) {
       auto* child = new QWidget(w.a);
       child->setGeometry(5, 5, 10, 10);
       child->show();
     },
     false},
    {"a picture with an alpha channel",
     [](PassWindow& w) {
       w.a->SetPicture(PassWindow::Filled({50, 50}, Qt::red, QImage::Format_ARGB32));
     },
     false},
    {"a picture narrower than its control",
     [](PassWindow& w) {
       w.a->SetPicture(PassWindow::Filled({49, 50}, Qt::red));
     },
     false},
    {"a picture shorter than its control",
     [](PassWindow& w) {
       w.a->SetPicture(PassWindow::Filled({50, 49}, Qt::red));
     },
     false},
    {"no picture", [](PassWindow& w) { w.a->SetPicture(QImage()); }, false},
    {"a masked control", [](PassWindow& w) { w.a->setMask(QRegion(0, 0, 25, 50)); }, false},
    {"a window outline around both",
     [](PassWindow& w) { w.top.setMask(QRegion(5, 5, 130, 60) + QRect(0, 70, 200, 30)); }, true},
    {"a window outline cutting one", [](PassWindow& w) { w.top.setMask(QRegion(0, 0, 100, 100)); },
     false},
    {"repaints switched off", [](PassWindow& w) { w.top.setUpdatesEnabled(false); }, false},
};

TEST(PicturePass, DrawsNothingUnlessItShowsWhatTheirOwnPaintWould) {
  for (const PassCase& c : kPassCases) {
    SCOPED_TRACE(c.What);
    PassWindow w;
    ASSERT_TRUE(w.ShowAndExpose());
    c.Change(w);
    // What the change itself asks to repaint is done first: the pass alone is measured here.
    QCoreApplication::processEvents();
    w.Scribble();
    const bool drawn = w.Show();
    EXPECT_EQ(drawn, c.Drawn);
    const QImage shown = w.OnScreen();
    const QColor red = drawn ? QColor(Qt::red) : QColor(Qt::magenta);
    const QColor blue = drawn ? QColor(Qt::blue) : QColor(Qt::magenta);
    EXPECT_TRUE(AllOf(shown, {10, 10, 50, 50}, red));
    EXPECT_TRUE(AllOf(shown, {80, 10, 50, 50}, blue));
    EXPECT_TRUE(AllOf(shown, {60, 10, 20, 50}, Qt::magenta));
  }
}

TEST(PicturePass, DrawsNothingOnAWindowNotYetExposedOrControlsOfDifferentWindows) {
  PassWindow w;
  EXPECT_FALSE(w.Show());
  ASSERT_TRUE(w.ShowAndExpose());
  // The second one lies on a control of the window, not on the window.
  w.b->setParent(w.below);
  w.b->show();
  QCoreApplication::processEvents();
  w.Scribble();
  EXPECT_FALSE(w.Show());
  EXPECT_TRUE(AllOf(w.OnScreen(), {10, 10, 50, 50}, Qt::magenta));
  const std::array<TImage* const, 1> one{w.a};
  EXPECT_TRUE(w.pass.Show(one));
  EXPECT_TRUE(AllOf(w.OnScreen(), {10, 10, 50, 50}, Qt::red));
}

TEST(PicturePass, FollowsMovesAndOutlineChangesBetweenPasses) {
  PassWindow w;
  ASSERT_TRUE(w.ShowAndExpose());
  ASSERT_TRUE(w.Show());
  w.b->move(120, 40);
  QCoreApplication::processEvents();
  w.Scribble();
  ASSERT_TRUE(w.Show());
  QImage shown = w.OnScreen();
  EXPECT_TRUE(AllOf(shown, {120, 40, 50, 50}, Qt::blue));
  EXPECT_TRUE(AllOf(shown, {80, 10, 40, 30}, Qt::magenta));
  // An outline that now cuts the moved one stops the pass; one that takes it in again lets it.
  w.top.setMask(QRegion(0, 0, 150, 100));
  QCoreApplication::processEvents();
  w.Scribble();
  EXPECT_FALSE(w.Show());
  EXPECT_TRUE(AllOf(w.OnScreen(), {120, 40, 50, 50}, Qt::magenta));
  w.top.setMask(QRegion(0, 0, 180, 100));
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.Show());
  EXPECT_TRUE(AllOf(w.OnScreen(), {120, 40, 50, 50}, Qt::blue));
}

}  // namespace
}  // namespace zelkor
