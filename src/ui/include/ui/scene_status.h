// What the status line says about the scene beside what the operations write, followed
// once a frame: how many vertices a multi-selection holds, the picked muscle's numbers
// (also the muscle strip's tool tip), a vertex field whose typed text is not taken, and
// the paused mark while the muscles are paused in Simulate mode. Each shows in the
// operations' text's place (or before it) while it holds; when it ends, the line shows
// that text again. Nothing is posted while none of them holds.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/model.h"
#include "ui/status_line.h"

class QWidget;

namespace velk {

class WindowControls;

class SceneStatus {
 public:
  // strip: cycleview, whose tool tip shows the picked muscle's numbers.
  SceneStatus(const Scene& scene, StatusLine& status, WindowControls& controls, QWidget* strip);

  // Once a frame, after the upkeep has settled the current objects and the fields.
  void follow();

 private:
  struct Shown {
    const char* owner;
    StatusPriority priority;
    std::string text;  // what it posted last; empty while it posts nothing
  };
  // Posts the text as the owner's message when it changed; an empty text clears it.
  void show(Shown& shown, std::string text);
  void followFields();

  const Scene& scene_;
  StatusLine& status_;
  WindowControls& controls_;
  QWidget* strip_;
  // A typed field's note outranks the picked link, which outranks the selection's count.
  Shown selection_{"selection", StatusPriority::Low, {}};
  Shown link_{"link", StatusPriority::Normal, {}};
  Shown field_{"field", StatusPriority::High, {}};
  std::array<bool, 3> fieldMarked_{};  // by Field
};

}  // namespace velk
