#include "core/slider_ranges.h"

#include <algorithm>
#include <cmath>

namespace velk {

const SliderEntry& sliderEntry(Slider s) { return kSliderTable[static_cast<int>(s)]; }

namespace {
template <typename D>
auto& settingOf(Slider s, D& d) {
  switch (s) {
    case Slider::Wind:
      return d.Wind;
    case Slider::Air:
      return d.Atmosphere;
    case Slider::Gravity:
      return d.Gravity;
  }
  return d.Wind;
}
}  // namespace

float& sliderSetting(Slider s, Declares& d) { return settingOf(s, d); }

int SliderValueFor(Slider s, const Declares& d) {
  const SliderEntry& entry = sliderEntry(s);
  const double setting = settingOf(s, d);
  const double v = std::nearbyint(setting * entry.perUnit);
  // A NaN has no nearest value: the slider keeps its lowest one. The clamp keeps the
  // conversion defined.
  if (std::isnan(v)) return entry.range.min;
  return static_cast<int>(std::clamp(v, double(entry.range.min), double(entry.range.max)));
}

float SettingFromSlider(Slider s, int value) {
  const SliderEntry& entry = sliderEntry(s);
  // Wind: the whole number itself; the others: value / 100 in double, stored as 32 bits.
  return entry.perUnit == 1.0 ? static_cast<float>(value)
                              : static_cast<float>(value / entry.perUnit);
}

void RoundSettingsToSliders(Declares& d) {
  for (const SliderEntry& entry : kSliderTable)
    sliderSetting(entry.which, d) = SettingFromSlider(entry.which, SliderValueFor(entry.which, d));
}

}  // namespace velk
