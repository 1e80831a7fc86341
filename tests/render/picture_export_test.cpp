// The PNG bytes of pictures read back to the same pixels, with a palette or without, and
// the scene palette of the GIF holds every colour the renderer's sprites use.
#include "render/picture_export.h"

#include <QImage>
#include <algorithm>

#include "render/gif_encoder.h"
#include "render_fixture.h"
#include "support/marked_full_scene.h"

namespace velk {
namespace {

// Reads the PNG bytes back; "" when every pixel equals the picture's.
std::string RoundTrip(const QImage& picture) {
  const QByteArray png = PngBytes(picture);
  if (png.isEmpty()) return "no bytes";
  QImage back;
  if (!back.loadFromData(png, "PNG")) return "does not decode";
  if (back.size() != picture.size()) return "another size";
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((back.pixel(x, y) & 0xffffff) != (picture.pixel(x, y) & 0xffffff))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
  return "";
}

TEST(PictureExport, PngKeepsEveryPixel) {
  struct Case {
    const char* name;
    int width, height, colours;  // colours: how many distinct ones the picture has
  };
  const Case cases[] = {
      {"one colour", 7, 3, 1},
      {"the scene's few colours", 640, 341, 9},
      {"256 colours: a palette", 300, 20, 256},
      {"257 colours: RGB", 300, 20, 257},
      {"many colours", 123, 77, 5000},
      {"one pixel", 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage picture(c.width, c.height, QImage::Format_RGB32);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // Runs of four pixels of one colour, the colours spread over all three channels.
        const int k = ((y * c.width + x) / 4) % c.colours;
        picture.setPixel(x, y, qRgb((k * 37) & 255, (k * 11 + k / 256 * 101) & 255, k % 256));
      }
    EXPECT_EQ(RoundTrip(picture), "");
    // A palette picture is stored with one byte a pixel, so it is much smaller.
    const QByteArray png = PngBytes(picture);
    ASSERT_GT(png.size(), 26);
    EXPECT_EQ(png[25], c.colours <= 256 ? 3 : 2);  // IHDR colour type: palette or RGB
  }
}

TEST(PictureExport, PngOfADrawnSceneKeepsEveryPixel) {
  Scene s = MarkedFullScene(640, 341);  // hovered, picked and selected marks too
  Renderer r;
  r.resizeBuffer(640, 341);
  const QImage& frame =
      DrawExportFrame(r, s, ViewOptions{.vertices = true, .links = true, .handles = true});
  EXPECT_EQ(RoundTrip(frame), "");
}

TEST(PictureExport, ScenePaletteHoldsTheSpritesColours) {
  Renderer r;
  const std::vector<QRgb> palette =
      ScenePalette(qRgb(255, 255, 255), qRgb(0, 0, 0), {r.VHoverVertex, r.VSelVertex});
  EXPECT_LE(palette.size(), 255u);
  for (const QImage* sprite : {&r.VHoverVertex, &r.VSelVertex})
    for (int y = 0; y < sprite->height(); ++y)
      for (int x = 0; x < sprite->width(); ++x)
        EXPECT_NE(std::find(palette.begin(), palette.end(), sprite->pixel(x, y) | 0xff000000u),
                  palette.end());
  for (QRgb c : {qRgb(0, 200, 100), qRgb(128, 128, 128), qRgb(255, 0, 255), qRgb(0, 255, 0)})
    EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end());
}

}  // namespace
}  // namespace velk
