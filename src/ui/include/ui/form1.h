// Form1, the main window: the scene view, the control panel with its toolbar, sliders,
// panels and muscle strip, the status line and the menus. It implements the controls
// seam with real widgets and hosts the frame loop.
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/controls.h"
#include "core/frame_loop.h"
#include "core/model.h"
#include "core/startup.h"
#include "files/file_commands.h"
#include "render/renderer.h"
#include "ui/deadline_wake.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace velk {

class GlobalsDialog;
class Surface;

// Where the window finds its files.
struct Form1Paths {
  std::string programFolder;  // initial folder of the file dialogs
  std::string presetsFolder;  // the seven presets
  std::string resumeFile;     // read at start-up, written when the window closes
  std::string startFile;      // when set, opened at start-up instead of the resume file
};

class Form1 : public QMainWindow,
              public Controls,
              public FrameHost,
              public StartupHost,
              public FileDialogs {
  Q_OBJECT
 public:
  explicit Form1(Form1Paths paths);
  ~Form1() override;

  // Start-up steps 1 to 11 (the window is shown on the way).
  void startup();
  // Start-up, then the frame loop until the window is closed.
  void runLoop();

  Scene& scene() { return scene_; }
  Renderer& renderer() { return renderer_; }
  // Replaces the message and file boxes, so that tests can answer them.
  void setDialogs(FileDialogs* d) { dialogs_ = d ? d : this; }

  // Controls.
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

  // FrameHost.
  std::uint32_t tick() override;
  void waitForEvents(std::uint32_t ms) override;
  bool closed() override { return closed_; }
  void cycleMisc() override;
  void cyclePhysics() override;
  void cycleDisplay() override;

  // StartupHost.
  void addPreset(std::string_view name) override;
  double mainWidth() const override;
  double mainHeight() const override;
  void sizeBuffer(int width, int height) override;
  void showWindow() override;
  void setBufferBackground(Rgb colour) override;
  void loadResumeFile() override;
  void setSlidersFromSettings() override;

  // FileDialogs, with the real boxes.
  bool confirmDestroy() override;
  std::string openFileName(const std::string& folder, std::string_view title) override;
  std::string saveFileName(const std::string& folder, std::string_view title) override;
  void reportError(std::string_view title, std::string_view message) override;

  // Full-screen layout and the window-state check of every frame.
  void toggleFullScreen();
  void enterFullScreen();
  void leaveFullScreen();
  void windowStateCheck();

  // Named controls, for the tests and the frame.
  Surface* Main = nullptr;
  QWidget* Frame_ControlPanel = nullptr;
  QToolButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr;
  QToolButton *BTNpicCon = nullptr, *BTNpicSim = nullptr;
  QToolButton *btnAddwheel = nullptr, *btnDelete = nullptr, *BTNGlobals = nullptr;
  QPushButton* btnResetLinks = nullptr;
  QLabel *Label8 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label4 = nullptr;
  QSlider *Slider3 = nullptr, *Slider1 = nullptr, *Slider2 = nullptr;
  QCheckBox* CHKTop = nullptr;
  QComboBox* Combo1 = nullptr;
  QGroupBox *VBOX = nullptr, *LBOX = nullptr, *Frame2 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
  QLineEdit *txtX = nullptr, *txtY = nullptr, *INDrad = nullptr;
  QLabel* INDlen = nullptr;
  Surface* cycleview = nullptr;
  QLabel* INDspd = nullptr;
  QWidget* UpDown1 = nullptr;
  QToolButton *UpDown1Up = nullptr, *UpDown1Down = nullptr;
  QPushButton *btnPause = nullptr, *btnRevers = nullptr;
  QLabel* ModeIND = nullptr;
  QRadioButton* focusdummy = nullptr;

  QMenu *mnufile = nullptr, *mnuOpt = nullptr, *mnuView = nullptr, *mnusel = nullptr,
        *mnulinkthing = nullptr, *mnuMode = nullptr;
  QAction *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuSaveAs = nullptr,
          *mnuExit = nullptr;
  QAction *mnuglobal = nullptr, *mnuAutoRev = nullptr;
  QAction *mnuVert = nullptr, *mnuLink = nullptr, *mnuhandl = nullptr, *fs = nullptr;
  QAction *mnuVertexDelete = nullptr, *mnuVertexAddwheel = nullptr, *mnuVertexDeleteWheel = nullptr;
  QAction *mnuLinkDelete = nullptr, *mnuLinkLengthReset = nullptr, *mnuDeleteMuscle = nullptr;
  QAction *mnuConstruct = nullptr, *mnuSimulate = nullptr;

  GlobalsDialog* Globals = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildControlPanel();
  void buildMenus();
  void bindEvents();
  QSlider* slider(Slider s) const;
  QLineEdit* field(Field f) const;
  void recomputeView();
  void fitMainToWindow();
  void fixWindowSize();
  bool isMaximizedOrFull() const;
  void showSliderTip(Slider s);

  Form1Paths paths_;
  Scene scene_;
  Renderer renderer_;
  ViewOptions view_;  // the View menu's check marks
  FileDialogs* dialogs_ = this;
  std::array<std::string, 3> sliderTips_;
  QWidget* central_ = nullptr;
  DeadlineWake wake_;
  std::optional<ModePictures> modePictures_;  // none: both buttons show their normal picture
  enum class Awaiting { Nothing, Maximized, Normal };
  Awaiting awaiting_ = Awaiting::Nothing;  // the window state our last switch asked for
  bool closed_ = false;
  bool unloaded_ = false;
  bool resumeRead_ = false;  // start-up has read the resume file (or the file given)
};

}  // namespace velk
