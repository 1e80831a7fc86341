// The record reader and the loader: how each kind of record, field and value text is
// applied, the saved-index map, the steps after a load, and odd or damaged files.
#include "files/scene_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/construct.h"
#include "core/status_texts.h"
#include "core/validate.h"
#include "files/scene_writer.h"
#include "support/recording_controls.h"

namespace velk {
namespace {

// Feeds scene text to the loader and checks the document, the window controls and the load counts
// that come out. Three entrances are used: LoadSceneText works on a whole Scene and also runs the
// mode switch and sets label and sliders; LoadDocument fills a document and returns the counts;
// SceneReader takes the text in pieces through Feed and is closed by Finish before its counts are
// read. A record is a kind letter, fields that each end in a bar, and a closing semicolon. The
// tables start their rows from a new scene or document, because a setting without a record keeps
// the value it had.
int liveVertices(const Scene& s) {
  int n = 0;
  for (int i = 1; i <= MaxVertices; ++i) n += s.doc.Vertices[i].InUse == kTrue;
  return n;
}

// Walks the table from slot 1 and adds 1 for a slot in use, so gaps do not matter and a link the
// loader refused is not counted.
int liveLinks(const Scene& s) {
  int n = 0;
  for (int i = 1; i <= MaxLinks; ++i) n += s.doc.Links[i].InUse == kTrue;
  return n;
}

// s and c live as long as one test, so a second load() in the same test works on what the first
// one left.
class ReaderTest : public ::testing::Test {
 protected:
  // Even damaged text must leave a valid scene, so the check runs after every load here and names
  // the text that broke it.
  void load(std::string_view text) {
    LoadSceneText(s, c, text);
    EXPECT_EQ(validateScene(s), "") << text;
  }
  Scene s;
  RecordingControls c;
};

// The text has the writer's own order and number form, so writing the loaded scene must give it
// back byte for byte. The handle's 130 is the middle of 100 and 160.
TEST_F(ReaderTest, TheTwoVertexFileLoadsAsItWasWritten) {
  const std::string text =
      "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;VX100|Y50|D1|H0|U0|C0|R0|P1|;"
      "VX160|Y50|D2|H0|U0|C0|R0|P1|;LA1|B2|L60|T0.9|S40|P0|N0|E0|M180|P1|;";
  load(text);
  ASSERT_EQ(liveVertices(s), 2);
  ASSERT_EQ(liveLinks(s), 1);
  EXPECT_EQ(s.doc.Vertices[2].X, 160);
  EXPECT_EQ(s.doc.Links[1].Leng, 60);
  EXPECT_EQ(s.handles[1].X, 130);  // placed at the midpoint
  EXPECT_EQ(SceneText(s.doc), text);
}

// H, U and C fill the three momenta, and a radius above 0 is what makes the vertex a wheel. D3 is
// a saved number and no slot: the vertex goes into slot 1, the first free one.
TEST_F(ReaderTest, WheelVertexRecord) {
  load("VX21.5|Y25|D3|H1.25|U-0.5|C-4.5|R25|P2|;");
  const Vertex& v = s.doc.Vertices[1];
  EXPECT_EQ(v.X, 21.5f);
  EXPECT_EQ(v.Y, 25);
  EXPECT_EQ(v.MomentX, 1.25);
  EXPECT_EQ(v.MomentY, -0.5);
  EXPECT_EQ(v.MomentC, -4.5);
  EXPECT_EQ(v.Radius, 25);
  EXPECT_EQ(v.HasWheel, kTrue);
  EXPECT_EQ(v.heading, 0);
  EXPECT_EQ(v.phase, 2);
}

TEST_F(ReaderTest, SavedIndicesWithGapsJoinTheSameVertices) {
  // Saved from a scene whose vertex 2 had been deleted.
  Scene saved;
  // The vertices stand at X 0, 10 and 20. Deleting the second takes the link from 1 to 2 with it,
  // so D1, D3 and the link from 3 to 1 are saved. D3 lands in slot 2, and the link must come back
  // as 2 to 1.
  for (int i = 0; i < 3; ++i) AddVertex(saved, {.X = 10.0f * i, .Y = 0});
  AddLink(saved, 1, 2);
  AddLink(saved, 3, 1);
  DeleteVertex(saved.doc, 2);
  load(SceneText(saved.doc));
  ASSERT_EQ(liveVertices(s), 2);
  EXPECT_EQ(s.doc.Vertices[2].X, 20);
  ASSERT_EQ(liveLinks(s), 1);
  EXPECT_EQ(s.doc.Links[1].id1, 2);
  EXPECT_EQ(s.doc.Links[1].id2, 1);
}

// The four vertices take slots 1 to 4, so the map ends as 5 to slot 1, 1 to slot 3 (slot 2 at
// first, then overwritten) and 9 to slot 4. A1 therefore joins slot 3, and B5 slot 1.
TEST_F(ReaderTest, SavedIndexMapFollowsTheFile) {
  // D1 twice: the later entry counts. A number the map does not hold is kept as it is.
  load("VD5|;VD1|;VD1|;VD9|;LA1|B5|;LA2|B9|;");
  ASSERT_EQ(liveLinks(s), 2);
  EXPECT_EQ(s.doc.Links[1].id1, 3);
  EXPECT_EQ(s.doc.Links[1].id2, 1);
  EXPECT_EQ(s.doc.Links[2].id1, 2);  // 2 was never saved: slot 2
  EXPECT_EQ(s.doc.Links[2].id2, 4);
}

// With the first load's map still in force, 7 and 8 would name slots 1 and 2.
TEST_F(ReaderTest, ANewLoadStartsWithAnEmptyMap) {
  load("VX1|D7|;VX2|D8|;");
  load("VX3|;LA7|B8|;");  // 7 and 8 are no slots of this load's map, nor live slots
  EXPECT_EQ(liveLinks(s), 0);
}

// A record table: the text of a file, then what must hold after loading it into a
// fresh scene.
struct RecordCase {
  const char* name;
  const char* text;
  // A plain function pointer, so the checks are lambdas without captures and see nothing but the
  // loaded scene. An ASSERT in one leaves that check only; the table goes on.
  void (*check)(const Scene&);
};

// Rows lean on the defaults of a new scene: a vertex or link field that is absent or does not read
// gives 0 (phase 1), while a setting that does not read keeps its default, such as gravity 0.4.
const RecordCase kRecordCases[] = {
    {"lower-case kind letter", "g0.5;",
     [](const Scene& s) { EXPECT_EQ(s.doc.settings.Gravity, 0.5f); }},
    {"lower-case field key is no key", "VX100|x200|y7|;",
     [](const Scene& s) {
       // Kind letters are taken in either case but field keys are not, so x200 does not override
       // X100 and y7 sets nothing.
       EXPECT_EQ(s.doc.Vertices[1].X, 100);
       EXPECT_EQ(s.doc.Vertices[1].Y, 0);
     }},
    {"vertex without fields", "V;",
     [](const Scene& s) {
       // A record without fields still takes a slot; phase is the one field here whose default is
       // not 0.
       const Vertex& v = s.doc.Vertices[1];
       EXPECT_EQ(v.InUse, kTrue);
       EXPECT_EQ(v.X, 0);
       EXPECT_EQ(v.Y, 0);
       EXPECT_EQ(v.MomentX, 0);
       EXPECT_EQ(v.HasWheel, kFalse);
       EXPECT_EQ(v.phase, 1);
     }},
    {"lower-case vertex and link kinds", "vX1|;vX2|;lA1|B2|L5|;",
     [](const Scene& s) { EXPECT_EQ(s.doc.Links[1].Leng, 5); }},
    {"single P gives pushr and phase", "V;V;LA1|B2|P3|;",
     [](const Scene& s) {
       // A link record carries P twice, first for pushr and last for phase. With a single P the
       // first is also the last, so both get 3.
       const Link& l = s.doc.Links[1];
       ASSERT_EQ(l.InUse, kTrue);
       EXPECT_EQ(l.pushr, 3);
       EXPECT_EQ(l.phase, 3);
       EXPECT_EQ(l.Leng, 0);
       EXPECT_EQ(l.Tens, 0);
       EXPECT_EQ(l.pspan, 0);
       EXPECT_EQ(l.stren, 0);
       EXPECT_EQ(l.lastlen, 0);
       EXPECT_EQ(l.timing, 0);
     }},
    {"first P pushr, last P phase", "V;V;LA1|B2|P2.5|P7|P4|;",
     [](const Scene& s) {
       // The P7 in the middle is neither first nor last and is dropped.
       EXPECT_EQ(s.doc.Links[1].pushr, 2.5f);
       EXPECT_EQ(s.doc.Links[1].phase, 4);
     }},
    {"single fractional P", "V;V;LA1|B2|P2.5|;",
     [](const Scene& s) {
       // The same text is read by two rules: pushr is a float and keeps 2.5, phase is a whole
       // number and rounds.
       EXPECT_EQ(s.doc.Links[1].pushr, 2.5f);
       EXPECT_EQ(s.doc.Links[1].phase, 2);  // half to even
     }},
    {"link without P gets phase 1", "V;V;LA1|B2|L9|;",
     [](const Scene& s) {
       EXPECT_EQ(s.doc.Links[1].pushr, 0);
       EXPECT_EQ(s.doc.Links[1].phase, 1);
     }},
    {"self-link", "V;V;V;V;LA4|B4|L50|P1|;", [](const Scene& s) { EXPECT_EQ(liveLinks(s), 0); }},
    {"self-link through the map", "VD1|;VD2|;VD2|;LA2|B3|;",
     [](const Scene& s) { EXPECT_EQ(liveLinks(s), 0); }},  // both name slot 3
    {"link to a free slot", "V;V;LA1|B3|;", [](const Scene& s) { EXPECT_EQ(liveLinks(s), 0); }},
    {"link end beyond 16 bits clamps and is refused", "V;V;LA1|B65538|;LA0|B1|;",
     [](const Scene& s) { EXPECT_EQ(liveLinks(s), 0); }},
    {"same pair twice gives two links", "V;V;LA1|B2|;LA2|B1|;",
     [](const Scene& s) { EXPECT_EQ(liveLinks(s), 2); }},
    {"last occurrence of a key counts", "VX1|X2|Y3|Y4|;",
     [](const Scene& s) {
       EXPECT_EQ(s.doc.Vertices[1].X, 2);
       EXPECT_EQ(s.doc.Vertices[1].Y, 4);
     }},
    {"empty fields and text after the last bar", "V||X5||Y6;",
     [](const Scene& s) {
       // A field counts once its bar closes it. Y6 has no bar after it, so Y stays 0.
       EXPECT_EQ(s.doc.Vertices[1].X, 5);
       EXPECT_EQ(s.doc.Vertices[1].Y, 0);
     }},
    {"unknown keys and kinds", "VZ1|X3|;Q12;;;  ;Z;",
     [](const Scene& s) {
       // Unknown keys are skipped within a record, and unknown or empty records as a whole; the
       // vertex in front of them still loads.
       EXPECT_EQ(liveVertices(s), 1);
       EXPECT_EQ(s.doc.Vertices[1].X, 3);
     }},
    {"spaces around records", "  V X4|Y  -2.5|  ;   G0.3   ;",
     [](const Scene& s) {
       // Only the record's ends are trimmed: " X4" is a field with the key ' '.
       EXPECT_EQ(s.doc.Vertices[1].X, 0);
       EXPECT_EQ(s.doc.Vertices[1].Y, -2.5f);
       EXPECT_EQ(s.doc.settings.Gravity, 0.3f);
     }},
    {"spaces inside a value", "VX 4 |Y  -2.5|;",
     [](const Scene& s) {
       // Blanks on both sides of a number are dropped, between the key and the value too.
       EXPECT_EQ(s.doc.Vertices[1].X, 4);
       EXPECT_EQ(s.doc.Vertices[1].Y, -2.5f);
     }},
    {"a tab is no space", "\tG0.5;VX\t1|;",
     [](const Scene& s) {
       // The tab becomes the kind letter of the first record, which is then unknown, and makes the
       // X value no number.
       EXPECT_EQ(s.doc.settings.Gravity, 0.4f);
       EXPECT_EQ(s.doc.Vertices[1].X, 0);
     }},
    {"plus signs and exponents", "VX+1.5E+01|Y2e-1|H-1E+300|;",
     [](const Scene& s) {
       // -1E+300 fits because momenta are doubles; as a coordinate, which is a float, it would be
       // out of range.
       EXPECT_EQ(s.doc.Vertices[1].X, 15);
       EXPECT_EQ(s.doc.Vertices[1].Y, 0.2f);
       EXPECT_EQ(s.doc.Vertices[1].MomentX, -1e300);
     }},
    {"non-number values are absent", "VXabc|Y1,5|H0x10|Unan|Cinf|Rfive|P|;",
     [](const Scene& s) {
       // A decimal comma, hexadecimal, nan, inf, a word and an empty value all read as absent. The
       // vertex itself is kept, with defaults in those fields.
       const Vertex& v = s.doc.Vertices[1];
       EXPECT_EQ(v.InUse, kTrue);
       EXPECT_EQ(v.X, 0);
       EXPECT_EQ(v.Y, 0);
       EXPECT_EQ(v.MomentX, 0);
       EXPECT_EQ(v.MomentY, 0);
       EXPECT_EQ(v.MomentC, 0);
       EXPECT_EQ(v.HasWheel, kFalse);
       EXPECT_EQ(v.phase, 1);
     }},
    {"an unreadable last occurrence makes the field absent", "VX7|Xjunk|;",
     [](const Scene& s) { EXPECT_EQ(s.doc.Vertices[1].X, 0); }},
    {"values beyond their type's range are absent", "VX1E+39|Y-4E+38|H1E+309|R3E+9|P1E+10|;",
     [](const Scene& s) {
       // A float ends near 3.4E+38 and a double near 1.8E+308. R3E+9 and P1E+10 do not fit a
       // signed 32-bit integer and count as absent, so they do not clamp the way R40000 does in a
       // later row.
       const Vertex& v = s.doc.Vertices[1];
       EXPECT_EQ(v.X, 0);
       EXPECT_EQ(v.Y, 0);
       EXPECT_EQ(v.MomentX, 0);
       EXPECT_EQ(v.Radius, 0);
       EXPECT_EQ(v.phase, 1);
     }},
    {"underflow reads as zero", "VX1E-50|H-1E-400|;",
     [](const Scene& s) {
       // Too small is treated unlike too large: 1E-50 lies below the smallest float and -1E-400
       // below the smallest double, and both are accepted as 0.
       EXPECT_EQ(s.doc.Vertices[1].X, 0);
       EXPECT_EQ(s.doc.Vertices[1].MomentX, 0);
     }},
    {"whole numbers round half to even", "VR12.5|P2.5|;VR13.5|P3.5|;VR0.5|P0|;",
     [](const Scene& s) {
       // A tie goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14, where rounding up
       // would give 13 and 14.
       EXPECT_EQ(s.doc.Vertices[1].Radius, 12);
       EXPECT_EQ(s.doc.Vertices[1].phase, 2);
       EXPECT_EQ(s.doc.Vertices[2].Radius, 14);
       EXPECT_EQ(s.doc.Vertices[2].phase, 4);
       EXPECT_EQ(s.doc.Vertices[3].HasWheel, kFalse);  // 0.5 rounds to 0: no wheel
       EXPECT_EQ(s.doc.Vertices[3].phase, 0);          // phase 0 is a real phase
     }},
    {"whole numbers clamp to their range",
     "VR40000|P300|;VR-4|P-1|;V;V;LA1|B2|S-99999|M99999|P999|;",
     [](const Scene& s) {
       // Radius, pspan and timing are held to 16 bits and phase to 0 to 255; a negative radius
       // becomes 0 and so no wheel. P999 shows both rules in one field: pushr keeps 999 as a
       // float, phase stops at 255.
       EXPECT_EQ(s.doc.Vertices[1].Radius, 32767);
       EXPECT_EQ(s.doc.Vertices[1].phase, 255);
       EXPECT_EQ(s.doc.Vertices[2].Radius, 0);
       EXPECT_EQ(s.doc.Vertices[2].HasWheel, kFalse);
       EXPECT_EQ(s.doc.Vertices[2].phase, 0);
       EXPECT_EQ(s.doc.Links[1].pspan, -32768);
       EXPECT_EQ(s.doc.Links[1].timing, 32767);
       EXPECT_EQ(s.doc.Links[1].pushr, 999);
       EXPECT_EQ(s.doc.Links[1].phase, 255);
     }},
    {"whole-number ends read from decimals", "V;V;V;V;LA1.5|B2.5E0|;LA2.5|B3.5|;",
     [](const Scene& s) {
       // 1.5 and 2.5 both give 2: a self-link, refused. 2.5 and 3.5 give 2 and 4.
       ASSERT_EQ(liveLinks(s), 1);
       EXPECT_EQ(s.doc.Links[1].id1, 2);
       EXPECT_EQ(s.doc.Links[1].id2, 4);
     }},
    {"settings that do not read leave the setting", "Gabc;A;W1E+39;T0.5x;C-3.5;",
     [](const Scene& s) {
       // The whole value must read as a number, so 0.5x is refused and not taken as 0.5. The last
       // record is good and shows that the loader goes on after the bad ones.
       EXPECT_EQ(s.doc.settings.Gravity, 0.4f);
       EXPECT_EQ(s.doc.settings.Atmosphere, 0.01f);
       EXPECT_EQ(s.doc.settings.Wind, 0);
       EXPECT_EQ(s.doc.settings.DefaultTension, 0.9f);
       EXPECT_EQ(s.doc.settings.MuscleSpeed, -3.5f);
     }},
    {"every setting record", "F0.25;B0.75;T1.5;C7;",
     [](const Scene& s) {
       EXPECT_EQ(s.doc.settings.WallFriction, 0.25f);
       EXPECT_EQ(s.doc.settings.WallBounce, 0.75f);
       EXPECT_EQ(s.doc.settings.DefaultTension, 1.5f);
       EXPECT_EQ(s.doc.settings.MuscleSpeed, 7);
     }},
    {"records on separate lines: only the first loads", "G0.5;\nA0.05;\nVX1|;\n",
     [](const Scene& s) {
       // A line break is no blank, as with the tab above: it becomes the kind letter of the next
       // record, which is then unknown.
       EXPECT_EQ(s.doc.settings.Gravity, 0.5f);
       EXPECT_EQ(s.doc.settings.Atmosphere, 0.01f);
       EXPECT_EQ(liveVertices(s), 0);
     }},
    {"unclosed last record is dropped", "VX1|;VX2|",
     [](const Scene& s) { EXPECT_EQ(liveVertices(s), 1); }},
    {"text after the last semicolon is never read", "G0.5;G0.7",
     [](const Scene& s) { EXPECT_EQ(s.doc.settings.Gravity, 0.5f); }},
    {"load ends with no selection and no current vertex", "V;V;V;",
     [](const Scene& s) {
       // The steps after a load clear selection and current vertex, although three vertices were
       // just made.
       EXPECT_EQ(HowManySelected(s), 0);
       EXPECT_EQ(s.interaction.CurrentVertex, 0);
       EXPECT_EQ(s.doc.VertexCount, 3);
     }},
};

TEST_F(ReaderTest, RecordTable) {
  for (const auto& rc : kRecordCases) {
    SCOPED_TRACE(rc.name);
    // Without a new scene a setting read in one row, such as gravity 0.5, would still hold in a
    // later row that expects 0.4.
    s = Scene{};
    c = RecordingControls{};
    load(rc.text);
    rc.check(s);
  }
}

// The mode counts from its record on, not from the start of the file: the first V still runs the
// switch of the Construct mode that s starts in.
TEST_F(ReaderTest, ModeRecordSwitchesAtOnceAndEveryLaterRecordRunsTheSwitch) {
  s.interaction.CurrentPhase = 3;  // the Construct switch would reset it
  load("V;M1;V;Q;;V;");
  EXPECT_EQ(s.doc.EditMode, SimulateMode);
  EXPECT_EQ(c.status, kSimulateStatus);
  EXPECT_EQ(c.modePictures, ModePictures::Simulate);
  EXPECT_FALSE(c.objectButtonsEnabled);
  // One switch per record: V (Construct), then M1, V, Q, the empty record and V; the
  // window shows the last one once.
  EXPECT_EQ(c.focusDummyCount, 1);
  EXPECT_EQ(s.interaction.CurrentPhase, 1);  // the first record ran the Construct switch
}

// Three records run the Simulate switch, but the controls are told once, after the load.
// CurrentPhase stays 3 because that switch, unlike the Construct one, does not reset it.
TEST_F(ReaderTest, WithoutModeRecordTheModeStaysAndItsSwitchIsShownOnce) {
  s.doc.EditMode = SimulateMode;
  s.interaction.CurrentPhase = 3;
  load("G0.5;V;V;");
  EXPECT_EQ(s.doc.EditMode, SimulateMode);
  EXPECT_EQ(c.focusDummyCount, 1);
  EXPECT_EQ(s.interaction.CurrentPhase, 3);
  EXPECT_EQ(c.status, kSimulateStatus);
}

TEST_F(ReaderTest, ModeRecordValues) {
  // The mode is read like other whole numbers: M1.5 rounds to 2, M0.5 to 0, M300 stops at 255 and
  // M-3 at 0, while x, an empty value and 1E+10 leave the mode at 0. Modes other than 0 and 1 are
  // kept in the document but have no switch, so their count is 0, also when a V follows as in
  // M5;V;.
  const struct {
    const char* text;
    int mode;
    int switches;
  } cases[] = {
      {"M0;", 0, 1},   {"M1;", 1, 1},   {"m1;", 1, 1},   {"M 1 ;", 1, 1},
      {"M1.5;", 2, 0}, {"M0.5;", 0, 1}, {"M5;V;", 5, 0}, {"M300;", 255, 0},
      {"M-3;", 0, 1},  {"Mx;", 0, 1},   {"M;", 0, 1},    {"M1E+10;", 0, 1},
  };
  for (const auto& mc : cases) {
    s = Scene{};
    c = RecordingControls{};
    load(mc.text);
    EXPECT_EQ(s.doc.EditMode, mc.mode) << mc.text;
    EXPECT_EQ(c.focusDummyCount, mc.switches) << mc.text;
  }
}

// Speed and wind come from the scene as it stood, since the text sets neither; the wind of 2.5 is
// still rounded, to the even 2.
TEST_F(ReaderTest, EmptyFileRunsNoSwitchButStillSetsLabelAndSliders) {
  s.doc.settings.MuscleSpeed = 5;
  s.doc.settings.Wind = 2.5f;
  AddVertex(s, {.X = 1, .Y = 1});
  load("");
  EXPECT_EQ(c.focusDummyCount, 0);
  EXPECT_EQ(c.speedLabel, "Spd: 5");
  EXPECT_EQ(s.doc.settings.Wind, 2);
  EXPECT_EQ(c.slider(Slider::Wind).label, "Wind 2");
  EXPECT_EQ(HowManySelected(s), 0);
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
}

// The sliders write their rounded value back into the settings, so the document changes along with
// the labels. Wind goes to whole numbers and stops at -20, air goes to whole percents and stops at
// 100, gravity goes to hundredths and is labelled with twice its value: 0.123 becomes 0.12 and
// reads 0.24. The float nearest to 0.015 lies just below it, so it gives 1%, while 0.0151 gives
// 2%.
TEST_F(ReaderTest, SlidersRoundTheLoadedSettings) {
  const struct {
    const char* text;
    float wind, atmosphere, gravity;
    const char *windLabel, *airLabel, *gravityLabel;
  } cases[] = {
      {"W2.5;", 2, 0.01f, 0.4f, "Wind 2", "Air Friction 1%", "Gravity 0.8"},
      {"W3.5;", 4, 0.01f, 0.4f, "Wind 4", "Air Friction 1%", "Gravity 0.8"},
      {"W-25;", -20, 0.01f, 0.4f, "Wind -20", "Air Friction 1%", "Gravity 0.8"},
      {"A0.0149;", 0, 0.01f, 0.4f, "Wind 0", "Air Friction 1%", "Gravity 0.8"},
      {"A0.015;", 0, 0.01f, 0.4f, "Wind 0", "Air Friction 1%", "Gravity 0.8"},
      {"A0.0151;", 0, 0.02f, 0.4f, "Wind 0", "Air Friction 2%", "Gravity 0.8"},
      {"A2;", 0, 1, 0.4f, "Wind 0", "Air Friction 100%", "Gravity 0.8"},
      {"G0.4;", 0, 0.01f, 0.4f, "Wind 0", "Air Friction 1%", "Gravity 0.8"},
      {"G-0.07;", 0, 0.01f, -0.07f, "Wind 0", "Air Friction 1%", "Gravity -0.14"},
      {"G0.123;", 0, 0.01f, 0.12f, "Wind 0", "Air Friction 1%", "Gravity 0.24"},
  };
  for (const auto& sc : cases) {
    s = Scene{};
    c = RecordingControls{};
    load(sc.text);
    EXPECT_EQ(s.doc.settings.Wind, sc.wind) << sc.text;
    EXPECT_EQ(s.doc.settings.Atmosphere, sc.atmosphere) << sc.text;
    EXPECT_EQ(s.doc.settings.Gravity, sc.gravity) << sc.text;
    EXPECT_EQ(c.slider(Slider::Wind).label, sc.windLabel) << sc.text;
    EXPECT_EQ(c.slider(Slider::Air).label, sc.airLabel) << sc.text;
    EXPECT_EQ(c.slider(Slider::Gravity).label, sc.gravityLabel) << sc.text;
  }
}

// The speed keeps its fraction, where a wind of 2.5 would be rounded.
TEST_F(ReaderTest, SpeedLabelShowsTheLoadedSpeed) {
  load("C-2.5;");
  EXPECT_EQ(c.speedLabel, "Spd: -2.5");
}

// Vertex 201 finds no slot and its number gets no place in the map. Both links that name it are
// refused although their other ends, 200 and 1, are live; the link after them still loads.
TEST_F(ReaderTest, AFullTableDropsTheExtraVertexAndItsLinks) {
  std::string text;
  for (int i = 1; i <= 201; ++i) text += "VX" + std::to_string(i) + "|D" + std::to_string(i) + "|;";
  text += "LA200|B201|;LA201|B1|;LA1|B2|;";
  load(text);
  EXPECT_EQ(liveVertices(s), 200);
  EXPECT_EQ(s.doc.Vertices[200].X, 200);
  ASSERT_EQ(liveLinks(s), 1);
  EXPECT_EQ(s.doc.Links[1].id1, 1);
  EXPECT_EQ(s.doc.Links[1].id2, 2);
}

// The lengths run from 0 to 204 in file order, so slot 200 must hold 199: the first 200 links stay
// and the last five are dropped.
TEST_F(ReaderTest, AFullLinkTableRefusesTheRest) {
  std::string text = "V;V;";
  for (int i = 0; i < 205; ++i) text += "LA1|B2|L" + std::to_string(i) + "|;";
  load(text);
  EXPECT_EQ(liveLinks(s), 200);
  EXPECT_EQ(s.doc.Links[200].Leng, 199);
}

TEST_F(ReaderTest, RecordsCutAcrossChunksLoadAsOne) {
  const std::string text =
      "G0.5;A0.02;VX100|Y50|D1|H0.25|U0|C0|R10|P1|;  VX160|Y50|D2|H0|U0|C0|R0|P3|  ;"
      "LA1|B2|L60|T0.9|S40|P1.5|N2|E0|M180|P4|;M1;G0.7";
  Scene whole;
  RecordingControls wc;
  // This entrance also rounds settings to the sliders, which the bare SceneReader below has no
  // controls for. The two texts can match because 0.5 and 0.02 already lie on slider steps; keep
  // it so when changing the text.
  LoadSceneText(whole, wc, text);
  // Both ends are included, so one piece is empty in the first and last round, and in between the
  // cut falls within numbers, keys and the blanks around records.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    Scene parts;
    SceneReader r(parts.doc);
    r.Feed(std::string_view(text).substr(0, cut));
    r.Feed(std::string_view(text).substr(cut));
    r.Finish();
    // An ASSERT, so the test stops at the first bad cut and prints its position.
    ASSERT_EQ(SceneText(parts.doc), SceneText(whole.doc)) << cut;
  }
  EXPECT_EQ(liveVertices(whole), 2);
  EXPECT_EQ(liveLinks(whole), 1);
  // G0.7 has no semicolon and is dropped at Finish, wherever the cut was.
  EXPECT_EQ(whole.doc.settings.Gravity, 0.5f);
}

// The load's bounds: a record beyond kMaxRecordBytes is left out and counted while the
// records around it load, wherever the chunks of the input cut it; input beyond
// kMaxSceneBytes is not read; and the report says each, and says when the input held no
// record at all (but never mentions records of an unknown kind).
// The pieces joined (appended one by one: GCC 12 warns falsely of "literal" + string).
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s += p;
  return s;
}

TEST(ReaderBounds, LongRecordsAndEndlessInput) {
  // The kind letter counts as a byte of the record, so this is one byte beyond the bound.
  const std::string longRecord = Cat({"V", std::string(kMaxRecordBytes, 'X')});
  // Exactly kMaxRecordBytes with its Q. The unknown kind keeps it from adding a vertex, so the row
  // tests the length alone.
  const std::string justFits = Cat({"Q", std::string(kMaxRecordBytes - 1, 'X')});
  struct Case {
    const char* name;
    // A std::string, because one row is 1000 zero bytes, which a C string would take for its end.
    std::string text;
    int vertices;
    long long tooLong;
    bool cut;
    std::vector<std::string> said;  // parts of the report, in its order
  };
  // In the row beyond the load's bound the first record is 8 bytes, so the second vertex starts 8
  // bytes after the limit and must not appear. A long record without its semicolon is counted like
  // a closed one. Unknown kinds alone give an empty report, while text without a semicolon is
  // reported as holding no records.
  const Case cases[] = {
      {"a record beyond the bound between two good ones",
       Cat({"VX1|D1|;", longRecord, ";VX2|D2|;"}),
       2,
       1,
       false,
       {"1 record was longer than 64 KiB"}},
      {"a record of exactly the bound, of an unknown kind",
       Cat({"VX1|D1|;", justFits, ";"}),
       1,
       0,
       false,
       {}},
      {"spaces before a record do not count",
       Cat({std::string(2 * kMaxRecordBytes, ' '), "VX1|D1|;"}),
       1,
       0,
       false,
       {}},
      {"two long records, the last without its end",
       Cat({longRecord, ";VX1|D1|;", longRecord}),
       1,
       2,
       false,
       {"2 records were longer than 64 KiB"}},
      {"input beyond the load's bound",
       Cat({"VX1|D1|;", std::string(kMaxSceneBytes, ' '), "VX2|D2|;"}),
       1,
       0,
       true,
       {"Only the first 32 MiB were read"}},
      {"bytes of no scene and no record",
       std::string(1000, '\0'),
       0,
       0,
       false,
       {"1000 bytes that no scene file has", "holds no scene records"}},
      {"plain text without a record", "a line of text\n", 0, 0, false, {"holds no scene records"}},
      {"only records of an unknown kind", "S0;Z1|2|;", 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result must not depend on the piece size: 1 MiB takes the short texts whole, 4096 cuts
    // the long records many times, and 7 cuts even the short ones.
    for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{4096}, std::size_t{7}}) {
      // 32 MiB in pieces of 7 bytes would take nearly five million calls of Feed.
      if (chunk == 7 && c.text.size() > (1u << 20)) continue;
      Document doc;
      SceneReader reader(doc);
      // substr shortens the last piece to what is left, so the text need not be a multiple of the
      // chunk.
      for (std::size_t at = 0; at < c.text.size(); at += chunk)
        reader.Feed(std::string_view(c.text).substr(at, chunk));
      reader.Finish();
      int live = 0;
      for (const Vertex& v : doc.Vertices) live += v.InUse == kTrue;
      EXPECT_EQ(live, c.vertices) << "chunk " << chunk;
      EXPECT_EQ(reader.counts().recordsTooLong, c.tooLong) << "chunk " << chunk;
      EXPECT_EQ(reader.counts().cut, c.cut) << "chunk " << chunk;
      const std::string report = LoadReport(reader.counts());
      std::size_t from = 0;
      for (const std::string& part : c.said) {
        // The search goes on from the end of the part found before, so parts in the wrong order
        // fail as well.
        const std::size_t at = report.find(part, from);
        EXPECT_NE(at, std::string::npos) << "report: " << report << "\nmissing: " << part;
        if (at != std::string::npos) from = at + part.size();
      }
      // With nothing expected the loop above checks nothing, so silence is tested here by itself.
      if (c.said.empty()) {
        EXPECT_EQ(report, "");
      }
    }
  }
}

// The side walls record: only a value that reads as 0 takes the walls away, in either
// case of the kind letter; every load starts with them standing; the writer says S0 after
// the mode record and before the vertices, and nothing when the walls stand.
TEST(SideWallsRecord, ReadWrittenAndResetByEveryLoad) {
  struct Case {
    const char* text;
    bool walls;
  };
  // -0 equals 0 as a number and takes the walls away; a value that does not read leaves them
  // standing. With two records the later one counts, in both directions.
  const Case cases[] = {
      {"M0;S0;VX1|D1|;", false},
      {"s0;", false},
      {"S0.0;", false},
      {"S-0;", false},
      {"S1;", true},
      {"S2;", true},
      {"Sx;", true},
      {"S;", true},
      {"", true},
      {"S0;S1;", true},
      {"S1;S0;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Document doc;
    // Set to the opposite of the expected value, so a load that does not touch the flag fails in
    // every row.
    doc.SideWalls = !c.walls;  // what a load before left
    LoadDocument(doc, c.text);
    EXPECT_EQ(doc.SideWalls, c.walls);
    // Written back: S0 exactly when the walls are off, right after M.
    const std::string text = SceneText(doc);
    EXPECT_EQ(text.find(";M0;S0;") != std::string::npos, !c.walls) << text;
    // The line before finds the record in its place; this one makes sure that it stands nowhere
    // else when the walls are up.
    EXPECT_EQ(text.find("S0;") != std::string::npos, !c.walls) << text;
    Document again;
    LoadDocument(again, text);
    EXPECT_EQ(again.SideWalls, c.walls);
    EXPECT_EQ(SceneText(again), text);
  }
  // A scene with walls is written as it always was.
  Document walled;
  // The same document is loaded twice: the first load takes the walls away, and the second,
  // without an S record, must put them back.
  LoadDocument(walled, "S0;");
  LoadDocument(walled, "G0.4;VX10|Y10|D1|;");
  EXPECT_TRUE(walled.SideWalls);
  // The 36 characters end with the V of the first vertex, straight after M0;, so there is no room
  // for a side walls record between them.
  EXPECT_EQ(SceneText(walled).substr(0, 36), "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;V");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Block records: each field as the writer writes floats, every field needed and finite, a
// size above 0; the kind letter in either case; the blocks in file order, written after
// the links; what was left out said in the load report.
TEST(BlockRecords, ReadCheckedWrittenAfterTheLinks) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<Block> blocks;
    long long invalid;
  };
  // Unlike a vertex, a block has no defaults to fall back on: a field that is absent, does not
  // read or is out of range costs the whole record, which is counted in blocksInvalid. The corner
  // may be negative, but width and height must be above 0. Fields still follow the common rules,
  // so the last X of X1|X5| counts and H1 without its bar is absent.
  const Case cases[] = {
      {"one block", "KX10|Y0|W30.5|H2|;", {{10, 0, 30.5f, 2}}, 0},
      {"lower case, fields in any order, the last of a key counting",
       "kH3|W4|Y2|X1|X5|;",
       {{5, 2, 4, 3}},
       0},
      {"two in file order", "KX9|Y0|W1|H1|;KX1|Y0|W1|H1|;", {{9, 0, 1, 1}, {1, 0, 1, 1}}, 0},
      {"negative corner, below the floor", "KX-50|Y-10|W5|H5|;", {{-50, -10, 5, 5}}, 0},
      {"a field missing", "KX1|Y1|W1|;", {}, 1},
      {"a field that is no number", "KX1|Y1|W1|Hx|;", {}, 1},
      {"a value beyond the float range", "KX1E39|Y1|W1|H1|;", {}, 1},
      {"width 0", "KX1|Y1|W0|H1|;", {}, 1},
      {"height below 0", "KX1|Y1|W1|H-2|;", {}, 1},
      {"text after the last bar is no field", "KX1|Y1|W1|H1;", {}, 1},
      {"a bad record between good ones",
       "KX1|Y1|W1|H1|;KX1|;KX2|Y2|W2|H2|;",
       {{1, 1, 1, 1}, {2, 2, 2, 2}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    const LoadCounts n = LoadDocument(doc, c.text).counts;
    // Stops the test on a wrong size, as the loop below indexes c.blocks by the document's count.
    ASSERT_EQ(doc.Blocks.size(), static_cast<int>(c.blocks.size()));
    for (int i = 0; i < doc.Blocks.size(); ++i) {
      EXPECT_EQ(doc.Blocks[i].X, c.blocks[i].X);
      EXPECT_EQ(doc.Blocks[i].Y, c.blocks[i].Y);
      EXPECT_EQ(doc.Blocks[i].W, c.blocks[i].W);
      EXPECT_EQ(doc.Blocks[i].H, c.blocks[i].H);
    }
    EXPECT_EQ(n.blocksInvalid, c.invalid);
    const std::string report = LoadReport(n);
    // The sentence must be there when a block was invalid and must be absent otherwise.
    EXPECT_EQ(report.find("left out: a block needs finite X, Y, W and H") != std::string::npos,
              c.invalid > 0)
        << report;
    // Written back after the links, and read back to the same text.
    const std::string text = SceneText(doc);
    Document again;
    LoadDocument(again, text);
    // Whole documents are compared, so a change that the text does not show would be found as
    // well.
    EXPECT_TRUE(again == doc);
    EXPECT_EQ(SceneText(again), text);
  }

  Document doc;
  LoadDocument(doc, "VX1|Y1|D1|;VX5|Y1|D2|;LA1|B2|;KX0.1|Y2|W3|H4|;");
  const std::string text = SceneText(doc);
  // If the link were not written, link would be npos, the largest value, and the order check below
  // would fail.
  const std::size_t link = text.find(";LA1|"), block = text.find(";KX0.1|Y2|W3|H4|;");
  ASSERT_NE(block, std::string::npos) << text;
  EXPECT_LT(link, block);
  // The block record ends where the text ends, so nothing is written after it.
  EXPECT_EQ(text.size(), block + std::string(";KX0.1|Y2|W3|H4|;").size()) << text;
}

// A scene holds 1000 blocks: a record after the 1000th is left out and counted.
TEST(BlockRecords, TheThousandAndFirstIsLeftOut) {
  std::string text;
  // 1002 blocks with X from 0 to 1001. The first 1000 stay, so the last one kept has X 999, and
  // two are dropped.
  for (int i = 0; i < MaxBlocks + 2; ++i) text += "KX" + std::to_string(i) + "|Y0|W1|H1|;";
  Document doc;
  const LoadCounts n = LoadDocument(doc, text).counts;
  ASSERT_EQ(doc.Blocks.size(), MaxBlocks);
  EXPECT_EQ(doc.Blocks[MaxBlocks - 1].X, static_cast<float>(MaxBlocks - 1));
  // Good blocks without room have a count of their own, apart from blocksInvalid, and a sentence
  // of their own in the report.
  EXPECT_EQ(n.blocksDroppedFull, 2);
  EXPECT_NE(LoadReport(n).find("Loaded 1000 of 1002 blocks: a scene holds at most 1000."),
            std::string::npos)
      << LoadReport(n);
}

// Copies of a document share their blocks; a change to one leaves the other as it was.
TEST(BlockRecords, CopiesShareTheBlocksAndChangeApart) {
  Document a;
  LoadDocument(a, "KX1|Y1|W1|H1|;");
  Document b = a;
  // The same address shows that the copy took no blocks of its own.
  EXPECT_EQ(a.Blocks.begin(), b.Blocks.begin());
  EXPECT_TRUE(a == b);
  // The add must first give b its own storage; if it wrote to the shared one, a would grow to 2 as
  // well.
  b.Blocks.add({.X = 2, .Y = 2, .W = 2, .H = 2});
  EXPECT_EQ(a.Blocks.size(), 1);
  EXPECT_EQ(b.Blocks.size(), 2);
  EXPECT_FALSE(a == b);
  // Equal by their bits, not by sharing.
  Document c;
  // Loaded separately, c has equal blocks without having been copied from a, and must still
  // compare equal.
  LoadDocument(c, "KX1|Y1|W1|H1|;");
  EXPECT_TRUE(a == c);
  Document d;
  // -0 and 0 are equal as floats but differ in the sign bit, so a comparison by value would call d
  // and e the same.
  LoadDocument(d, "KX-0|Y1|W1|H1|;KX0|Y1|W1|H1|;");
  Document e;
  LoadDocument(e, "KX0|Y1|W1|H1|;KX0|Y1|W1|H1|;");
  EXPECT_FALSE(d == e);
}

}  // namespace
}  // namespace velk
