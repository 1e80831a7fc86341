// Crisp on every screen: the toolbar pictures are drawn at the device pixel ratio, and the
// scene view shows its 1x picture scaled by nearest neighbour, never blurred.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>

#include "render/icons.h"
#include "ui/surfaces.h"

namespace velk {
namespace {

TEST(HighDpi, ToolPicturesAreDrawnAtTheRatioNotScaled) {
  for (double ratio : {1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    const QImage one = ToolPicture(Tool::Save, PictureState::Normal);
    const QImage sharp = ToolPicture(Tool::Save, PictureState::Normal, ratio);
    EXPECT_EQ(sharp.devicePixelRatio(), ratio);
    EXPECT_EQ(sharp.width(), static_cast<int>(std::ceil(24 * ratio)));
    // A scaled bitmap would be the 1x picture blown up; the drawing has its own detail.
    const QImage blownUp = one.scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_NE(sharp.convertToFormat(QImage::Format_ARGB32),
              blownUp.convertToFormat(QImage::Format_ARGB32));
  }
  // At ratio 1 it is the picture of every existing screen.
  EXPECT_EQ(ToolPicture(Tool::Open, PictureState::Pressed, 1.0),
            ToolPicture(Tool::Open, PictureState::Pressed));
}

TEST(HighDpi, TheSceneViewScalesByNearestNeighbour) {
  Surface view(nullptr, 0);
  view.resize(40, 30);
  view.resizeImage(40, 30);
  // A picture of many distinct colours, one per pixel.
  std::set<QRgb> colours;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const QRgb c = qRgb(x * 6, y * 8, (x * y) % 256);
      view.image().setPixel(x, y, c);
      colours.insert(c);
    }
  for (double ratio : {2.0, 1.25, 1.5, 3.0}) {
    SCOPED_TRACE(ratio);
    QImage screen(static_cast<int>(40 * ratio), static_cast<int>(30 * ratio), QImage::Format_RGB32);
    screen.setDevicePixelRatio(ratio);
    screen.fill(Qt::black);
    view.render(&screen);
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const QRgb c = screen.pixel(x, y);
        // Never a blend: every device pixel is one of the picture's pixels...
        ASSERT_TRUE(colours.count(c)) << x << "," << y;
        // ...at integer ratios exactly the one under it.
        if (ratio == 2.0 || ratio == 3.0) {
          ASSERT_EQ(c, view.image().pixel(static_cast<int>(x / ratio), static_cast<int>(y / ratio)))
              << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace velk
