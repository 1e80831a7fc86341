#include "stop_signals.h"

#include <signal.h>

namespace velk {
namespace {

std::atomic<bool> stopped{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnStopSignal(int) {
  stopped.store(true);
  // Only async-signal-safe calls here: a second SIGINT takes its own action, ending the
  // process.
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(SIGINT, &plain, nullptr);
}

}  // namespace

void CatchStopSignals() {
  struct sigaction catcher = {};
  catcher.sa_handler = OnStopSignal;
  sigemptyset(&catcher.sa_mask);
  catcher.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGUSR1}) sigaction(signal, &catcher, nullptr);
}

const std::atomic<bool>& StopSignalled() { return stopped; }

}  // namespace velk
