#include "support/recording_controls.h"

#include <algorithm>

namespace velk {

void RecordingControls::setFieldText(Field f, std::string_view t) {
  std::string& box = fields[static_cast<int>(f)];
  if (box == t) return;
  box = t;
  // A copy: the handler may write the box again.
  const std::string text = box;
  if (onFieldChanged) onFieldChanged(f, text);
}

void RecordingControls::setSliderValue(Slider s, int value) {
  const SliderRange r = sliderRange(s);
  slider(s).value = std::clamp(value, r.min, r.max);
}

}  // namespace velk
