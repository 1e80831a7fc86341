// The animation's timing: each frame's delay in whole hundredths keeps time at its rate,
// and a rate set between frames holds from the next frame on, timed from there.
#include "render/gif_encoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <vector>

namespace velk {
namespace {

// Encodes frames of alternating colours; at frame i the rate becomes rates[i] when given.
std::vector<int> delaysMs(int first, const std::vector<int>& rates) {
  QByteArray bytes;
  GifEncoder gif(
      [&](const unsigned char* data, std::size_t n) {
        bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n));
        return true;
      },
      4, 4, first, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (std::size_t i = 0; i < rates.size(); ++i) {
    if (rates[i] > 0) gif.setFps(rates[i]);
    QImage frame(4, 4, QImage::Format_RGB32);
    frame.fill(i % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    EXPECT_TRUE(gif.addFrame(frame));
  }
  EXPECT_TRUE(gif.finish());
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "gif");
  std::vector<int> out;
  for (QImage img = reader.read(); !img.isNull(); img = reader.read())
    out.push_back(reader.nextImageDelay());
  return out;
}

TEST(GifEncoder, DelaysKeepTimeAtEachRateFromWhereItWasSet) {
  struct Case {
    const char* name;
    int first;               // the rate the encoder starts with
    std::vector<int> rates;  // per frame: 0 keeps the rate, else the rate from that frame on
    std::vector<int> delays;
  };
  const Case cases[] = {
      {"22 per second", 22, {0, 0, 0, 0, 0}, {50, 40, 50, 40, 50}},
      {"20 per second", 20, {0, 0, 0}, {50, 50, 50}},
      // The new rate's steps start afresh at the frame it is set for.
      {"22, then 20, then 22", 22, {0, 0, 0, 20, 0, 22, 0}, {50, 40, 50, 50, 50, 50, 40}},
      {"the same rate again changes nothing", 22, {0, 22, 22, 22}, {50, 40, 50, 40}},
      {"a rate beyond 50 is 50", 10, {0, 99}, {100, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(delaysMs(c.first, c.rates), c.delays);
  }
}

}  // namespace
}  // namespace velk
