// The wind, air-friction and gravity sliders: their handlers read the slider back into
// its setting and write the captions; setting the sliders from the settings runs them.
#pragma once

#include "core/controls.h"
#include "core/model.h"

namespace velk {

void WindSliderHandler(Document& doc, Controls& c);
void AirSliderHandler(Document& doc, Controls& c);
void GravitySliderHandler(Document& doc, Controls& c);
void SliderHandler(Slider which, Document& doc, Controls& c);

// Slider1 := Wind rounded, Slider2 := Atmosphere x 100 rounded, Slider3 := Gravity x 100
// rounded (halves to even, by the slider table), each followed at once by its handler.
// Afterwards the three settings hold what the sliders can hold.
void SetSlidersFromSettings(Document& doc, Controls& c);

}  // namespace velk
