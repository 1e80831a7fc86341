// The status line ModeIND and the one owner of what it shows. Its base is what the
// operations last wrote through Controls::setStatus (a mode text, " Links Reset.").
// Messages with a priority and a lifetime show in the base's place while they last; marks
// of the window's states show beside it (the frozen mark, then the paused mark before the
// text, REC at the right end); a right-hand text, reserved for the current file, sits at
// the right end. The text on the left is elided to the room the right end leaves it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;

namespace velk {

// Which message shows when several last: the highest priority, among equals the newest.
enum class StatusPriority { Low, Normal, High };

enum class StatusLifetime {
  UntilReplaced,  // until a newer message of the same or a higher priority is posted
  UntilCleared,   // until its owner clears it
  Timed,          // for a given time from its posting
};

struct StatusMessage {
  std::string text;
  StatusPriority priority = StatusPriority::Normal;
  StatusLifetime lifetime = StatusLifetime::UntilReplaced;
  std::uint32_t durationMs = 0;  // Timed: how long it shows, milliseconds
};

// The window's states that the line marks while they last.
enum class StatusMark {
  Frozen,     // the frozen mark before the text, where a long line cannot hide it
  Paused,     // kPausedMark before the text, after the frozen mark
  Recording,  // a red "REC" at the right end, a widget of its own
};

// Put before the text while the muscles are paused.
inline constexpr std::string_view kPausedMark = " Paused ";

class StatusLine {
 public:
  // Milliseconds of a steady clock, truncated to 32 bits (the count wraps).
  using Clock = std::function<std::uint32_t()>;
  // label: ModeIND, which this writes from now on.
  StatusLine(QLabel* label, Clock clock);

  // What the operations write: shown whenever no message lasts.
  void setBase(std::string_view text);
  // The owner's message, in place of any the owner posted before. Every message of
  // UntilReplaced that it outranks or equals ends.
  void post(std::string_view owner, StatusMessage message);
  // Ends the owner's message, whatever its lifetime.
  void clear(std::string_view owner);
  // Ends the Timed messages whose time is up. Called once a frame.
  void expire();
  // Shows or hides a mark.
  void setMark(StatusMark mark, bool on);
  bool hasMark(StatusMark mark) const;
  // The text at the right end; empty for none.
  void setRightText(std::string_view text);
  // The tool tip of the right-hand text; empty for none.
  void setRightToolTip(std::string_view tip);

  // The text on the left as it reads before eliding: the base or the message that shows,
  // after the frozen and the paused mark when they show.
  std::string leftText() const;
  QLabel* label() const { return label_; }

 private:
  struct Posted {
    std::string owner;
    StatusMessage message;
    std::uint32_t postedAt;  // the clock at the posting
    std::uint64_t order;     // the posting's place among all postings
  };
  // Drops the Timed messages whose time is up; true when any went.
  bool dropExpired();
  const Posted* showing() const;
  // Places the marks and the right-hand text, and writes the elided left text.
  void refresh();
  // The left edge of what the right end shows, in the label's coordinates.
  int rightEndLeft();

  QLabel* label_;
  Clock clock_;
  std::string base_;
  std::vector<Posted> messages_;
  std::uint64_t postings_ = 0;
  bool frozen_ = false;
  bool paused_ = false;
  bool recording_ = false;
  std::string right_;
  std::string rightTip_;
  std::string written_;          // the left text last written, before eliding
  int writtenRoom_ = -1;         // and the room it was elided to
  QLabel* recMark_ = nullptr;    // INDrec, made when first shown
  QLabel* rightText_ = nullptr;  // INDfile, made when first needed
};

}  // namespace velk
