// The steps of start-up that belong to the window (StartupHost): the presets list, the
// scene view's size, the back buffer and the view's image sized to it, the window shown at
// its fixed size, the start file or the resume file read, the sliders set.
#pragma once

#include <string_view>

#include "core/controls.h"
#include "core/model.h"
#include "core/startup.h"

class QComboBox;
class QMainWindow;
class QWidget;

namespace velk {

class FramePresenter;
class ResumeFile;

class WindowStartup : public StartupHost {
 public:
  struct Context {
    QMainWindow* window;
    QComboBox* presets;         // Combo1
    const QWidget* sceneView;   // Main
    FramePresenter& presenter;  // sizes the back buffer and the view's image together
    ResumeFile& resume;
    Scene& scene;
    Controls& controls;
  };
  explicit WindowStartup(Context context) : c_(context) {}

  void addPreset(std::string_view name) override;
  double mainWidth() const override;
  double mainHeight() const override;
  void sizeBuffer(int width, int height) override;
  void showWindow() override;
  void setBufferBackground(Rgb colour) override;
  void loadResumeFile() override;
  void setSlidersFromSettings() override;

 private:
  Context c_;
};

}  // namespace velk
