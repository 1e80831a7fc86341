/*
 * Records offered frames to a GIF file, encoding them in a worker thread so that the caller only
 * pays for copying a frame. The caller's side thins out the frames and queues the copies; the
 * worker takes them in order and writes through the encoder to a temporary file. The queue and
 * closing_ are shared under mutex_, while failed_ and error_ are the worker's until stop has
 * joined it. Only a complete, successfully closed file is renamed to the chosen path.
 */
#include "ui/run_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "render/gif_encoder.h"

namespace velk {

RunRecorder::~RunRecorder() {
  std::string ignored;
  if (recording()) stop(&ignored);
}

bool RunRecorder::start(const std::string& path, int width, int height, int every, int fps,
                        std::vector<QRgb> palette, std::string* error) {
  if (recording()) return false;
  // Written beside the target under a name of its own, renamed over it at the end.
  temp_ = path + ".part-" + std::to_string(::getpid());
  file_ = std::fopen(temp_.c_str(), "wb");
  if (!file_) {
    *error = "Cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  size_ = QSize(width, height);
  // At least 1, because offer divides by it.
  every_ = std::max(1, every);
  offered_ = 0;
  fps_ = fps;
  closing_ = failed_ = false;
  error_.clear();
  encoder_ = std::make_unique<GifEncoder>(
      [this](const unsigned char* data, std::size_t n) {
        return std::fwrite(data, 1, n, file_) == n;
      },
      width, height, fps, std::move(palette));
  // Started last: the worker uses the encoder and the flags set above, and a closing_ left true by
  // an earlier run would end it at once.
  worker_ = std::thread([this] { encode(); });
  return true;
}

void RunRecorder::setRate(int every, int fps) {
  every_ = std::max(1, every);
  // Counting restarts, so the next offered frame is kept; frames already queued hold their old
  // rate.
  offered_ = 0;
  fps_ = fps;
}

void RunRecorder::offer(const QImage& frame) {
  // The first frame is kept, then one in every_: with 3, frames 0, 3 and 6.
  if (!recording() || offered_++ % every_ != 0) return;
  QImage copy = frame.copy();  // the renderer draws the next frame into its own buffer
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({std::move(copy), fps_});
  }
  wake_.notify_one();
}

void RunRecorder::encode() {
  for (;;) {
    Queued next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition is tested under the lock before sleeping, so a frame queued or a close asked
      // for earlier is not missed.
      wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;  // closing and nothing left
      // Moved out under the lock but encoded after its release, so offer does not wait for the
      // encoder.
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    // The rate changes in the encoder's thread, between the frames it lies between.
    encoder_->setFps(next.fps);
    // After a failure the queue is still emptied, but nothing more is encoded and the first error
    // stays.
    if (!failed_ && !encoder_->addFrame(next.frame)) {
      failed_ = true;
      error_ = encoder_->error();
    }
  }
}

bool RunRecorder::stop(std::string* error) {
  if (!recording()) return false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  // The worker first encodes what is queued; after the join its results can be read without the
  // lock.
  worker_.join();
  bool ok = !failed_ && encoder_->finish();
  if (ok && std::fflush(file_) != 0) ok = false;
  // Closed even after a failure; closing can itself report a failed write, so it comes before the
  // rename.
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  if (ok && std::rename(temp_.c_str(), path_.c_str()) != 0) ok = false;
  if (!ok) {
    *error = "Cannot write " + path_ + ": " +
             (failed_                     ? error_
              : encoder_->error().empty() ? std::strerror(errno)
                                          : encoder_->error());
    std::remove(temp_.c_str());
  }
  // Only now, as the error message above still reads from the encoder.
  encoder_.reset();
  queue_.clear();
  return ok;
}

}  // namespace velk
