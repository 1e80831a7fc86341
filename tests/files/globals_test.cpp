/*
 * Checks the path between the physics settings, the text fields that show them and the sliders
 * that share three of them. Settings become texts, a typed text is limited to its field's range,
 * and applying the texts writes the numbers back, with wind, air friction and gravity rounded by
 * their sliders on the way. Text that is not read leaves its setting alone and yields a note
 * saying what stays. The slider tests cover the same settings from the other side, including
 * values beyond a slider's ends. Gravity appears at twice its stored value in texts and captions,
 * so 0.4 reads 0.8.
 */
#include "files/globals.h"

#include <gtest/gtest.h>

#include "files/sliders.h"
#include "support/recording_controls.h"

namespace velk {
namespace {

TEST(Globals, FillShowsDefaultsWithGravityDoubled) {
  const GlobalTexts t = GlobalsFill(PhysicsSettings{});
  const GlobalTexts expected = {"0.8", "0.01", "0", "0.9", "0.7", "0.4"};
  EXPECT_EQ(t, expected);
}

// Limiting accepts a number with text after it: "2.5x" counts as 2.5 and becomes "2". Applying is
// stricter and leaves the setting alone for such a text. A lone "-" stays, so a negative number
// can still be typed, and a value exactly on a bound, such as wind 20, is not replaced.
TEST(Globals, LimitingKeepsFieldsWithinTheirRange) {
  struct Case {
    GlobalField field;
    const char* typed;
    const char* left;  // nullptr: the text stays as typed
  };
  const Case cases[] = {
      {GlobalField::Wind, "25", "20"},    {GlobalField::Wind, "-21", "-20"},
      {GlobalField::Wind, "20", nullptr}, {GlobalField::Grav, "-3", "-2"},
      {GlobalField::Grav, "2.5x", "2"},   {GlobalField::Grav, "-", nullptr},
      {GlobalField::Atmos, "1", nullptr}, {GlobalField::Atmos, "1.5", "1"},
      {GlobalField::Atmos, "-0.1", "0"},  {GlobalField::Atmos, "abc", nullptr},
      {GlobalField::Tens, "99", nullptr}, {GlobalField::Bounce, "-7", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto r = LimitGlobalField(c.field, c.typed);
    if (c.left) {
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(*r, c.left);
      // The replacement passes its own limiting unchanged.
      EXPECT_FALSE(LimitGlobalField(c.field, *r).has_value());
    } else {
      EXPECT_FALSE(r.has_value());
    }
  }
}

// One typed text and its results in the setting, the slider and the caption. Gravity "0.7" is
// halved to 0.35, puts the slider at 35, is stored as 0.35f and is captioned 0.7 again.
struct ApplyCase {
  GlobalField field;
  const char* typed;
  float PhysicsSettings::*setting;
  float expected;
  Slider slider;
  int sliderValue;
  const char* caption;
};
// The sliders' rounding decides: Wind to a whole number (halves to even), Atmosphere and
// Gravity to whole hundredths of their 32-bit values (0.005f and 0.015f times 100 lie just
// below 0.5 and 1.5); Gravity is read doubled.
const ApplyCase kApplyCases[] = {
    {GlobalField::Wind, "2.5", &PhysicsSettings::Wind, 2.0f, Slider::Wind, 2, "Wind 2"},
    {GlobalField::Wind, "3.5", &PhysicsSettings::Wind, 4.0f, Slider::Wind, 4, "Wind 4"},
    {GlobalField::Grav, "0.7", &PhysicsSettings::Gravity, 0.35f, Slider::Gravity, 35,
     "Gravity 0.7"},
    {GlobalField::Atmos, "0.005", &PhysicsSettings::Atmosphere, 0.0f, Slider::Air, 0,
     "Air Friction 0%"},
    {GlobalField::Atmos, "0.015", &PhysicsSettings::Atmosphere, 0.01f, Slider::Air, 1,
     "Air Friction 1%"},
};

TEST(GlobalsApply, SettingsPassThroughTheSliders) {
  for (const ApplyCase& t : kApplyCases) {
    SCOPED_TRACE(t.typed);
    Scene s;
    RecordingControls c;
    GlobalTexts texts = GlobalsFill(PhysicsSettings{});
    // The field's enum value is its index in the texts, so the two orders must agree. The other
    // five texts keep their defaults, because applying takes the whole set.
    texts[static_cast<int>(t.field)] = t.typed;
    GlobalsApply(s.doc, c, texts);
    EXPECT_EQ(s.doc.settings.*t.setting, t.expected);
    EXPECT_EQ(c.sliderValue(t.slider), t.sliderValue);
    EXPECT_EQ(c.slider(t.slider).label, t.caption);
  }
}

TEST(GlobalsApply, UnlimitedFieldsTakeAnyNumberAndNonNumbersChangeNothing) {
  Scene s;
  RecordingControls c;
  // Grav, Atmos, Wind, Tens, Fric, Bounce.
  const GlobalTexts texts = {"-", "0.01", "0", "-3.25", "12abc", ""};
  GlobalsApply(s.doc, c, texts);
  EXPECT_EQ(s.doc.settings.DefaultTension, -3.25f);
  EXPECT_EQ(s.doc.settings.WallFriction, 0.7f);
  EXPECT_EQ(s.doc.settings.WallBounce, 0.4f);
  // The lone "-" is skipped, not read as zero, which would have stored 0 here.
  EXPECT_EQ(s.doc.settings.Gravity, 0.4f);
  EXPECT_EQ(c.slider(Slider::Gravity).tip, "Gravity");
}

TEST(GlobalsApply, ANoteSaysExactlyWhatApplyDoesNotReadAndWhatStays) {
  struct Case {
    GlobalField field;
    const char* text;  // a number that changes the setting, or a text Apply does not read
    const char* note;  // nullptr: Apply reads it
  };
  // Each readable text must differ from the field's default, or the comparison at the end of the
  // loop would see no change and fail. "1e39" is a well-formed number but exceeds the largest
  // 32-bit float, about 3.4e38, so it gets a note of its own.
  const Case cases[] = {
      {GlobalField::Grav, "1", nullptr},
      {GlobalField::Grav, "abc", "Gravity: \"abc\" is not a number; it stays 0.8."},
      {GlobalField::Grav, " -5E-1 ", nullptr},
      {GlobalField::Atmos, "0.5", nullptr},
      {GlobalField::Atmos, "", "Atmosphere: the field is empty; it stays 0.01."},
      {GlobalField::Wind, "5", nullptr},
      {GlobalField::Wind, "-", "Wind: \"-\" is not a number; it stays 0."},
      {GlobalField::Tens, "3", nullptr},
      {GlobalField::Tens, "12abc", "Default Tension: \"12abc\" is not a number; it stays 0.9."},
      {GlobalField::Fric, "0.1", nullptr},
      {GlobalField::Fric, "1e39", "Wall Friction: \"1e39\" is too large; it stays 0.7."},
      {GlobalField::Bounce, "0.2", nullptr},
      {GlobalField::Bounce, "0,2", "Wall Bounce: \"0,2\" is not a number; it stays 0.4."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Scene s;
    RecordingControls rc;
    GlobalTexts texts = GlobalsFill(s.doc.settings);
    texts[static_cast<int>(c.field)] = c.text;
    // Copied before applying, which changes the document's settings in place.
    const PhysicsSettings before = s.doc.settings;
    GlobalsApply(s.doc, rc, texts);
    const auto note = GlobalUnreadNote(c.field, c.text, s.doc.settings);
    if (c.note) {
      ASSERT_TRUE(note.has_value());
      EXPECT_EQ(*note, c.note);
    } else {
      EXPECT_FALSE(note.has_value()) << *note;
    }
    // Apply agrees: it changed the setting exactly when there is no note.
    EXPECT_EQ(GlobalsFill(s.doc.settings) != GlobalsFill(before), c.note == nullptr);
  }
}

struct SliderCase {
  Slider slider;
  int value;
  float PhysicsSettings::*setting;
  float expected;
  const char* tip;
  const char* caption;
};
const SliderCase kSliderCases[] = {
    {Slider::Wind, -5, &PhysicsSettings::Wind, -5.0f, "Wind -5", "Wind -5"},
    {Slider::Air, 100, &PhysicsSettings::Atmosphere, 1.0f, "Air Friction 100%",
     "Air Friction 100%"},
    {Slider::Air, 1, &PhysicsSettings::Atmosphere, 0.01f, "Air Friction 1%", "Air Friction 1%"},
    // Gravity is shown doubled, from the stored 32-bit value.
    {Slider::Gravity, -7, &PhysicsSettings::Gravity, -0.07f, "Gravity", "Gravity -0.14"},
    {Slider::Gravity, 40, &PhysicsSettings::Gravity, 0.4f, "Gravity", "Gravity 0.8"},
    {Slider::Gravity, -100, &PhysicsSettings::Gravity, -1.0f, "Gravity", "Gravity -2"},  // top end
};

TEST(Sliders, CaptionsAndSettingsFollowTheSliders) {
  for (const SliderCase& t : kSliderCases) {
    SCOPED_TRACE(t.caption);
    Scene s;
    RecordingControls c;
    // The handler receives only which slider moved, so the position has to be in the controls
    // before the call.
    c.setSliderValue(t.slider, t.value);
    SliderHandler(t.slider, s.doc, c);
    EXPECT_EQ(s.doc.settings.*t.setting, t.expected);
    EXPECT_EQ(c.slider(t.slider).tip, t.tip);
    EXPECT_EQ(c.slider(t.slider).label, t.caption);
  }
}

// The limited values are written back to the document, not just shown. In hundredths, 1e30 is far
// beyond any int, so this also covers a setting that has no whole slider position.
TEST(Sliders, SettingsBeyondTheSliderRangeEndAtItsEnds) {
  Scene s;
  RecordingControls c;
  s.doc.settings.Wind = 55;
  s.doc.settings.Gravity = -3;
  s.doc.settings.Atmosphere = 1e30f;
  SetSlidersFromSettings(s.doc, c);
  EXPECT_EQ(s.doc.settings.Wind, 20.0f);
  EXPECT_EQ(s.doc.settings.Gravity, -1.0f);
  EXPECT_EQ(s.doc.settings.Atmosphere, 1.0f);
}

}  // namespace
}  // namespace velk
