// The control panel below the scene view: the toolbar of picture buttons, the three
// physics sliders, the ceiling check box, the presets list, the vertex and link panels,
// the muscle strip frame and the status line, built from one table of rows. The focus
// sink, a radio button outside the visible area, is built from the same kind of row.
#pragma once

#include <QIcon>

#include "core/controls.h"
#include "render/icons.h"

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

// A toolbar picture; withDisabled adds the greyed picture for the disabled state.
QIcon PictureIcon(Tool t, PictureState normal, bool withDisabled);

// The panel's widgets, each named (object name and member) as in the original design.
// The widgets belong to their Qt parents; this only builds them and keeps the pointers.
class ControlPanel {
 public:
  // Builds Frame_ControlPanel and everything in it inside the window's client area.
  explicit ControlPanel(QWidget* clientArea);
  // Builds focusdummy in the client area. Called after the menu bar exists, so that the
  // focus sink comes last in the window's focus chain.
  void addFocusSink();

  QSlider* slider(Slider s) const;
  QLabel* sliderLabel(Slider s) const;
  QLineEdit* field(Field f) const;

  QWidget* client = nullptr;
  QWidget* Frame_ControlPanel = nullptr;
  QToolButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr;
  QToolButton *BTNpicCon = nullptr, *BTNpicSim = nullptr;
  QToolButton *btnAddwheel = nullptr, *btnDelete = nullptr, *BTNGlobals = nullptr;
  QPushButton* btnResetLinks = nullptr;
  QLabel *Label8 = nullptr, *Label6 = nullptr, *Label7 = nullptr;  // slider captions
  QSlider *Slider3 = nullptr, *Slider1 = nullptr, *Slider2 = nullptr;
  QCheckBox* CHKTop = nullptr;
  QComboBox* Combo1 = nullptr;
  QGroupBox *VBOX = nullptr, *LBOX = nullptr;
  QLineEdit *txtX = nullptr, *txtY = nullptr, *INDrad = nullptr;
  QLabel* INDlen = nullptr;
  Surface* cycleview = nullptr;
  QLabel* INDspd = nullptr;
  QToolButton *UpDown1Up = nullptr, *UpDown1Down = nullptr;
  QPushButton *btnPause = nullptr, *btnRevers = nullptr;
  QLabel* ModeIND = nullptr;
  QRadioButton* focusdummy = nullptr;
};

}  // namespace velk
