// Test fixture of the editor tests: a scene with the start-up view size, recording
// controls whose field changes run the real change handler, and mouse gestures given
// in model coordinates. Tests place objects with support/scene_builder.h.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/construct.h"
#include "core/model.h"
#include "core/upkeep.h"
#include "core/validate.h"
#include "editor/commands.h"
#include "editor/mouse.h"
#include "support/recording_controls.h"
#include "support/scene_builder.h"

namespace velk::test {

class EditorTest : public ::testing::Test {
 protected:
  static constexpr float kHeight = 341.0f;  // height of Main at start-up

  Scene s;
  RecordingControls c;

  EditorTest() {
    SetViewGeometry(s.view, 640, kHeight);
    c.onFieldChanged = [this](Field f, const std::string& text) {
      FieldChanged(s.doc, s.interaction, f, text);
    };
  }

  // The event row over Main of a model height (the camera at home).
  static float row(float my) { return kHeight - my - 3.0f; }
  // The scene's camera over Main of the start-up height, as the window reads each event.
  ScreenTransform screen() const { return ScreenTransform(s.view.camera, kHeight); }

  void move(float mx, float my, int buttons = 0) {
    Main_MouseMove(s, {.button = buttons, .shift = 0, .x = mx, .y = row(my)}, screen());
  }
  // Presses and releases where the last move left the mouse.
  // True when the press wanted a new vertex and the table was full.
  bool press(int button = LeftButton, int shift = 0) {
    return Main_MouseDown(
        s, {.button = button, .shift = shift, .x = s.interaction.MouseX, .y = s.interaction.MouseY},
        screen());
  }
  void release(int button = LeftButton) {
    Main_MouseUp(
        s, {.button = button, .shift = 0, .x = s.interaction.MouseX, .y = s.interaction.MouseY});
  }
  bool click(float mx, float my, int button = LeftButton, int shift = 0) {
    move(mx, my);
    const bool full = press(button, shift);
    release(button);
    return full;
  }

  bool linked(int a, int b) const {
    for (int k = 1; k <= MaxLinks; ++k) {
      const Link& l = s.doc.Links[k];
      if (l.InUse == kTrue && ((l.id1 == a && l.id2 == b) || (l.id1 == b && l.id2 == a)))
        return true;
    }
    return false;
  }
  int liveVertices() const {
    int n = 0;
    for (int i = 1; i <= MaxVertices; ++i) n += s.doc.Vertices[i].InUse == kTrue;
    return n;
  }
  int liveLinks() const {
    int n = 0;
    for (int k = 1; k <= MaxLinks; ++k) n += s.doc.Links[k].InUse == kTrue;
    return n;
  }
  int selected(int i) const { return s.interaction.Selected[i]; }

  // Everything the editor handlers may change, as text, so that "nothing changed" is one
  // comparison. Slot 0 is included: no handler may move it.
  std::string digest() const {
    std::ostringstream o;
    o << "state " << int(s.interaction.DragState) << ' ' << s.interaction.DragVertex << ' '
      << s.interaction.HeldVertex << ' ' << s.interaction.CurrentVertex << ' '
      << s.interaction.CurrentLink << ' ' << int(s.doc.EditMode) << '\n';
    for (int i = 0; i <= MaxVertices; ++i) {
      const Vertex& v = s.doc.Vertices[i];
      o << 'v' << i << ' ' << v.InUse << ' ' << s.interaction.Selected[i] << ' ' << v.Released
        << ' ' << v.X << ' ' << v.Y << ' ' << v.Radius << ' ' << v.HasWheel << '\n';
    }
    for (int k = 0; k <= MaxLinks; ++k) {
      const Link& l = s.doc.Links[k];
      o << 'l' << k << ' ' << l.InUse << ' ' << l.id1 << ' ' << l.id2 << ' ' << l.Leng << ' '
        << l.stren << ' ' << l.timing << ' ' << l.pspan << '\n';
    }
    return o.str();
  }
};

#define EXPECT_SCENE_VALID() EXPECT_EQ(validateScene(s), "")

}  // namespace velk::test
