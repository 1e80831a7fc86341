/*
 * Carries out startup requests by passing them on to the widgets, presenter, scene and controls
 * held in c_, so this class keeps no copy of their state.
 */
#include "ui/window_startup.h"

#include <QComboBox>
#include <QMainWindow>

#include "files/sliders.h"
#include "ui/client_area.h"
#include "ui/frame_presenter.h"
#include "ui/full_screen.h"
#include "ui/resume_file.h"

namespace velk {

void WindowStartup::addPreset(std::string_view name) { c_.presets->addItem(qs(name)); }
// Read from the sceneView at each call, so a later resize shows in the next answer.
double WindowStartup::mainWidth() const { return c_.sceneView->width(); }
double WindowStartup::mainHeight() const { return c_.sceneView->height(); }
void WindowStartup::sizeBuffer(int width, int height) { c_.presenter.resize(width, height); }

void WindowStartup::showWindow() {
  c_.window->show();
  // Comes after show(), so FixWindowSize gets a window that is already shown.
  FixWindowSize(c_.window);
}

void WindowStartup::setBufferBackground(Rgb) {
  // The renderer clears Buffer to the scene's GroundColour at the start of every frame.
}

void WindowStartup::loadResumeFile() { c_.resume.load(c_.scene, c_.controls); }

void WindowStartup::setSlidersFromSettings() { SetSlidersFromSettings(c_.scene.doc, c_.controls); }

}  // namespace velk
