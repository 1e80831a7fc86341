#include "files/sliders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/numtext.h"

namespace velk {
namespace {

// Nearest whole number, halves to even, clamped so that the conversion is defined;
// the slider then limits it to its own range.
int roundedForSlider(double v) {
  return static_cast<int>(std::clamp(std::nearbyint(v), -1.0e6, 1.0e6));
}

}  // namespace

void WindSliderHandler(Scene& s, Controls& c) {
  const int v = c.sliderValue(Slider::Wind);
  const std::string text = "Wind " + FormatWhole(v);
  c.setSliderTip(Slider::Wind, text);
  s.settings.Wind = static_cast<float>(v);
  c.setSliderLabel(Slider::Wind, text);
}

void AirSliderHandler(Scene& s, Controls& c) {
  const int v = c.sliderValue(Slider::Air);
  const std::string text = "Air Friction " + FormatWhole(v) + "%";
  c.setSliderTip(Slider::Air, text);
  s.settings.Atmosphere = static_cast<float>(v / 100.0);  // stored as 32-bit
  c.setSliderLabel(Slider::Air, text);
}

void GravitySliderHandler(Scene& s, Controls& c) {
  const int v = c.sliderValue(Slider::Gravity);
  c.setSliderTip(Slider::Gravity, "Gravity");
  s.settings.Gravity = static_cast<float>(v / 100.0);  // stored as 32-bit
  // The caption shows the stored value doubled; doubling a float is exact.
  c.setSliderLabel(Slider::Gravity, "Gravity " + FormatSingle(s.settings.Gravity * 2.0f));
}

void SliderHandler(Slider which, Scene& s, Controls& c) {
  switch (which) {
    case Slider::Wind:
      WindSliderHandler(s, c);
      break;
    case Slider::Air:
      AirSliderHandler(s, c);
      break;
    case Slider::Gravity:
      GravitySliderHandler(s, c);
      break;
  }
}

void SetSlidersFromSettings(Scene& s, Controls& c) {
  // Products are taken in double precision: Atmosphere 0.015f x 100 lies just below 1.5.
  c.setSliderValue(Slider::Wind, roundedForSlider(s.settings.Wind));
  WindSliderHandler(s, c);
  c.setSliderValue(Slider::Air,
                   roundedForSlider(static_cast<double>(s.settings.Atmosphere) * 100.0));
  AirSliderHandler(s, c);
  c.setSliderValue(Slider::Gravity,
                   roundedForSlider(static_cast<double>(s.settings.Gravity) * 100.0));
  GravitySliderHandler(s, c);
}

}  // namespace velk
