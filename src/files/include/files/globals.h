// The settings dialog's logic: filling its six fields, limiting three of them on every
// change, and applying them to the settings and the sliders.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// The six text boxes, top to bottom.
enum class GlobalField { Grav, Atmos, Wind, Tens, Fric, Bounce };
inline constexpr int kGlobalFieldCount = 6;
using GlobalTexts = std::array<std::string, kGlobalFieldCount>;
// The labels beside them.
inline constexpr std::array<std::string_view, kGlobalFieldCount> kGlobalCaptions = {
    "Gravity", "Atmosphere", "Wind", "Default Tension", "Wall Friction", "Wall Bounce"};

// Texts shown when the dialog opens: Gravity x 2, Atmosphere, Wind, DefaultTension,
// WallFriction, WallBounce, each as a 32-bit number text.
GlobalTexts GlobalsFill(const PhysicsSettings& settings);

// The text that replaces a field's text after a change, or nothing when it stays:
// Grav within -2..2, Wind within -20..20, Atmos within 0..1, by the number the text
// begins with. The other fields are not limited.
std::optional<std::string> LimitGlobalField(GlobalField f, const std::string& text);

// Apply: settings from the fields, then the three sliders and their handlers. A field
// whose text is not a number as a whole leaves its setting unchanged.
void GlobalsApply(Document& doc, Controls& c, const GlobalTexts& texts);

// What Apply does not read in a field, with the value its setting keeps, as the dialog
// shows it when it opens with these settings: 'Gravity: "abc" is not a number; it stays
// 0.8.'. Nothing for a text that Apply reads.
std::optional<std::string> GlobalUnreadNote(GlobalField f, const std::string& text,
                                            const PhysicsSettings& settings);

}  // namespace velk
