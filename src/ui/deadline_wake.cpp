/*
 * Wakes the event loop at a deadline on the steady clock, through a timerfd on Linux and otherwise
 * through a timer of whole milliseconds. armAt sets a single wake-up, waitForEvents blocks until
 * that or another event arrives, and disarm then cancels it.
 */
#include "ui/deadline_wake.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace velk {

std::uint32_t SteadyTick() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Keeps the low 32 bits, so the tick wraps to 0 after about 49.7 days.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

DeadlineWake::DeadlineWake() {
#ifdef __linux__
  // steady_clock is CLOCK_MONOTONIC on Linux, so its times arm the timer directly.
  fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
      std::uint64_t expirations = 0;
      // Reading clears the expiry; left unread, the descriptor would stay readable and the
      // notifier would fire again and again.
      [[maybe_unused]] ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    });
  }
#endif
  fallback_.setSingleShot(true);
  fallback_.setTimerType(Qt::PreciseTimer);
}

DeadlineWake::~DeadlineWake() {
#ifdef __linux__
  // The notifier goes first, as it must not watch a closed descriptor.
  delete notifier_;
  if (fd_ >= 0) ::close(fd_);
#endif
}

bool DeadlineWake::armAt(std::chrono::nanoseconds deadline) {
  using namespace std::chrono;
  const auto left = deadline - steady_clock::now().time_since_epoch();
  if (left <= nanoseconds::zero()) return false;
#ifdef __linux__
  if (fd_ >= 0) {
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(duration_cast<seconds>(deadline).count());
    when.it_value.tv_nsec = static_cast<long>((deadline % seconds(1)).count());
    return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr) == 0;
  }
#endif
  // Rounded up: 1.2 ms left starts a 2 ms timer, as 1 ms would end before the deadline.
  fallback_.start(static_cast<int>(ceil<milliseconds>(left).count()));
  return true;
}

void DeadlineWake::disarm() {
#ifdef __linux__
  if (fd_ >= 0) {
    itimerspec off{};
    ::timerfd_settime(fd_, 0, &off, nullptr);
    return;
  }
#endif
  fallback_.stop();
}

void DeadlineWake::waitForEvents(std::uint32_t ms) {
  // A timer of whole milliseconds started now would wake up to a millisecond late, and
  // the lateness would add up from frame to frame.
  using namespace std::chrono;
  const auto now = steady_clock::now().time_since_epoch();
  // At 100.7 ms with ms = 16 the deadline is 116, a wait of 15.3 ms. With ms = 0 it has already
  // passed, and no events are processed.
  const auto deadline = floor<milliseconds>(now) + milliseconds(ms);
  if (!armAt(deadline)) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  disarm();
}

}  // namespace velk
