// Crisp on every screen: the toolbar pictures are drawn at the device pixel ratio, and the
// scene view shows its 1x picture scaled by nearest neighbour, never blurred.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>

#include "render/icons.h"
#include "ui/picture_icon.h"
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

// The toolbar icons draw their pictures when first asked for; every pixmap, size and
// painting is that of the icon with all its pictures drawn at once.
TEST(HighDpi, PictureIconsGiveWhatTheIconOfAllPicturesGives) {
  struct Case {
    Tool tool;
    PictureState state;
    bool withDisabled;
  };
  const Case cases[] = {{Tool::Save, PictureState::Normal, false},
                        {Tool::AddWheel, PictureState::Normal, true},
                        {Tool::Construct, PictureState::Pressed, false},
                        {Tool::Simulate, PictureState::Disabled, false}};
  for (const Case& c : cases) {
    const QIcon lazy = PictureIcon(c.tool, c.state, c.withDisabled);
    const QIcon full = FullPictureIcon(c.tool, c.state, c.withDisabled);
    EXPECT_EQ(PictureIcon(c.tool, c.state, c.withDisabled).cacheKey(), lazy.cacheKey());
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
      EXPECT_EQ(lazy.availableSizes(mode), full.availableSizes(mode));
      for (int side : {16, 24, 32, 48}) {
        const QSize size(side, side);
        EXPECT_EQ(lazy.actualSize(size, mode), full.actualSize(size, mode));
        for (double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
          SCOPED_TRACE(testing::Message() << static_cast<int>(c.tool) << " mode " << mode
                                          << " size " << side << " ratio " << ratio);
          const QPixmap a = lazy.pixmap(size, ratio, mode);
          const QPixmap b = full.pixmap(size, ratio, mode);
          EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
          EXPECT_EQ(a.toImage(), b.toImage());
          // Painted into an image of that ratio, as a button paints it.
          QImage onA(64 * ratio, 64 * ratio, QImage::Format_ARGB32_Premultiplied);
          onA.setDevicePixelRatio(ratio);
          onA.fill(Qt::transparent);
          QImage onB = onA;
          {
            QPainter pa(&onA), pb(&onB);
            lazy.paint(&pa, QRect(3, 5, side, side), Qt::AlignCenter, mode);
            full.paint(&pb, QRect(3, 5, side, side), Qt::AlignCenter, mode);
          }
          EXPECT_EQ(onA, onB);
        }
      }
    }
  }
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
