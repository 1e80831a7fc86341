#include "core/startup.h"

#include "core/status_texts.h"

namespace velk {

void RunStartup(Scene& s, Controls& c, StartupHost& host) {
  c.setStatus(kConstructStatus);
  for (std::string_view name : kPresetNames) host.addPreset(name);
  s.RimColour = {0, 0, 0};
  s.GroundColour = {255, 255, 255};
  s.CurrentPhase = 1;
  s.settings = Declares{};  // Gravity 0.4, WallBounce 0.4, Atmosphere 0.01, Wind 0, ...
  SetViewGeometry(s, host.mainWidth(), host.mainHeight());
  host.sizeBuffer(s.ViewWidth, s.ViewHeight);
  host.showWindow();
  c.yield();
  s.EditMode = ConstructMode;
  host.setBufferBackground(s.GroundColour);
  host.loadResumeFile();
  host.setSlidersFromSettings();
}

}  // namespace velk
