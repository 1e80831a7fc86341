// The per-frame upkeep of panels, captions, fields, menus and the strip marker.
#include "core/upkeep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/recording_controls.h"

namespace velk {
namespace {

// Counts the caption writes, which the upkeep makes only when the text changes.
class CountingControls : public RecordingControls {
 public:
  int vertexCaptionWrites = 0, linkCaptionWrites = 0;
  std::vector<std::pair<Field, std::string>> changes;  // change handler runs

  CountingControls() {
    onFieldChanged = [this](Field f, const std::string& t) { changes.emplace_back(f, t); };
  }
  void setVertexBoxCaption(std::string_view t) override {
    ++vertexCaptionWrites;
    RecordingControls::setVertexBoxCaption(t);
  }
  void setLinkBoxCaption(std::string_view t) override {
    ++linkCaptionWrites;
    RecordingControls::setLinkBoxCaption(t);
  }
};

class UpkeepTest : public ::testing::Test {
 protected:
  Scene s;
  CountingControls c;

  void frame() { Cycle_Misc(s, c); }
  Vertex& vertex(int i) {
    s.doc.Vertices[i].InUse = kTrue;
    return s.doc.Vertices[i];
  }
  Link& link(int k, float leng = 50) {
    Link& l = s.doc.Links[k];
    vertex(1);
    vertex(2);
    l.InUse = kTrue;
    l.id1 = 1;
    l.id2 = 2;
    l.Leng = leng;
    return l;
  }
};

struct PanelCase {
  const char* name;
  std::uint8_t dragState;
  std::int16_t currentVertex, currentLink;
  bool linkLive;
  bool vertexBox, linkBox, vertexMenu, linkMenu;
  std::int16_t currentLinkAfter;
};
// The controls start with both panels shown and both menus hidden.
constexpr PanelCase kPanelCases[] = {
    {"nothing current", Idle, 0, 0, true, false, false, false, false, 0},
    {"current vertex", Linking, 2, 0, true, true, false, true, false, 0},
    {"link left behind by a drag", Dragging, 2, 3, true, true, false, true, false, 0},
    {"picked link", LinkPicked, 0, 3, true, false, true, false, true, 3},
    // Only live objects show: a freed or impossible index shows nothing.
    {"picked link no longer live", LinkPicked, 0, 3, false, false, false, false, false, 3},
    {"current vertex freed", Linking, 4, 0, true, false, false, false, false, 0},
    {"vertex index outside the table", Idle, 300, 0, true, false, false, false, false, 0},
    {"link index outside the table", LinkPicked, 0, 201, true, false, false, false, false, 201},
    {"negative link index", LinkPicked, 0, -5, true, false, false, false, false, -5},
};

TEST_F(UpkeepTest, PanelsAndMenusFollowTheCurrentObjects) {
  for (const PanelCase& t : kPanelCases) {
    s = Scene{};
    CountingControls c;  // fresh controls for each case
    link(3).InUse = toFlag(t.linkLive);
    s.interaction.DragState = t.dragState;
    s.interaction.CurrentVertex = t.currentVertex;
    s.interaction.CurrentLink = t.currentLink;
    Cycle_Misc(s, c);
    EXPECT_EQ(c.vertexBoxVisible, t.vertexBox) << t.name;
    EXPECT_EQ(c.linkBoxVisible, t.linkBox) << t.name;
    EXPECT_EQ(c.vertexMenuVisible, t.vertexMenu) << t.name;
    EXPECT_EQ(c.linkMenuVisible, t.linkMenu) << t.name;
    EXPECT_EQ(s.interaction.CurrentLink, t.currentLinkAfter) << t.name;
    EXPECT_EQ(c.stripClears, 1) << t.name;
    const bool marker = t.linkBox && !t.vertexBox;
    EXPECT_EQ(c.stripMarkers.size(), marker ? 1u : 0u) << t.name;
  }
}

TEST_F(UpkeepTest, PickedLinkShowsItsCaptionAndLength) {
  link(3, 141.5f);
  s.interaction.DragState = LinkPicked;
  s.interaction.CurrentLink = 3;
  frame();
  EXPECT_EQ(c.linkCaption, "Link 3");
  EXPECT_EQ(c.length, "141.5");
  // Leaving the pick clears the current link on the next frame.
  s.interaction.DragState = Idle;
  frame();
  EXPECT_EQ(s.interaction.CurrentLink, 0);
  EXPECT_FALSE(c.linkMenuVisible);
}

struct MarkerCase {
  std::int16_t timing;
  float stren;
  int x, y;
};
constexpr MarkerCase kMarkerCases[] = {
    {0, 0, 0, 17},
    {180, 5, 180, 12},
    {50, -11, 50, 28},
    {200, 0.5f, 200, 16},
    {7, 1.5f, 7, 16},
    {7, 2.5f, 7, 14},
    {7, -0.5f, 7, 18},
    {7, 1e30f, 7, -32768},
    {7, -1e30f, 7, 32767},
    // 17 - 0.49999997 is just above 16.5: rounding the difference to float first gives 16.
    {7, 0.49999997f, 7, 17},
};

TEST_F(UpkeepTest, MarkerStandsAtTimingAndTheRoundedRow) {
  for (const MarkerCase& t : kMarkerCases) {
    Link& l = link(1);
    l.timing = t.timing;
    l.stren = t.stren;
    s.interaction.DragState = LinkPicked;
    s.interaction.CurrentLink = 1;
    frame();
    ASSERT_EQ(c.stripMarkers.size(), 1u);
    EXPECT_EQ(c.stripMarkers[0], std::make_pair(t.x, t.y)) << t.timing << " " << t.stren;
  }
}

TEST_F(UpkeepTest, CaptionsAreWrittenOnlyWhenTheyChange) {
  vertex(4);
  vertex(5);
  s.interaction.CurrentVertex = 4;
  frame();
  frame();
  EXPECT_EQ(c.vertexCaption, "Vertex 4");
  EXPECT_EQ(c.vertexCaptionWrites, 1);
  s.interaction.CurrentVertex = 5;
  frame();
  EXPECT_EQ(c.vertexCaption, "Vertex 5");
  EXPECT_EQ(c.vertexCaptionWrites, 2);

  link(7);
  s.interaction.DragState = LinkPicked;
  s.interaction.CurrentLink = 7;
  frame();
  frame();
  EXPECT_EQ(c.linkCaption, "Link 7");
  EXPECT_EQ(c.linkCaptionWrites, 1);
}

TEST_F(UpkeepTest, LengthLabelIsRepaintedOnlyWhenTheLengthChanges) {
  Link& l = link(1, 0);
  s.interaction.DragState = LinkPicked;
  s.interaction.CurrentLink = 1;
  frame();  // "0" already reads as 0
  EXPECT_EQ(c.lengthRepaints, 0);
  l.Leng = 57.25f;
  frame();
  frame();
  EXPECT_EQ(c.length, "57.25");
  EXPECT_EQ(c.lengthRepaints, 1);
  // Seven digits of this length read back as another float; the text shown is the same,
  // so it is not repainted frame after frame.
  l.Leng = std::nextafter(1.0f, 2.0f);
  frame();
  frame();
  EXPECT_EQ(c.length, "1");
  EXPECT_EQ(c.lengthRepaints, 2);
  // A label that does not read as a number is rewritten.
  c.length = "?";
  frame();
  EXPECT_EQ(c.length, "1");
}

struct FieldTextCase {
  float x;
  const char* text;
};
constexpr FieldTextCase kFieldTextCases[] = {
    {11.6f, "11"},
    {-0.5f, "-1"},
    {12, "12"},
    {-0.0f, "0"},
    {16777216, "16777216"},
    // Beyond the 64-bit range: every digit, so that the write-back leaves the vertex alone.
    {1e30f, "1000000015047466219876688855040"},
    {-1e30f, "-1000000015047466219876688855040"},
    {-9.3e18f, "-9300000300729368576"},
    {std::numeric_limits<float>::quiet_NaN(), "0"},
};

TEST_F(UpkeepTest, FieldsShowTheIntegerPartsAndTheRadius) {
  for (const FieldTextCase& t : kFieldTextCases) {
    s.interaction.CurrentVertex = 2;
    vertex(2).X = t.x;
    vertex(2).Y = t.x;
    s.doc.Vertices[2].Radius = -12;
    frame();
    EXPECT_EQ(c.fieldText(Field::X), t.text) << t.x;
    EXPECT_EQ(c.fieldText(Field::Y), t.text) << t.x;
    EXPECT_EQ(c.fieldText(Field::Radius), "-12");
  }
}

TEST_F(UpkeepTest, FieldsAreWrittenEveryFrameAndRunTheHandlerOnChange) {
  vertex(2).X = 3.5f;
  s.doc.Vertices[2].Y = 4;
  s.interaction.CurrentVertex = 2;
  frame();
  ASSERT_EQ(c.changes.size(), 2u);  // X and Y change from "0"; Radius stays "0"
  EXPECT_EQ(c.changes[0], std::make_pair(Field::X, std::string("3")));
  EXPECT_EQ(c.changes[1], std::make_pair(Field::Y, std::string("4")));
  // A field changed by hand is written back the next frame without any comparison.
  c.fields[2] = "9";
  frame();
  EXPECT_EQ(c.fieldText(Field::Radius), "0");
  EXPECT_EQ(c.changes.size(), 3u);
}

TEST_F(UpkeepTest, PositionFieldsAreEnabledOnlyInConstructMode) {
  vertex(1);
  s.interaction.CurrentVertex = 1;
  s.doc.EditMode = SimulateMode;
  frame();
  EXPECT_FALSE(c.positionFieldsEnabled);
  s.doc.EditMode = ConstructMode;
  frame();
  EXPECT_TRUE(c.positionFieldsEnabled);
}

}  // namespace
}  // namespace velk
