/*
 * Keeps field texts and slider values in memory; a changed text is reported through
 * onFieldChanged, a slider value is clamped and stored silently.
 */
#include "core/recording_controls.h"

#include <algorithm>

namespace velk {

SliderRange sliderRange(Slider s) {
  switch (s) {
    case Slider::Wind:
      return {-20, 20};
    case Slider::Air:
      return {0, 100};
    case Slider::Gravity:
      return {-100, 100};
  }
  return {0, 0};
}

void RecordingControls::setFieldText(Field f, std::string_view t) {
  std::string& box = fields[static_cast<int>(f)];
  // An equal text returns before the handler runs, so a handler writing the same text back does
  // not recurse.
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
