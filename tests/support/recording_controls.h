// A plain implementation of the controls seam for the tests: it keeps every control's
// state in fields and reproduces the text boxes' change notification and the sliders'
// range limits.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/controls.h"

namespace velk {

class RecordingControls : public Controls {
 public:
  struct SliderState {
    int value = 0;
    std::string tip, label;
  };

  // Change handler of the three text boxes, run when a write changes their text.
  std::function<void(Field, const std::string&)> onFieldChanged;
  // Run by yield(), standing in for the event handlers of the queue.
  std::function<void()> onYield;

  std::string status;
  std::string speedLabel = "Spd: 3";
  ModePictures modePictures = ModePictures::Construct;
  bool objectButtonsEnabled = true;
  int focusDummyCount = 0;
  bool vertexBoxVisible = true, linkBoxVisible = true;
  std::string vertexCaption = "Vertex 0", linkCaption = "Link 0", length = "0";
  int lengthRepaints = 0;
  bool positionFieldsEnabled = true;
  std::array<std::string, 3> fields{"0", "0", "0"};
  std::array<bool, 3> editing{};  // the user is typing into the box
  bool vertexMenuVisible = false, linkMenuVisible = false;
  int stripClears = 0;
  std::vector<std::pair<int, int>> stripMarkers;  // since the last clear
  bool pauseHighlight = false;
  std::array<SliderState, 3> sliders{};
  bool ceiling = true, autoRev = true;
  int yields = 0;

  void setStatus(std::string_view t) override { status = t; }
  void setSpeedLabel(std::string_view t) override { speedLabel = t; }
  void setModePictures(ModePictures p) override { modePictures = p; }
  void setObjectButtonsEnabled(bool e) override { objectButtonsEnabled = e; }
  void focusDummy() override { ++focusDummyCount; }
  void setVertexBoxVisible(bool v) override { vertexBoxVisible = v; }
  void setLinkBoxVisible(bool v) override { linkBoxVisible = v; }
  std::string vertexBoxCaption() const override { return vertexCaption; }
  void setVertexBoxCaption(std::string_view t) override { vertexCaption = t; }
  std::string linkBoxCaption() const override { return linkCaption; }
  void setLinkBoxCaption(std::string_view t) override { linkCaption = t; }
  std::string lengthLabel() const override { return length; }
  void setLengthLabel(std::string_view t) override {
    length = t;
    ++lengthRepaints;
  }
  void setPositionFieldsEnabled(bool e) override { positionFieldsEnabled = e; }
  void setFieldText(Field f, std::string_view t) override;
  std::string fieldText(Field f) const override { return fields[static_cast<int>(f)]; }
  bool fieldEditing(Field f) const override { return editing[static_cast<int>(f)]; }
  void setMenuVisible(Menu m, bool v) override {
    (m == Menu::Vertex ? vertexMenuVisible : linkMenuVisible) = v;
  }
  void clearStrip() override {
    ++stripClears;
    stripMarkers.clear();
  }
  void stampStripMarker(int x, int y) override { stripMarkers.emplace_back(x, y); }
  void setPauseHighlight(bool on) override { pauseHighlight = on; }
  void setSliderValue(Slider s, int value) override;
  int sliderValue(Slider s) const override { return slider(s).value; }
  void setSliderTip(Slider s, std::string_view t) override { slider(s).tip = t; }
  void setSliderLabel(Slider s, std::string_view t) override { slider(s).label = t; }
  bool ceilingEnabled() const override { return ceiling; }
  bool autoReverse() const override { return autoRev; }
  void yield() override {
    ++yields;
    if (onYield) onYield();
  }

  SliderState& slider(Slider s) { return sliders[static_cast<int>(s)]; }
  const SliderState& slider(Slider s) const { return sliders[static_cast<int>(s)]; }
};

}  // namespace velk
