// The keys of the scene view, in one table: the key handlers act on the rows they find
// here, and Help > Keyboard Shortcuts lists the same rows, so that the list cannot drift
// from what the keys do.
#pragma once

#include <Qt>
#include <span>

#include "editor/scene_tools.h"

namespace velk {

enum class SceneKeyAction {
  DeleteCurrent,  // the Delete command (the scene view's own key handler)
  EndChain,       // Escape: what a right click does
  Pause,          // Space in Simulate mode: as the Pause button
  Move,           // the arrows in Construct mode: the selection moves
  None,           // a mouse gesture the list describes; no key
};

struct SceneKey {
  Qt::Key key;  // Qt::Key_unknown for a row without a key
  Qt::KeyboardModifiers modifiers;
  bool anyModifiers;  // the key acts whatever modifiers are held
  const char* shown;  // how the list names a row without a key ("Shift+Drag")
  const char* description;
  SceneKeyAction action;
  Arrow arrow = Arrow::Left;  // Move: the direction
  bool far = false;           // Move: ten pixels instead of one
};

// Every row, in the order the list shows them.
std::span<const SceneKey> SceneKeys();
// The row of a key pressed with those modifiers (the keypad's counting as none), or null.
const SceneKey* FindSceneKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace velk
