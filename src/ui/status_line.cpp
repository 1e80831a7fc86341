#include "ui/status_line.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "editor/frozen.h"
#include "ui/client_area.h"

namespace velk {
namespace {

constexpr int kEndMargin = 6;  // from the line's right edge to the end of what shows there
constexpr int kRecWidth = 34;  // the box of "REC", its text at the box's right end
constexpr int kGap = 6;        // between the texts that share the line

// Writes a label only when its text changes, so that an unchanged label is not repainted.
void setLabelText(QLabel* l, const QString& text) {
  if (l->text() != text) l->setText(text);
}

// The left indent of a label's text: QLabel's own rule for an indent left unset.
int effectiveIndent(const QLabel* l) {
  if (l->indent() >= 0) return l->indent();
  if (l->frameWidth() <= 0) return 0;
  return l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
}

QLabel* endLabel(QLabel* line, const char* name, const char* text, const char* style) {
  auto* l = new QLabel(text, line);
  l->setObjectName(name);
  l->setStyleSheet(style);
  // A label styled by a sheet of its own, made after the window was built, takes the
  // application's font instead of the line's: given the line's, as the left text has.
  l->setFont(line->font());
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

StatusLine::StatusLine(QLabel* label, Clock clock) : label_(label), clock_(std::move(clock)) {}

void StatusLine::setBase(std::string_view text) {
  base_ = text;
  dropExpired();
  refresh();
}

void StatusLine::post(std::string_view owner, StatusMessage message) {
  dropExpired();
  std::erase_if(messages_, [&](const Posted& p) {
    return p.owner == owner || (p.message.lifetime == StatusLifetime::UntilReplaced &&
                                p.message.priority <= message.priority);
  });
  messages_.push_back(Posted{std::string(owner), std::move(message), clock_(), postings_++});
  refresh();
}

void StatusLine::clear(std::string_view owner) {
  const bool cleared = std::erase_if(messages_, [&](const Posted& p) { return p.owner == owner; });
  if (dropExpired() || cleared) refresh();
}

void StatusLine::expire() {
  if (dropExpired()) refresh();
}

bool StatusLine::dropExpired() {
  if (messages_.empty()) return false;
  const std::uint32_t now = clock_();
  // The difference is taken modulo 2^32, so a clock that wraps keeps the time right.
  return std::erase_if(messages_, [now](const Posted& p) {
           return p.message.lifetime == StatusLifetime::Timed &&
                  static_cast<std::uint32_t>(now - p.postedAt) >= p.message.durationMs;
         }) > 0;
}

void StatusLine::setMark(StatusMark mark, bool on) {
  if (hasMark(mark) == on) return;  // every frame sets the marks: an unchanged one costs nothing
  (mark == StatusMark::Frozen ? frozen_ : mark == StatusMark::Paused ? paused_ : recording_) = on;
  refresh();
}

bool StatusLine::hasMark(StatusMark mark) const {
  switch (mark) {
    case StatusMark::Frozen:
      return frozen_;
    case StatusMark::Paused:
      return paused_;
    case StatusMark::Recording:
      break;
  }
  return recording_;
}

void StatusLine::setRightText(std::string_view text) {
  if (right_ == text) return;
  right_ = text;
  refresh();
}

void StatusLine::setRightToolTip(std::string_view tip) {
  rightTip_ = tip;
  if (rightText_) rightText_->setToolTip(qs(rightTip_));
}

const StatusLine::Posted* StatusLine::showing() const {
  const Posted* best = nullptr;
  for (const Posted& p : messages_)
    if (!best || p.message.priority > best->message.priority ||
        (p.message.priority == best->message.priority && p.order > best->order))
      best = &p;
  return best;
}

std::string StatusLine::leftText() const {
  const Posted* message = showing();
  std::string text = message ? message->message.text : base_;
  if (paused_) text.insert(0, kPausedMark);
  return StatusWithFrozen(text, frozen_);
}

int StatusLine::rightEndLeft() {
  int left = label_->width();  // nothing at the right end
  if (recording_ && !recMark_) {
    // Red and bold; a widget of its own, so it is never part of the scene's picture.
    recMark_ = endLabel(label_, "INDrec", "REC",
                        "QLabel { color: rgb(255, 64, 64); font-weight: bold; background: "
                        "transparent; border: none; }");
    recMark_->setGeometry(label_->width() - kEndMargin - kRecWidth, 0, kRecWidth, label_->height());
  }
  if (recMark_) {
    recMark_->setVisible(recording_);
    if (recording_) left = recMark_->x();
  }
  if (right_.empty() && !rightText_) return left;
  if (!rightText_) {
    rightText_ = endLabel(label_, "INDfile", "",
                          "QLabel { color: white; background: transparent; border: none; }");
    rightText_->setToolTip(qs(rightTip_));
  }
  const int end = recording_ ? left - kGap : label_->width() - kEndMargin;
  // The right-hand text keeps at most half the line, shortened in its middle.
  const QFontMetrics metrics = rightText_->fontMetrics();
  const QString text = metrics.elidedText(qs(right_), Qt::ElideMiddle, label_->width() / 2);
  const int width = metrics.horizontalAdvance(text);
  setLabelText(rightText_, text);
  rightText_->setGeometry(end - width, 0, width, label_->height());
  rightText_->setVisible(!right_.empty());
  return right_.empty() ? left : end - width;
}

void StatusLine::refresh() {
  // The style sheet's border decides the room: the label is polished before it is measured.
  label_->ensurePolished();
  const int rightLeft = rightEndLeft();
  const QRect inner = label_->contentsRect();
  const int textLeft = inner.left() + effectiveIndent(label_);
  const int limit = rightLeft >= label_->width() ? inner.right() + 1 : rightLeft - kGap;
  const int room = std::max(0, limit - textLeft);
  std::string left = leftText();
  // The loader writes the mode text after every record: the same text in the same room
  // is not measured again.
  if (left == written_ && room == writtenRoom_) return;
  setLabelText(label_, label_->fontMetrics().elidedText(qs(left), Qt::ElideRight, room));
  written_ = std::move(left);
  writtenRoom_ = room;
}

}  // namespace velk
