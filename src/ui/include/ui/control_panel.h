// The control panel below the scene view: the toolbar of picture buttons, the three
// physics sliders, the ceiling check box, the presets list, the vertex and link panels,
// the muscle strip frame and the status line, built from one table of rows. The focus
// sink, a radio button outside the visible area, is built from the same kind of row.
#pragma once

#include <memory>

#include "core/controls.h"
#include "render/icons.h"
#include "ui/picture_icon.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class QWidget;

namespace velk {

class Surface;

// The widgets the panel keeps, defined beside the table that builds them.
struct PanelWidgets;

// The panel's widgets, each named (object name) as in the original design. The widgets
// belong to their Qt parents; the panel builds them and hands them out by their roles.
class ControlPanel {
 public:
  // Builds Frame_ControlPanel and everything in it inside the window's client area.
  explicit ControlPanel(QWidget* clientArea);
  ~ControlPanel();
  ControlPanel(const ControlPanel&) = delete;
  ControlPanel& operator=(const ControlPanel&) = delete;
  // Builds focusdummy in the client area. Called after the menu bar exists, so that the
  // focus sink comes last in the window's focus chain.
  void addFocusSink();

  // The captioned buttons of the panel.
  enum class Button { ResetLinks, Pause, Reverse };  // btnResetLinks, btnPause, btnRevers

  QWidget* client() const;  // the window's client area
  QWidget* frame() const;   // Frame_ControlPanel
  // The toolbar's picture buttons: btnNew, btnOpen, btnSave, BTNpicCon, BTNpicSim,
  // btnAddwheel, btnDelete, BTNGlobals.
  QToolButton* picture(Tool t) const;
  QPushButton* button(Button b) const;
  QSlider* slider(Slider s) const;         // Slider1, Slider2, Slider3
  QLabel* sliderLabel(Slider s) const;     // Label6, Label7, Label8
  QCheckBox* ceiling() const;              // CHKTop
  QComboBox* presets() const;              // Combo1
  QGroupBox* vertexBox() const;            // VBOX
  QGroupBox* linkBox() const;              // LBOX
  QLineEdit* field(Field f) const;         // txtX, txtY, INDrad
  QLabel* lengthLabel() const;             // INDlen
  Surface* strip() const;                  // cycleview
  QLabel* speedLabel() const;              // INDspd
  QToolButton* speedArrow(bool up) const;  // UpDown1Up, UpDown1Down
  QLabel* statusLabel() const;             // ModeIND
  QRadioButton* focusSink() const;         // focusdummy

 private:
  std::unique_ptr<PanelWidgets> widgets_;
};

}  // namespace velk
