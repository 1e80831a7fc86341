/*
 * Holds the scene's keys and mouse gestures in one constant table, which serves both as a list
 * with descriptions and as the lookup from a key press to its action. Rows with Key_unknown only
 * describe mouse gestures and are never found by the lookup.
 */
#include "ui/scene_keys.h"

namespace velk {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
using enum SceneKeyAction;

// clang-format off
constexpr SceneKey kSceneKeys[] = {
    {Qt::Key_Delete, kNone, true, nullptr, "Delete the current vertex or link (any mode)", DeleteCurrent},
    {Qt::Key_Left, kNone, false, nullptr, "Move the selection one pixel left (Construct mode)", Move, Arrow::Left},
    {Qt::Key_Right, kNone, false, nullptr, "Move the selection one pixel right (Construct mode)", Move, Arrow::Right},
    {Qt::Key_Up, kNone, false, nullptr, "Move the selection one pixel up (Construct mode)", Move, Arrow::Up},
    {Qt::Key_Down, kNone, false, nullptr, "Move the selection one pixel down (Construct mode)", Move, Arrow::Down},
    {Qt::Key_Left, kShift, false, nullptr, "Move the selection ten pixels left (Construct mode)", Move, Arrow::Left, true},
    {Qt::Key_Right, kShift, false, nullptr, "Move the selection ten pixels right (Construct mode)", Move, Arrow::Right, true},
    {Qt::Key_Up, kShift, false, nullptr, "Move the selection ten pixels up (Construct mode)", Move, Arrow::Up, true},
    {Qt::Key_Down, kShift, false, nullptr, "Move the selection ten pixels down (Construct mode)", Move, Arrow::Down, true},
    {Qt::Key_Escape, kNone, false, nullptr, "End a chain of clicks (as a right click does)", EndChain},
    {Qt::Key_Space, kNone, false, nullptr, "Pause or go on (Simulate mode)", Pause},
    {Qt::Key_unknown, kNone, false, "Shift+Drag", "Select the vertices in a rectangle (Construct mode)", None},
    {Qt::Key_unknown, kNone, false, "Ctrl+Wheel", "Zoom in or out about the pointer", None},
    {Qt::Key_unknown, kNone, false, "Wheel", "Move the view up or down", None},
    {Qt::Key_unknown, kNone, false, "Shift+Wheel", "Move the view left or right", None},
    {Qt::Key_unknown, kNone, false, "Middle-Drag", "Move the view with the pointer", None},
};
// clang-format on

}  // namespace

// A view of the constant table, in its order and valid for the whole run; it includes the gesture
// rows, which have no key.
std::span<const SceneKey> SceneKeys() { return kSceneKeys; }

// Returns the first matching row, or null when the key has none, so callers must test the result.
const SceneKey* FindSceneKey(int key, Qt::KeyboardModifiers modifiers) {
  // Qt adds the keypad flag to keys of the numeric pad; without it, Shift with the pad's Left
  // compares equal to kShift and finds the ten-pixel row.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  // Modifiers must match exactly unless the row takes any: Ctrl+Delete finds the Delete row,
  // Ctrl+Left finds nothing. The Key_unknown test keeps a press that Qt cannot name from matching
  // the Shift+Drag row.
  for (const SceneKey& row : kSceneKeys)
    if (row.key != Qt::Key_unknown && row.key == key && (row.anyModifiers || row.modifiers == held))
      return &row;
  return nullptr;
}

}  // namespace velk
