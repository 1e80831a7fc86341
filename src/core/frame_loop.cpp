#include "core/frame_loop.h"

#include <cmath>

namespace velk {

void FrameLoop::start() { scene_.view.LastTick = host_.tick(); }

bool FrameLoop::yieldAndCheck() {
  host_.yield();
  return !host_.closed();
}

bool FrameLoop::frame() {
  if (scene_.doc.EditMode == ConstructMode)
    wait_ = 15;
  else if (scene_.doc.EditMode == SimulateMode)
    wait_ = delay_;

  // Each pass: yield; read the tick; yield; compare; yield. Between passes the host
  // blocks in its event queue until an event or the deadline, so waiting never spins.
  for (;;) {
    if (!yieldAndCheck()) return false;
    const std::uint32_t now = host_.tick();
    if (!yieldAndCheck()) return false;
    // Unsigned subtraction is the difference modulo 2^32, right across a wrap.
    const std::uint32_t elapsed = now - scene_.view.LastTick;
    if (static_cast<double>(elapsed) >= wait_) {
      if (!yieldAndCheck()) return false;
      break;
    }
    if (!yieldAndCheck()) return false;
    const double left = std::ceil(wait_ - static_cast<double>(elapsed));
    host_.waitForEvents(static_cast<std::uint32_t>(left));
  }

  scene_.view.LastTick = host_.tick();
  if (!yieldAndCheck()) return false;
  host_.cycleMisc();
  if (!yieldAndCheck()) return false;
  // The mode is read here, after the yield, so a switch made during it counts at once.
  if (scene_.doc.EditMode == SimulateMode) host_.cyclePhysics();
  if (!yieldAndCheck()) return false;
  host_.cycleDisplay();
  return yieldAndCheck();
}

void FrameLoop::run() {
  start();
  while (frame()) {
  }
}

}  // namespace velk
