#include "core/slider_ranges.h"

#include <algorithm>
#include <cmath>

namespace velk {

const SliderSpec& sliderSpec(Slider s) { return kSliderTable[static_cast<int>(s)]; }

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
  const SliderSpec& spec = sliderSpec(s);
  const double setting = settingOf(s, d);
  const double v = std::nearbyint(setting * spec.perUnit);
  // A NaN has no nearest value: the slider keeps its lowest one. The clamp keeps the
  // conversion defined.
  if (std::isnan(v)) return spec.range.min;
  return static_cast<int>(std::clamp(v, double(spec.range.min), double(spec.range.max)));
}

float SettingFromSlider(Slider s, int value) {
  const SliderSpec& spec = sliderSpec(s);
  // Wind: the whole number itself; the others: value / 100 in double, stored as 32 bits.
  return spec.perUnit == 1.0 ? static_cast<float>(value) : static_cast<float>(value / spec.perUnit);
}

void RoundSettingsToSliders(Declares& d) {
  for (const SliderSpec& spec : kSliderTable)
    sliderSetting(spec.which, d) = SettingFromSlider(spec.which, SliderValueFor(spec.which, d));
}

}  // namespace velk
