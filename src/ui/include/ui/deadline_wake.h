// Wakes the event queue at an exact moment of the steady clock, so that the frame loop
// can block until its deadline instead of polling.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QSocketNotifier;

namespace velk {

class DeadlineWake : public QObject {
  Q_OBJECT
 public:
  DeadlineWake();
  ~DeadlineWake() override;
  // Arms the wake-up for the given time of std::chrono::steady_clock. Returns false when
  // the moment has passed already.
  bool armAt(std::chrono::nanoseconds deadline);
  void disarm();

 private:
  int fd_ = -1;  // a timer file descriptor, where the system has one
  QSocketNotifier* notifier_ = nullptr;
  QTimer fallback_;  // whole-millisecond timer elsewhere
};

}  // namespace velk
