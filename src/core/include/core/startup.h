// The start-up sequence of the main window, run before the frame loop.
#pragma once

#include <array>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// The seven preset scenes, in the order of the presets list.
inline constexpr std::array<std::string_view, 7> kPresetNames = {
    "MuscleDemo.velk", "Walker.velk",     "AntiGrav.velk", "Unicycle.velk",
    "Dancer.velk",     "Spike-ball.velk", "Jumper.velk"};

inline constexpr float kSimulateDelay = 25;  // ms between frames in Simulate mode

// The steps of start-up that belong to the window and the files.
struct StartupHost {
  virtual ~StartupHost() = default;
  virtual void addPreset(std::string_view name) = 0;
  virtual double mainWidth() const = 0;
  virtual double mainHeight() const = 0;
  virtual void sizeBuffer(int width, int height) = 0;
  virtual void showWindow() = 0;
  virtual void setBufferBackground(Rgb colour) = 0;
  virtual void loadResumeFile() = 0;
  virtual void setSlidersFromSettings() = 0;
};

// In this order: status line, presets, colours, default settings, view geometry, back
// buffer, show and yield, Construct mode, background, resume file, sliders. The frame
// loop follows.
void RunStartup(Scene& scene, Controls& c, StartupHost& host);

}  // namespace velk
