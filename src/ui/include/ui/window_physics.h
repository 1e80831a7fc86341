// The window's physics step: the inputs of the check marks (ceiling, Auto Reverse) with the
// side walls the document says, or those a watched trial gives in their place; then, while
// View > Follow Bot is on, the camera following the bot. Mode > Freeze decides when it
// runs (FrozenRun); this decides what one step is.
#pragma once

#include <functional>
#include <optional>

#include "core/controls.h"
#include "core/model.h"
#include "core/physics.h"

namespace velk {

class WindowPhysics {
 public:
  WindowPhysics(Scene& scene, Controls& controls);

  // View > Follow Bot: FollowBot after every step (within the walls' span when the step
  // had side walls).
  void setFollow(bool on) { follow_ = on; }
  bool follow() const { return follow_; }

  // Who supplies the inputs of the steps in place of the window's own: asked before every
  // step (it may end its watch there and give nothing, and the window's inputs serve),
  // and told after each step it supplied. Empty functions: the window's inputs always.
  struct Source {
    std::function<std::optional<PhysicsInputs>()> inputs;
    std::function<void()> stepped;
  };
  void setSource(Source source) { source_ = std::move(source); }

  // The inputs of the window's next step, without a source.
  PhysicsInputs windowInputs() const;
  // One step; the speed label follows a speed that Auto Reverse changed.
  void step();

 private:
  Scene& scene_;
  Controls& controls_;
  bool follow_ = false;
  Source source_;
};

}  // namespace velk
