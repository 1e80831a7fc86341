/*
 * Brings the scene, controls and host to their starting state in a fixed order: defaults, view
 * geometry, buffer, window, then the resume file.
 */
#include "core/startup.h"

#include "core/status_texts.h"

namespace velk {

void RunStartup(Scene& scene, Controls& c, StartupHost& host) {
  c.setStatus(kConstructStatus);
  for (std::string_view name : kPresetNames) host.addPreset(name);
  scene.view.RimColour = {0, 0, 0};
  scene.view.GroundColour = {255, 255, 255};
  scene.interaction.CurrentPhase = 1;
  scene.doc.settings =
      PhysicsSettings{};  // Gravity 0.4, WallBounce 0.4, Atmosphere 0.01, Wind 0, ...
  SetViewGeometry(scene.view, host.mainWidth(), host.mainHeight());
  host.sizeBuffer(scene.view.ViewWidth, scene.view.ViewHeight);
  host.showWindow();
  c.yield();
  scene.doc.EditMode = ConstructMode;
  host.setBufferBackground(scene.view.GroundColour);
  host.loadResumeFile();
  // Comes after the load, so the sliders take the settings in force by then.
  host.setSlidersFromSettings();
}

}  // namespace velk
