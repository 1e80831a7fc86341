// One-pixel lines drawn through a painter in runs of one colour: consecutive lines of
// the same colour go to the painter in one call, and the pen changes only when the
// colour does. Drawing order is kept, so the pixels are those of drawing one by one.
#pragma once

#include <QLine>
#include <QPainter>
#include <QPen>
#include <QRgb>
#include <array>

#include "render/dirty_rect.h"

namespace velk {

class LineBatch {
 public:
  // dirty, when given, grows to cover every line drawn.
  explicit LineBatch(QPainter& p, DirtyRect* dirty = nullptr) : p_(p), dirty_(dirty) {}
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;
  ~LineBatch() { flush(); }

  void line(QRgb colour, int x1, int y1, int x2, int y2) {
    if (n_ > 0 && (colour != pending_ || n_ == kCapacity)) flush();
    pending_ = colour;
    lines_[n_++] = QLine(x1, y1, x2, y2);
    if (dirty_) {
      dirty_->add(x1, y1);
      dirty_->add(x2, y2);
    }
  }

  // Draws what is queued; call before anything else touches the image.
  void flush() {
    if (n_ == 0) return;
    if (!penSet_ || pending_ != pen_) {
      p_.setPen(QPen(QColor::fromRgb(pending_), 0));  // width 0: cosmetic, one pixel
      pen_ = pending_;
      penSet_ = true;
    }
    p_.drawLines(lines_.data(), n_);
    n_ = 0;
  }

 private:
  static constexpr int kCapacity = 256;
  QPainter& p_;
  DirtyRect* dirty_;
  std::array<QLine, kCapacity> lines_{};
  int n_ = 0;
  QRgb pending_ = 0;
  QRgb pen_ = 0;
  bool penSet_ = false;
};

}  // namespace velk
