#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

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

}  // namespace
}  // namespace zelkor
