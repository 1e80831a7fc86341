// The controls seam over the window's real widgets: what the logic writes to the panel,
// the object menus and the muscle strip, and the check marks it reads.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/controls.h"
#include "render/renderer.h"
#include "ui/control_panel.h"

class QAction;
class QMenu;
class QWidget;

namespace velk {

class StatusLine;

class WindowControls : public Controls {
 public:
  // The menus the logic shows, hides or reads.
  struct Menus {
    QMenu* vertex;         // mnusel
    QMenu* link;           // mnulinkthing
    QAction* autoReverse;  // mnuAutoRev
  };
  // window: whose font the slider captions start from; status: the owner of the status
  // line, whose base text setStatus writes; renderer: owner of the strip's back buffer.
  WindowControls(QWidget* window, const ControlPanel& panel, StatusLine& status, Menus menus,
                 Renderer& renderer);

  void setStatus(std::string_view text) override;
  void setSpeedLabel(std::string_view text) override;
  void setModePictures(ModePictures p) override;
  void setObjectButtonsEnabled(bool enabled) override;
  void focusDummy() override;
  void setVertexBoxVisible(bool visible) override;
  void setLinkBoxVisible(bool visible) override;
  std::string vertexBoxCaption() const override;
  void setVertexBoxCaption(std::string_view text) override;
  std::string linkBoxCaption() const override;
  void setLinkBoxCaption(std::string_view text) override;
  std::string lengthLabel() const override;
  void setLengthLabel(std::string_view text) override;
  void setPositionFieldsEnabled(bool enabled) override;
  void setFieldText(Field f, std::string_view text) override;
  std::string fieldText(Field f) const override;
  bool fieldEditing(Field f) const override;
  void setMenuVisible(Menu m, bool visible) override;
  void clearStrip() override;
  void stampStripMarker(int x, int y) override;
  void setPauseHighlight(bool on) override;
  void setSliderValue(Slider s, int value) override;
  int sliderValue(Slider s) const override;
  void setSliderTip(Slider s, std::string_view text) override;
  void setSliderLabel(Slider s, std::string_view text) override;
  bool ceilingEnabled() const override;
  bool autoReverse() const override;
  void yield() override;

  // Shows the slider's tip beside its thumb (while it is pressed or dragged).
  void showSliderTip(Slider s);
  // Marks the vertex field whose text it does not take, with why as its tool tip; an
  // empty note takes the mark away.
  void markUnreadField(Field f, std::string_view note);

 private:
  QWidget* window_;
  const ControlPanel& panel_;
  StatusLine& status_;
  Menus menus_;
  Renderer& renderer_;
  std::array<std::string, 3> sliderTips_;
  std::optional<ModePictures> modePictures_;
  // Enter was pressed in the box since its last keystroke: the write-back may rewrite it.
  // Cleared by a keystroke and whenever the box is seen without the focus.
  mutable std::array<bool, 3> settled_{};  // none: both buttons show their normal picture
};

}  // namespace velk
