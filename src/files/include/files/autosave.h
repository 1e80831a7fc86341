// When the window writes the resume file besides at close: at every mode switch the user
// makes, and otherwise at most kAutosaveDelayMs after the first change that no save holds
// yet, however idle the window is then. Only a changed document is written.
#pragma once

#include <cstdint>

namespace velk {

inline constexpr std::uint32_t kAutosaveDelayMs = 20000;

class AutosavePolicy {
 public:
  // Asked every frame. changed: the document differs from the one last written. The tick
  // is the frame loop's 32-bit millisecond counter (differences modulo 2^32).
  bool due(std::uint32_t nowMs, bool changed) {
    if (!changed) {
      pending_ = false;
      return false;
    }
    if (!pending_) {
      pending_ = true;
      since_ = nowMs;
    }
    return nowMs - since_ >= kAutosaveDelayMs;
  }
  // The document was written: the next change starts a new wait.
  void saved() { pending_ = false; }

 private:
  bool pending_ = false;     // a change is waiting to be written
  std::uint32_t since_ = 0;  // tick at which it was first seen
};

}  // namespace velk
