#include "editor/strip_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/modes.h"
#include "editor/mouse.h"

namespace velk {
namespace {

// The apex of a link's figure stands this many columns right of its timing.
inline constexpr float ApexOffset = 2.0f;
inline constexpr std::int16_t MaxPulseSpan = 100;

// Column to cycle position: (x - 2) in 32 bits, rounded to the nearest whole number
// (halves to even), then brought into 0..200 as repeated steps of 200 would: above 200
// it lands in 1..200, below 0 in 0..199. The real is clamped to +-1e9 before it is
// converted, far beyond any column the strip can report.
std::int16_t timingAt(float x) {
  const double column = std::clamp(static_cast<double>(std::nearbyint(x - ApexOffset)), -1e9, 1e9);
  long long t = static_cast<long long>(column);
  if (t > CycleLength) t = (t - 1) % CycleLength + 1;
  if (t < 0) t = (t % CycleLength + CycleLength) % CycleLength;
  return static_cast<std::int16_t>(t);
}

// Half-width of the pulse: the straight distance between timing and x - 2 along the strip
// in 32 bits, rounded to the nearest whole number (halves to even), at most 100. The
// limit is applied before the conversion.
std::int16_t spanAt(std::int16_t timing, float x) {
  const float span = std::nearbyint(std::fabs(static_cast<float>(timing) - (x - ApexOffset)));
  if (span > MaxPulseSpan) return MaxPulseSpan;
  return static_cast<std::int16_t>(span);
}

void rewriteSpeedLabel(const Document& doc, Controls& c) {
  c.setSpeedLabel(SpeedLabelText(doc.settings.MuscleSpeed));
}

}  // namespace

void StripMouse(Document& doc, const Interaction& interaction, int buttons, float x, float y) {
  if (interaction.DragState != LinkPicked) return;
  const int picked = interaction.CurrentLink;
  if (!validIndex(picked) || doc.Links[picked].InUse != kTrue) return;
  if (std::isnan(x) || std::isnan(y)) return;  // no position, nothing to shape
  Link& l = doc.Links[picked];
  if (buttons == LeftButton) {
    l.timing = timingAt(x);
    // 32 bits, no limit: below the baseline is negative.
    l.stren = static_cast<float>(StripBaseline) - y;
  } else if (buttons == RightButton) {
    l.pspan = spanAt(l.timing, x);
  }
}

void PauseCommand(Interaction& interaction, Controls& c) {
  interaction.Paused = toFlag(interaction.Paused != kTrue);
  c.setPauseHighlight(interaction.Paused == kTrue);
  c.focusDummy();
}

void ReverseCommand(Document& doc, Controls& c) {
  doc.settings.MuscleSpeed = -doc.settings.MuscleSpeed;
  rewriteSpeedLabel(doc, c);
}

void SpeedUpCommand(Document& doc, Controls& c) {
  doc.settings.MuscleSpeed += 1.0f;
  rewriteSpeedLabel(doc, c);
}

void SpeedDownCommand(Document& doc, Controls& c) {
  doc.settings.MuscleSpeed -= 1.0f;
  rewriteSpeedLabel(doc, c);
}

}  // namespace velk
