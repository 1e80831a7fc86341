// The frame loop: waits for the frame's time while yielding to the event queue, then
// runs the per-frame upkeep, the physics step in Simulate mode, and the renderer.
#pragma once

#include <cstdint>

#include "core/model.h"

namespace velk {

// What the loop needs of the platform and of the window; fakes stand in for it in tests.
struct FrameHost {
  virtual ~FrameHost() = default;
  // Milliseconds since some start, truncated to 32 bits (wraps).
  virtual std::uint32_t tick() = 0;
  // Handles every pending event, then returns.
  virtual void yield() = 0;
  // Blocks until an event arrives or at most ms milliseconds have passed.
  virtual void waitForEvents(std::uint32_t ms) = 0;
  // True once the window has been closed: the loop then returns.
  virtual bool closed() = 0;
  virtual void cycleMisc() = 0;
  virtual void cyclePhysics() = 0;
  virtual void cycleDisplay() = 0;
};

class FrameLoop {
 public:
  // delay: wait time of Simulate mode in milliseconds (25 from start-up).
  FrameLoop(Scene& scene, FrameHost& host, float delay)
      : scene_(scene), host_(host), delay_(delay) {}

  // LastTick := the tick. Called once before the first frame.
  void start();
  // One frame: choose the wait, wait with yields, LastTick := tick, upkeep, physics
  // when EditMode is 1 at that moment, display. Returns false when the window was
  // closed during the frame (the rest of the frame is then skipped).
  bool frame();
  // start() then frame() until the window is closed.
  void run();

  // The wait time of the last frame, milliseconds.
  float waitTime() const { return wait_; }

 private:
  bool yieldAndCheck();

  Scene& scene_;
  FrameHost& host_;
  float delay_;
  float wait_ = 0;  // kept for EditMode values other than 0 and 1
};

}  // namespace velk
