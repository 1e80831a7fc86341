// The seam between the program's logic and the window's controls: everything the
// logic writes to or reads from a control goes through this one interface.
// Form1 implements it with real widgets; the tests with a recording object.
#pragma once

#include <string>
#include <string_view>

#include "core/slider_ranges.h"

namespace velk {

// The three text boxes of the vertex panel whose change handlers write back.
enum class Field { X, Y, Radius };  // txtX, txtY, INDrad

// The two object menus that come and go with the current vertex and link.
enum class Menu { Vertex, Link };  // mnusel, mnulinkthing

// Pictures of the two mode buttons.
enum class ModePictures { Construct, Simulate };  // which mode shows pressed

struct Controls {
  virtual ~Controls() = default;

  // Status line ModeIND and the speed label INDspd.
  virtual void setStatus(std::string_view text) = 0;
  virtual void setSpeedLabel(std::string_view text) = 0;

  // Construct: BTNpicCon pressed, BTNpicSim disabled picture; Simulate: the reverse.
  virtual void setModePictures(ModePictures p) = 0;
  // btnAddwheel and btnDelete.
  virtual void setObjectButtonsEnabled(bool enabled) = 0;
  // Moves the keyboard focus to focusdummy.
  virtual void focusDummy() = 0;

  // Property panels VBOX and LBOX with their captions, and the length label INDlen.
  virtual void setVertexBoxVisible(bool visible) = 0;
  virtual void setLinkBoxVisible(bool visible) = 0;
  virtual std::string vertexBoxCaption() const = 0;
  virtual void setVertexBoxCaption(std::string_view text) = 0;
  virtual std::string linkBoxCaption() const = 0;
  virtual void setLinkBoxCaption(std::string_view text) = 0;
  virtual std::string lengthLabel() const = 0;
  // Sets INDlen and repaints it at once.
  virtual void setLengthLabel(std::string_view text) = 0;

  // txtX and txtY enabled state.
  virtual void setPositionFieldsEnabled(bool enabled) = 0;
  // Writes a text box; a write that changes its text runs the box's change handler
  // before returning, as a real text box does.
  virtual void setFieldText(Field f, std::string_view text) = 0;
  virtual std::string fieldText(Field f) const = 0;
  // True while the user edits the box: it has the keyboard focus and Enter has not been
  // pressed since the last keystroke. The per-frame write-back leaves it alone then.
  virtual bool fieldEditing(Field f) const = 0;

  virtual void setMenuVisible(Menu m, bool visible) = 0;

  // Strip back buffer CycleBuffer: cleared, and the VDot marker stamped at its top-left corner.
  virtual void clearStrip() = 0;
  virtual void stampStripMarker(int x, int y) = 0;

  // Pause button background: highlighted RGB(224, 224, 224) while paused.
  virtual void setPauseHighlight(bool on) = 0;

  // Sliders: value, the tip text beside the thumb, and the caption label above it.
  virtual void setSliderValue(Slider s, int value) = 0;
  virtual int sliderValue(Slider s) const = 0;
  virtual void setSliderTip(Slider s, std::string_view text) = 0;
  virtual void setSliderLabel(Slider s, std::string_view text) = 0;

  // Check marks read by the logic.
  virtual bool ceilingEnabled() const = 0;  // CHKTop
  virtual bool autoReverse() const = 0;     // mnuAutoRev

  // Handles every pending window-system event, then returns.
  virtual void yield() = 0;
};

}  // namespace velk
