// The line rasteriser against the raster painter: every line, drawn once by each into a
// white image of the same size, must leave the two images equal pixel for pixel. Hand-
// picked lines that show the painter's rule, then thousands of random ones (fixed seed)
// on the 200 x 40 strip, the 640 x 341 view and a 1920 x 1080 one: axis-parallel,
// diagonal, single points, steep and shallow, partly and wholly outside, far away, and
// strip figures with their copies shifted by 200 columns either way.
#include "render/line_raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace velk {
namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kInk = qRgb(0, 0, 255);

struct Line {
  int x1, y1, x2, y2;
};

std::string Describe(const Line& l) {
  char text[96];
  std::snprintf(text, sizeof text, "(%d, %d) to (%d, %d)", l.x1, l.y1, l.x2, l.y2);
  return text;
}

// Draws lines into white images of one size, once through the painter and once through
// DrawLine, and compares the results.
class Comparer {
 public:
  Comparer(int width, int height)
      : painted_(width, height, QImage::Format_RGB32),
        rastered_(width, height, QImage::Format_RGB32) {}

  // Empty when the two images agree; otherwise the first differing pixels. oneCall: the
  // painter gets all lines in one drawLines call instead of one drawLine call each.
  std::string compare(const std::vector<Line>& lines, bool oneCall = false) {
    painted_.fill(kWhite);
    rastered_.fill(kWhite);
    {
      QPainter p(&painted_);
      p.setPen(QPen(QColor::fromRgb(kInk), 0));  // cosmetic, one pixel, aliased
      std::vector<QLine> qlines;
      for (const Line& l : lines) qlines.emplace_back(l.x1, l.y1, l.x2, l.y2);
      if (oneCall) {
        p.drawLines(qlines.data(), static_cast<int>(qlines.size()));
      } else {
        for (const QLine& l : qlines) p.drawLine(l);
      }
    }
    const PixelView view = ViewOf(rastered_);
    for (const Line& l : lines) DrawLine(view, l.x1, l.y1, l.x2, l.y2, kInk);

    const qsizetype rowBytes = painted_.width() * static_cast<qsizetype>(sizeof(QRgb));
    const std::vector<QRgb> white(painted_.width(), kWhite);
    inked_ = false;
    std::string diff;
    int shown = 0;
    for (int y = 0; y < painted_.height(); ++y) {
      const auto* a = reinterpret_cast<const QRgb*>(painted_.constScanLine(y));
      const auto* b = reinterpret_cast<const QRgb*>(rastered_.constScanLine(y));
      inked_ = inked_ || std::memcmp(a, white.data(), rowBytes) != 0;
      if (std::memcmp(a, b, rowBytes) == 0) continue;
      for (int x = 0; x < painted_.width() && shown < 8; ++x) {
        if (a[x] == b[x]) continue;
        char text[80];
        std::snprintf(text, sizeof text, " (%d, %d): painter %s, rasteriser %s", x, y,
                      a[x] == kInk ? "ink" : "white", b[x] == kInk ? "ink" : "white");
        diff += text;
        ++shown;
      }
    }
    return diff;
  }
  // Whether the painter inked any pixel in the last comparison.
  bool inked() const { return inked_; }

 private:
  QImage painted_, rastered_;
  bool inked_ = false;
};

// Per image size: how many lines were compared, how many inked nothing, and how many
// failed, so that a run which draws nothing (and so compares nothing) shows.
struct Tally {
  int lines = 0, blank = 0, failures = 0;
};

void Check(Comparer& cmp, const Line& l, Tally& tally) {
  const std::string diff = cmp.compare({l});
  ++tally.lines;
  tally.blank += !cmp.inked();
  if (!diff.empty() && ++tally.failures <= 10) ADD_FAILURE() << Describe(l) << ":" << diff;
}

TEST(LineRaster, HandPickedLinesMatchThePainter) {
  const struct {
    const char* name;
    Line line;
    bool inks;  // whether any pixel of the 640 x 341 image is set
  } cases[] = {
      {"both end points of a short shallow line", {10, 10, 14, 12}, true},
      {"the same line drawn the other way", {14, 12, 10, 10}, true},
      {"halfway between two rows (positive slope)", {10, 10, 12, 11}, true},
      {"halfway between two rows (negative slope)", {10, 11, 12, 10}, true},
      {"halfway between two columns", {10, 10, 11, 12}, true},
      {"a long shallow line that ends a row short", {0, 20, 600, 21}, true},
      {"the same rising", {0, 21, 600, 20}, true},
      {"a diagonal", {5, 5, 25, 25}, true},
      {"an anti-diagonal", {25, 5, 5, 25}, true},
      {"a single point", {7, 7, 7, 7}, true},
      {"a single point on the last column", {639, 340, 639, 340}, true},
      {"a single point just outside", {640, 0, 640, 0}, false},
      {"a line along the right edge", {639, -5, 639, 400}, true},
      {"a line one column past the right edge", {640, 0, 640, 340}, false},
      {"a line along the bottom edge", {-3, 340, 700, 340}, true},
      {"ends on the clip box corner", {-1, -1, 641, 342}, true},
      {"crosses the clip box", {-300, 100, 900, 200}, true},
      {"far away on both sides", {-1000000000, 170, 1000000000, 171}, true},
      {"far away, steep", {320, -1000000000, 321, 1000000000}, true},
      {"far away corner to corner", {-1000000000, -1000000000, 1000000000, 1000000000}, true},
      {"passes beside the corner", {-100, 50, 50, -100}, false},
      {"wholly left", {-50, 10, -2, 300}, false},
      {"wholly below", {0, 345, 600, 400}, false},
  };
  Comparer cmp(640, 341);
  Tally tally;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Check(cmp, c.line, tally);
    EXPECT_EQ(cmp.inked(), c.inks);
  }
  EXPECT_EQ(tally.failures, 0);
}

// Random numbers from a fixed seed, so every run compares the same lines.
struct Random {
  std::mt19937 gen{20240613u};
  int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
  bool chance(int percent) { return in(0, 99) < percent; }
};

std::vector<Line> RandomLines(Random& rnd, int w, int h, int count) {
  std::vector<Line> lines;
  lines.reserve(count);
  constexpr int kFar = 1000000000;  // the renderer's pixel limit
  for (int i = 0; i < count; ++i) {
    Line l{};
    switch (i % 12) {
      case 0:  // inside
        l = {rnd.in(0, w - 1), rnd.in(0, h - 1), rnd.in(0, w - 1), rnd.in(0, h - 1)};
        break;
      case 1: {  // horizontal
        const int y = rnd.in(-3, h + 2);
        l = {rnd.in(-20, w + 20), y, rnd.in(-20, w + 20), y};
        break;
      }
      case 2: {  // vertical
        const int x = rnd.in(-3, w + 2);
        l = {x, rnd.in(-20, h + 20), x, rnd.in(-20, h + 20)};
        break;
      }
      case 3: {  // diagonal, either way
        const int x = rnd.in(-10, w + 10), y = rnd.in(-10, h + 10), d = rnd.in(-h, h);
        l = {x, y, x + d, rnd.chance(50) ? y + d : y - d};
        break;
      }
      case 4: {  // a point, sometimes just outside
        const int x = rnd.in(-2, w + 1), y = rnd.in(-2, h + 1);
        l = {x, y, x, y};
        break;
      }
      case 5: {  // shallow: long in x, a few rows in y
        const int x = rnd.in(-10, w), y = rnd.in(0, h - 1);
        l = {x, y, x + rnd.in(-w, w), y + rnd.in(-4, 4)};
        break;
      }
      case 6: {  // steep: long in y, a few columns in x
        const int x = rnd.in(0, w - 1), y = rnd.in(-10, h);
        l = {x, y, x + rnd.in(-4, 4), y + rnd.in(-h, h)};
        break;
      }
      case 7:  // partly outside: ends up to 60 pixels beyond the edges
        l = {rnd.in(-60, w + 60), rnd.in(-60, h + 60), rnd.in(-60, w + 60), rnd.in(-60, h + 60)};
        break;
      case 8: {  // wholly outside one side
        const int side = rnd.in(0, 3);
        if (side == 0)
          l = {rnd.in(-100, -1), rnd.in(-50, h + 50), rnd.in(-100, -1), rnd.in(-50, h + 50)};
        if (side == 1)
          l = {rnd.in(w, w + 100), rnd.in(-50, h + 50), rnd.in(w, w + 100), rnd.in(-50, h + 50)};
        if (side == 2)
          l = {rnd.in(-50, w + 50), rnd.in(-100, -1), rnd.in(-50, w + 50), rnd.in(-100, -1)};
        if (side == 3)
          l = {rnd.in(-50, w + 50), rnd.in(h, h + 100), rnd.in(-50, w + 50), rnd.in(h, h + 100)};
        break;
      }
      case 9:  // one end far away
        l = {rnd.in(0, w - 1), rnd.in(0, h - 1), rnd.in(-kFar, kFar), rnd.in(-kFar, kFar)};
        break;
      case 10:  // both ends far away, many crossing the image
        if (rnd.chance(50)) {
          l = {rnd.in(-kFar, kFar), rnd.in(-kFar, kFar), rnd.in(-kFar, kFar), rnd.in(-kFar, kFar)};
        } else {  // through a point of the image, out to far on both sides
          const int cx = rnd.in(0, w - 1), cy = rnd.in(0, h - 1);
          const int dx = rnd.in(-1000, 1000), dy = rnd.in(-1000, 1000);
          const int k = rnd.in(1, kFar / 1000);
          l = {cx - dx * k, cy - dy * k, cx + dx * k, cy + dy * k};
        }
        break;
      default:  // ends on or next to the clip box one pixel around the image
        l = {rnd.in(-3, w + 3), rnd.in(-3, h + 3), rnd.in(-3, w + 3), rnd.in(-3, h + 3)};
        break;
    }
    lines.push_back(l);
  }
  return lines;
}

TEST(LineRaster, RandomLinesMatchThePainter) {
  Random rnd;
  // The strip, the normal view and a full-screen view (fewer lines: each costs a full
  // comparison of the image).
  const struct {
    int width, height, lines;
  } sizes[] = {{200, 40, 10000}, {640, 341, 10000}, {1920, 1080, 600}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    Comparer cmp(size.width, size.height);
    Tally tally;
    for (const Line& l : RandomLines(rnd, size.width, size.height, size.lines))
      Check(cmp, l, tally);
    EXPECT_EQ(tally.failures, 0);
    // The mix must reach the image most of the time, and miss it now and then.
    EXPECT_GT(tally.lines - tally.blank, tally.lines * 3 / 5);
    EXPECT_GT(tally.blank, tally.lines / 20);
  }
}

// The strip's figures: from the apex (t + 2, 19 - s) to the feet (t - p, 19) and
// (t + p, 19), with the copies 200 columns to the left and to the right that a figure
// running past either end of the cycle gets.
TEST(LineRaster, StripFiguresAndTheirCopiesMatchThePainter) {
  Random rnd;
  Comparer cmp(200, 40);
  Tally tally;
  for (int i = 0; i < 1500; ++i) {
    const int t = rnd.in(-20, 220), p = rnd.in(0, 100), top = 19 - rnd.in(-40, 40);
    for (int shift : {0, -200, 200}) {
      Check(cmp, {t + 2 + shift, top, t - p + shift, 19}, tally);
      Check(cmp, {t + 2 + shift, top, t + p + shift, 19}, tally);
    }
  }
  EXPECT_EQ(tally.failures, 0);
  // Most unshifted lines reach the strip, most shifted copies do not.
  EXPECT_GT(tally.lines - tally.blank, tally.lines / 3);
  EXPECT_GT(tally.blank, tally.lines / 3);
}

// The painter was given runs of lines in one call: such a run leaves the same pixels as
// DrawLine over its lines one by one.
TEST(LineRaster, ManyLinesInOneCallMatchThePainter) {
  Random rnd;
  for (auto [w, h] : {std::pair{200, 40}, std::pair{640, 341}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    Comparer cmp(w, h);
    for (int run = 0; run < 20; ++run) {
      const std::vector<Line> lines = RandomLines(rnd, w, h, 200);
      const std::string diff = cmp.compare(lines, true);
      EXPECT_EQ(diff, "") << "run " << run;
      EXPECT_TRUE(cmp.inked());
    }
  }
}

}  // namespace
}  // namespace velk
