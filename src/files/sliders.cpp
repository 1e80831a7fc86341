#include "files/sliders.h"

#include <string>

#include "core/numtext.h"
#include "core/slider_ranges.h"

namespace velk {

void WindSliderHandler(Document& doc, Controls& c) {
  const int v = c.sliderValue(Slider::Wind);
  const std::string text = "Wind " + FormatWhole(v);
  c.setSliderTip(Slider::Wind, text);
  doc.settings.Wind = SettingFromSlider(Slider::Wind, v);
  c.setSliderLabel(Slider::Wind, text);
}

void AirSliderHandler(Document& doc, Controls& c) {
  const int v = c.sliderValue(Slider::Air);
  const std::string text = "Air Friction " + FormatWhole(v) + "%";
  c.setSliderTip(Slider::Air, text);
  doc.settings.Atmosphere = SettingFromSlider(Slider::Air, v);
  c.setSliderLabel(Slider::Air, text);
}

void GravitySliderHandler(Document& doc, Controls& c) {
  const int v = c.sliderValue(Slider::Gravity);
  c.setSliderTip(Slider::Gravity, "Gravity");
  doc.settings.Gravity = SettingFromSlider(Slider::Gravity, v);
  // The caption shows the stored value doubled; doubling a float is exact.
  c.setSliderLabel(Slider::Gravity, "Gravity " + FormatSingle(doc.settings.Gravity * 2.0f));
}

void SliderHandler(Slider which, Document& doc, Controls& c) {
  switch (which) {
    case Slider::Wind:
      WindSliderHandler(doc, c);
      break;
    case Slider::Air:
      AirSliderHandler(doc, c);
      break;
    case Slider::Gravity:
      GravitySliderHandler(doc, c);
      break;
  }
}

void SetSlidersFromSettings(Document& doc, Controls& c) {
  // Each slider takes its setting rounded as the slider table says, and its handler runs
  // at once, before the next slider is set.
  for (const SliderEntry& entry : kSliderTable) {
    c.setSliderValue(entry.which, SliderValueFor(entry.which, doc.settings));
    SliderHandler(entry.which, doc, c);
  }
}

}  // namespace velk
