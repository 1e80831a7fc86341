#include "files/replaced_document.h"

#include "core/construct.h"
#include "core/modes.h"
#include "files/sliders.h"

namespace velk {

void ShowReplacedDocument(Scene& scene, Controls& c) {
  KeepInteractionValid(scene);
  ShowModeControls(scene, c, scene.doc.EditMode);
  c.setSpeedLabel(SpeedLabelText(scene.doc.settings.MuscleSpeed));
  // The sliders show the settings; the settings keep their bits whatever the sliders hold.
  const PhysicsSettings settings = scene.doc.settings;
  SetSlidersFromSettings(scene.doc, c);
  scene.doc.settings = settings;
  UpdateLinkHandles(scene.doc, scene.handles);
}

}  // namespace velk
