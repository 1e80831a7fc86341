/*
 * Builds a looping GIF from equally sized frames through giflib and passes the bytes to a caller's
 * sink. The constructor writes the header and colour table, addFrame writes the rectangle that
 * changed since the previous picture, and finish closes the stream. Pixels that stay the same
 * inside that rectangle get a transparent index, so the earlier picture shows through. The first
 * failure is kept, and addFrame then refuses further frames.
 */
#include "render/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "render/renderer.h"

namespace velk {

// The fixed colours go in ahead of the sprites' colours, so the cut to 255 can only lose sprite
// colours.
std::vector<QRgb> ScenePalette(QRgb ground, QRgb rim, const std::vector<QImage>& sprites) {
  std::vector<QRgb> colours = {ground, rim};
  for (int phase = 0; phase <= 5; ++phase) colours.push_back(PhaseColor(phase));
  // The handle crosses (current, other), the wheel spokes, the rubber band.
  for (QRgb c : {qRgb(0, 0, 255), qRgb(128, 128, 128), qRgb(0, 200, 100), qRgb(0, 0, 0)})
    colours.push_back(c);
  for (const QImage& sprite : sprites) {
    const QImage s = sprite.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(s.constScanLine(y));
      colours.insert(colours.end(), line, line + s.width());
    }
  }
  std::vector<QRgb> palette;
  for (QRgb c : colours) {
    c |= 0xff000000u;
    if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  }
  if (palette.size() > 255) palette.resize(255);
  return palette;
}

struct GifEncoder::State {
  GifFileType* gif = nullptr;
};

namespace {

// giflib's output callback: hands the bytes to the encoder's sink.
int WriteToSink(GifFileType* gif, const GifByteType* data, int size) {
  auto* sink = static_cast<GifEncoder::Sink*>(gif->UserData);
  if (size <= 0) return 0;
  // Returning fewer bytes than asked tells giflib that the write failed.
  return (*sink)(data, static_cast<std::size_t>(size)) ? size : 0;
}

}  // namespace

GifEncoder::GifEncoder(Sink sink, int width, int height, int fps, std::vector<QRgb> palette)
    : state_(new State),
      sink_(std::move(sink)),
      width_(width),
      height_(height),
      fps_(std::clamp(fps, 1, 50)),
      palette_(std::move(palette)) {
  if (palette_.empty()) palette_.push_back(qRgb(255, 255, 255));
  // At most 255 colours, so that the transparent index after them still fits a byte.
  if (palette_.size() > 255) palette_.resize(255);
  for (QRgb& c : palette_) c |= 0xff000000u;
  // The first index past the palette: 8 colours give index 8 and a table of 16 entries, 255 give
  // index 255 and 256 entries.
  transparent_ = static_cast<int>(palette_.size());
  // A GIF colour table has a power of two entries: the palette, the transparent index and
  // black for the rest.
  int tableSize = 2;
  while (tableSize < transparent_ + 1) tableSize *= 2;
  std::vector<GifColorType> table(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette_.size(); ++i)
    table[i] = GifColorType{static_cast<GifByteType>(qRed(palette_[i])),
                            static_cast<GifByteType>(qGreen(palette_[i])),
                            static_cast<GifByteType>(qBlue(palette_[i]))};
  previous_.assign(static_cast<std::size_t>(std::max(width_, 0)) * std::max(height_, 0), 0);
  line_.resize(static_cast<std::size_t>(std::max(width_, 1)));

  // failed_ is set before anything is opened, so addFrame refuses frames and finish returns false.
  if (width_ <= 0 || height_ <= 0 || width_ > 65535 || height_ > 65535) {
    failed_ = true;
    error_ = "a GIF is 1 to 65535 pixels wide and high";
    return;
  }
  int err = 0;
  // giflib keeps the address of sink_ for its callback, so the encoder must stay in place while
  // the GIF is open.
  state_->gif = EGifOpen(&sink_, WriteToSink, &err);
  if (!state_->gif) {
    fail("cannot start the GIF", err);
    return;
  }
  EGifSetGifVersion(state_->gif, true);  // GIF89a: delays, transparency, looping
  ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
  if (!map) {
    fail("cannot make the GIF's colour table", D_GIF_ERR_NOT_ENOUGH_MEM);
    return;
  }
  const int bits = GifBitSize(tableSize);
  const bool ok = EGifPutScreenDesc(state_->gif, width_, height_, bits, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok) {
    fail("cannot write the GIF", state_->gif->Error);
    return;
  }
  // The Netscape application block: play the animation again and again.
  static const GifByteType kLoopName[] = "NETSCAPE2.0";
  static const GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(state_->gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(state_->gif, 11, kLoopName) != GIF_OK ||
      EGifPutExtensionBlock(state_->gif, 3, kLoopForever) != GIF_OK ||
      EGifPutExtensionTrailer(state_->gif) != GIF_OK)
    fail("cannot write the GIF", state_->gif->Error);
}

GifEncoder::~GifEncoder() {
  // Still open only if finish was not called; finish clears the pointer, so the GIF is not closed
  // twice.
  if (state_->gif) {
    int err = 0;
    EGifCloseFile(state_->gif, &err);
  }
  delete state_;
}

// Later errors leave the first message in place. The constant false lets callers return the call's
// result directly.
bool GifEncoder::fail(const std::string& what, int gifError) {
  if (!failed_) {
    failed_ = true;
    const char* why = gifError != 0 ? GifErrorString(gifError) : nullptr;
    error_ = why ? what + ": " + why : what;
  }
  return false;
}

// Looks the colour up in three stages: the last colour asked for, then map_, which is kept sorted
// by colour for the binary search, then the whole palette by squared RGB distance. The result is
// remembered, so the full search runs once per distinct colour.
unsigned char GifEncoder::indexOf(QRgb c) {
  c |= 0xff000000u;
  if (haveLast_ && c == lastColour_) return lastIndex_;
  auto it = std::lower_bound(map_.begin(), map_.end(), c,
                             [](const auto& e, QRgb key) { return e.first < key; });
  unsigned char index;
  if (it != map_.end() && it->first == c) {
    index = it->second;
  } else {
    // First time this colour is met: the palette entry nearest to it.
    long best = std::numeric_limits<long>::max();
    index = 0;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      const long dr = qRed(c) - qRed(palette_[i]), dg = qGreen(c) - qGreen(palette_[i]),
                 db = qBlue(c) - qBlue(palette_[i]);
      const long d = dr * dr + dg * dg + db * db;
      if (d < best) {
        best = d;
        index = static_cast<unsigned char>(i);
      }
    }
    map_.insert(it, {c, index});
  }
  lastColour_ = c;
  lastIndex_ = index;
  haveLast_ = true;
  return index;
}

void GifEncoder::setFps(int fps) {
  fps = std::clamp(fps, 1, 50);
  if (fps == fps_) return;
  fps_ = fps;
  // delayOf counts frames from here, so its rounding starts afresh at the new rate; delays already
  // written stand.
  rateFrom_ = frames_;
}

// GIF delays are whole hundredths of a second, so each is the difference of two rounded running
// times and the rounding error does not add up. At 30 frames a second the delays run 3, 4, 3,
// which is 10 hundredths for three frames.
int GifEncoder::delayOf(int n) const {
  const long long f = fps_;
  const long long k = n - rateFrom_;
  return static_cast<int>((100LL * (k + 1) + f / 2) / f - (100LL * k + f / 2) / f);
}

bool GifEncoder::addFrame(const QImage& frame) {
  if (failed_ || finished_) return false;
  // A mismatch ends the whole animation, not just this frame; the zero error code adds no giflib
  // reason to the message.
  if (frame.width() != width_ || frame.height() != height_)
    return fail("a frame of another size than the animation", E_GIF_SUCCEEDED);
  const QImage pixels =
      frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
          ? frame
          : frame.convertToFormat(QImage::Format_RGB32);
  const auto row = [&](int y) { return reinterpret_cast<const QRgb*>(pixels.constScanLine(y)); };
  const auto same = [](QRgb a, QRgb b) { return ((a ^ b) & 0x00ffffffu) == 0; };

  // The rectangle that differs from the picture so far (all of it for the first frame).
  int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
  bool unchanged = false;
  if (frames_ > 0) {
    left = width_;
    top = height_;
    right = -1;
    bottom = -1;
    for (int y = 0; y < height_; ++y) {
      const QRgb* now = row(y);
      const QRgb* before = previous_.data() + static_cast<std::size_t>(y) * width_;
      int x0 = 0;
      while (x0 < width_ && same(now[x0], before[x0])) ++x0;
      if (x0 == width_) continue;
      // Needs no lower bound: the pixel at x0 differs, so the walk stops there at the latest.
      int x1 = width_ - 1;
      while (same(now[x1], before[x1])) --x1;
      left = std::min(left, x0);
      right = std::max(right, x1);
      top = std::min(top, y);
      bottom = y;
    }
    if (right < 0) {  // nothing changed: one transparent pixel keeps the frame's time
      unchanged = true;
      left = top = right = bottom = 0;
    }
  }

  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;  // each frame stays under the next
  gcb.UserInputFlag = false;
  gcb.DelayTime = delayOf(frames_);
  // The first frame has nothing beneath it, so it declares no transparent colour and writes every
  // pixel in full.
  gcb.TransparentColor = frames_ > 0 ? transparent_ : NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  const std::size_t extSize = EGifGCBToExtension(&gcb, ext);
  GifFileType* gif = state_->gif;
  const int w = right - left + 1, h = bottom - top + 1;
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extSize), ext) != GIF_OK ||
      EGifPutImageDesc(gif, left, top, w, h, false, nullptr) != GIF_OK)
    return fail("cannot write the GIF", gif->Error);
  for (int y = top; y <= bottom; ++y) {
    const QRgb* now = row(y);
    QRgb* before = previous_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = left; x <= right; ++x) {
      if (frames_ > 0 && (unchanged || same(now[x], before[x]))) {
        line_[static_cast<std::size_t>(x - left)] = static_cast<unsigned char>(transparent_);
      } else {
        line_[static_cast<std::size_t>(x - left)] = indexOf(now[x]);
        // Holds the frame's own colour, not the palette entry that stands for it, so the next
        // comparison is exact even where colours were approximated.
        before[x] = now[x];
      }
    }
    if (EGifPutLine(gif, line_.data(), w) != GIF_OK)
      return fail("cannot write the GIF", gif->Error);
  }
  ++frames_;
  return true;
}

bool GifEncoder::finish() {
  // A repeated call closes nothing and gives the result again.
  if (finished_) return !failed_;
  finished_ = true;
  if (!state_->gif) return false;
  int err = 0;
  const int r = EGifCloseFile(state_->gif, &err);
  state_->gif = nullptr;
  if (r != GIF_OK) return fail("cannot finish the GIF", err);
  return !failed_;
}

}  // namespace velk
