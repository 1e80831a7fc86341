// Animated GIF of rendered frames through giflib: one fixed palette of exact colours for
// the whole animation, each frame after the first only the rectangle that changed, with
// unchanged pixels inside it transparent, so a small moving bot costs little.
#pragma once

#include <QImage>
#include <QRgb>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velk {

// Every colour the renderer can put into the scene's picture: the ground and rim colours
// of the scene, the phase colours, the handle crosses, the wheel spokes and every pixel
// colour of the scene's sprites. At most 255 entries (one index stays free for
// transparency); duplicates removed, first appearance first.
std::vector<QRgb> ScenePalette(QRgb ground, QRgb rim, const std::vector<QImage>& sprites);

class GifEncoder {
 public:
  // Receives the encoded bytes in order; returns false when they could not be written.
  using Sink = std::function<bool(const unsigned char* data, std::size_t size)>;

  // The frames are width x height and play at fps frames per second (1..50), looping
  // forever. palette: at most 255 colours; a pixel of another colour is stored as the
  // nearest palette colour (by squared RGB distance).
  GifEncoder(Sink sink, int width, int height, int fps, std::vector<QRgb> palette);
  ~GifEncoder();
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // Appends a frame of the size given above (32-bit pixels). False once anything failed.
  bool addFrame(const QImage& frame);
  // The frames from the next one on play at fps frames per second (1..50).
  void setFps(int fps);
  // Writes the trailer. False when this or any earlier step failed.
  bool finish();
  // What failed, when something did.
  const std::string& error() const { return error_; }
  // Frames written so far.
  int frames() const { return frames_; }

 private:
  bool fail(const std::string& what, int gifError);
  unsigned char indexOf(QRgb c);
  // Delay of frame n in hundredths of a second: the whole-hundredth steps of n / fps,
  // counted from the frame where the rate was last set, so that the frames keep time on
  // average at any rate.
  int delayOf(int n) const;

  struct State;
  State* state_;
  Sink sink_;
  int width_, height_, fps_;
  std::vector<QRgb> palette_;
  int transparent_ = 0;
  std::vector<QRgb> previous_;  // the picture the frames so far compose, row by row
  std::vector<unsigned char> line_;
  QRgb lastColour_ = 0;
  unsigned char lastIndex_ = 0;
  bool haveLast_ = false;
  std::vector<std::pair<QRgb, unsigned char>> map_;  // colours met, sorted by colour
  int frames_ = 0;
  int rateFrom_ = 0;  // the first frame at fps_
  bool failed_ = false, finished_ = false;
  std::string error_;
};

}  // namespace velk
