#include "files/globals.h"

#include "core/numtext.h"
#include "core/unread_note.h"
#include "files/sliders.h"

namespace velk {

GlobalTexts GlobalsFill(const PhysicsSettings& settings) {
  // Doubling a float is exact, so the text shows the stored value doubled.
  return {FormatSingle(settings.Gravity * 2.0f), FormatSingle(settings.Atmosphere),
          FormatSingle(settings.Wind),           FormatSingle(settings.DefaultTension),
          FormatSingle(settings.WallFriction),   FormatSingle(settings.WallBounce)};
}

std::optional<std::string> LimitGlobalField(GlobalField f, const std::string& text) {
  double lo = 0, hi = 0;
  switch (f) {
    case GlobalField::Grav:
      lo = -2, hi = 2;
      break;
    case GlobalField::Wind:
      lo = -20, hi = 20;
      break;
    case GlobalField::Atmos:
      lo = 0, hi = 1;
      break;
    default:
      return std::nullopt;
  }
  // The upper test comes first; its replacement is then tested against the lower limit.
  std::string t = text;
  bool changed = false;
  if (LeadingNumber(t) > hi) t = FormatWhole(static_cast<long long>(hi)), changed = true;
  if (LeadingNumber(t) < lo) t = FormatWhole(static_cast<long long>(lo)), changed = true;
  if (!changed) return std::nullopt;
  return t;
}

void GlobalsApply(Document& doc, Controls& c, const GlobalTexts& texts) {
  auto field = [&](GlobalField f) -> const std::string& { return texts[static_cast<int>(f)]; };
  PhysicsSettings& settings = doc.settings;
  // Gravity is shown doubled: read as 64-bit, halve, store as 32-bit.
  if (auto g = ParseDouble(field(GlobalField::Grav)))
    settings.Gravity = static_cast<float>(*g / 2.0);
  auto take = [&](GlobalField f, float& setting) {
    if (auto v = ParseSingle(field(f))) setting = *v;
  };
  take(GlobalField::Atmos, settings.Atmosphere);
  take(GlobalField::Wind, settings.Wind);
  take(GlobalField::Tens, settings.DefaultTension);
  take(GlobalField::Fric, settings.WallFriction);
  take(GlobalField::Bounce, settings.WallBounce);
  SetSlidersFromSettings(doc, c);
}

std::optional<std::string> GlobalUnreadNote(GlobalField f, const std::string& text,
                                            const PhysicsSettings& settings) {
  // Apply's readings: Gravity as a 64-bit number, the others as 32-bit ones.
  const auto why =
      WhyUnread(text, f == GlobalField::Grav ? NumberKind::Double : NumberKind::Single);
  if (!why) return std::nullopt;
  const auto i = static_cast<std::size_t>(f);
  return UnreadNote(kGlobalCaptions[i], text, *why, GlobalsFill(settings)[i]);
}

}  // namespace velk
