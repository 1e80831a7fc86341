#include "core/slider_ranges.h"

#include <algorithm>
#include <cmath>

namespace velk {

const SliderEntry& sliderEntry(Slider slider) { return kSliderTable[static_cast<int>(slider)]; }

namespace {
template <typename Settings>
auto& settingOf(Slider slider, Settings& settings) {
  switch (slider) {
    case Slider::Wind:
      return settings.Wind;
    case Slider::Air:
      return settings.Atmosphere;
    case Slider::Gravity:
      return settings.Gravity;
  }
  return settings.Wind;
}
}  // namespace

float& sliderSetting(Slider slider, PhysicsSettings& settings) {
  return settingOf(slider, settings);
}

int SliderValueFor(Slider slider, const PhysicsSettings& settings) {
  const SliderEntry& entry = sliderEntry(slider);
  const double setting = settingOf(slider, settings);
  const double v = std::nearbyint(setting * entry.perUnit);
  // A NaN has no nearest value: the slider keeps its lowest one. The clamp keeps the
  // conversion defined.
  if (std::isnan(v)) return entry.range.min;
  return static_cast<int>(std::clamp(v, double(entry.range.min), double(entry.range.max)));
}

float SettingFromSlider(Slider slider, int value) {
  const SliderEntry& entry = sliderEntry(slider);
  // Wind: the whole number itself; the others: value / 100 in double, stored as 32 bits.
  return entry.perUnit == 1.0 ? static_cast<float>(value)
                              : static_cast<float>(value / entry.perUnit);
}

void RoundSettingsToSliders(PhysicsSettings& settings) {
  for (const SliderEntry& entry : kSliderTable)
    sliderSetting(entry.which, settings) =
        SettingFromSlider(entry.which, SliderValueFor(entry.which, settings));
}

}  // namespace velk
