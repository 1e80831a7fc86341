// The frame loop's clock and its wait: the 32-bit millisecond tick of the steady clock,
// and a wake-up of the event queue at an exact moment of that clock, so that the loop can
// block until its deadline instead of polling.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>

class QSocketNotifier;

namespace velk {

// Milliseconds of the steady clock, truncated to 32 bits: the count wraps.
std::uint32_t SteadyTick();

class DeadlineWake : public QObject {
  Q_OBJECT
 public:
  DeadlineWake();
  ~DeadlineWake() override;
  // Arms the wake-up for the given time of std::chrono::steady_clock. Returns false when
  // the moment has passed already.
  bool armAt(std::chrono::nanoseconds deadline);
  void disarm();
  // Blocks in the event queue until an event arrives or the tick reaches its present value
  // plus ms, on the millisecond boundary itself.
  void waitForEvents(std::uint32_t ms);

 private:
  int fd_ = -1;  // a timer file descriptor, where the system has one
  QSocketNotifier* notifier_ = nullptr;
  QTimer fallback_;  // whole-millisecond timer elsewhere
};

}  // namespace velk
