// Records the scene view's frames into an animated GIF while the window runs: the frames
// are handed to a thread of their own, which encodes them, so the frame loop keeps its
// timing. The file appears, whole, only when the recording ends.
#pragma once

#include <QImage>
#include <QRgb>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velk {

class GifEncoder;

class RunRecorder {
 public:
  RunRecorder() = default;
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Starts recording frames of width x height into path, keeping every `every`-th frame
  // offered, played at fps. False, with *error set, when the file cannot be made.
  bool start(const std::string& path, int width, int height, int every, int fps,
             std::vector<QRgb> palette, std::string* error);
  bool recording() const { return encoder_ != nullptr; }
  QSize size() const { return size_; }
  // From the next frame offered on: keep every `every`-th, played at fps. The next frame
  // offered is kept.
  void setRate(int every, int fps);
  // Hands the frame over (a copy) when it is one of those kept.
  void offer(const QImage& frame);
  // Waits for the encoder, writes the end of the file and puts it in place. False, with
  // *error set, when any of it failed; then no file is left.
  bool stop(std::string* error);

 private:
  void encode();

  std::unique_ptr<GifEncoder> encoder_;
  std::string path_, temp_;
  std::FILE* file_ = nullptr;
  QSize size_;
  int every_ = 1, offered_ = 0;
  int fps_ = 1;  // the rate of the frames offered now
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  struct Queued {
    QImage frame;
    int fps = 1;  // the rate it plays at
  };
  std::deque<Queued> queue_;
  bool closing_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace velk
