// The one table of the three physics sliders: the range of each and how its whole-number
// value maps to its setting. The window builds its sliders from it and every load rounds
// the settings through it, so the two can never drift apart.
#pragma once

#include <array>

#include "core/model.h"

namespace velk {

// The three physics sliders.
enum class Slider { Wind, Air, Gravity };  // Slider1, Slider2, Slider3

struct SliderRange {
  int min, max;
};

struct SliderEntry {
  Slider which;
  SliderRange range;
  // Setting = value / perUnit; value = setting * perUnit rounded (halves to even).
  double perUnit;
};

inline constexpr std::array<SliderEntry, 3> kSliderTable = {{
    {Slider::Wind, {-20, 20}, 1.0},        // Wind in whole numbers
    {Slider::Air, {0, 100}, 100.0},        // Atmosphere in hundredths (a percentage)
    {Slider::Gravity, {-100, 100}, 100.0}  // Gravity in hundredths
}};

const SliderEntry& sliderEntry(Slider slider);
inline SliderRange sliderRange(Slider slider) { return sliderEntry(slider).range; }

// The setting a slider edits.
float& sliderSetting(Slider slider, PhysicsSettings& settings);
// The value the slider takes for the setting: setting x perUnit in double (Atmosphere
// 0.015f x 100 lies just below 1.5), rounded half to even, limited to the range.
int SliderValueFor(Slider slider, const PhysicsSettings& settings);
// The setting a slider value gives, stored as 32 bits.
float SettingFromSlider(Slider slider, int value);
// Every slider setting replaced by what its slider can hold: what setting the sliders
// from the settings leaves in them.
void RoundSettingsToSliders(PhysicsSettings& settings);

}  // namespace velk
