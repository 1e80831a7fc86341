// The status texts of the picked objects: the selection's count, the picked muscle in the
// number texts of the scene file (a strength that is not finite written as 0), and the note of a
// vertex field, said exactly for the texts the field's change handler does not take.
#include "editor/object_status.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "editor/commands.h"

namespace velk {
namespace {

TEST(ObjectStatus, TheSelectionCountAndThePickedMuscle) {
  EXPECT_EQ(SelectionCountText(7), "7 vertices selected");
  EXPECT_EQ(SelectionCountText(200), "200 vertices selected");
  EXPECT_EQ(SelectionCountText(1), "1 vertex selected");
  struct Case {
    Link link;
    std::string text;
  };
  const Case cases[] = {
      {{.timing = 180, .pspan = 40, .stren = 20}, "Link 3: timing 180, half-width 40, strength 20"},
      {{.timing = 0, .pspan = 100, .stren = -11}, "Link 3: timing 0, half-width 100, strength -11"},
      {{.timing = 200, .pspan = 0, .stren = 2.5f},
       "Link 3: timing 200, half-width 0, strength 2.5"},
      {{.timing = 5, .pspan = 5, .stren = std::numeric_limits<float>::quiet_NaN()},
       "Link 3: timing 5, half-width 5, strength 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PickedLinkText(3, c.link), c.text);
  }
}

TEST(ObjectStatus, TheSelectedBlockInTheNumberTextsOfTheFile) {
  const struct {
    int index;
    Block block;
    const char* text;
  } cases[] = {
      {0, {200, 40, 50, 30}, "Block 1: X 200, Y 40, W 50, H 30"},
      {999, {-12.5f, 0.1f, 1, 1e7f}, "Block 1000: X -12.5, Y 0.1, W 1, H 1E+07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SelectedBlockText(c.index, c.block), c.text);
  }
}

TEST(ObjectStatus, AFieldNoteIsSaidExactlyWhenTheFieldDoesNotTakeTheText) {
  struct Case {
    Field field;
    const char* text;
    const char* note;  // nullptr: the field takes the text (or leaves an empty one alone)
  };
  const Case cases[] = {
      {Field::X, "17h", "X: \"17h\" is not a number; it stays 120.5."},
      {Field::X, "-", "X: \"-\" is not a number; it stays 120.5."},
      {Field::X, " ", "X: the field is empty; it stays 120.5."},
      {Field::X, "1e39", "X: \"1e39\" is too large; it stays 120.5."},
      {Field::X, "", nullptr},
      {Field::X, "12.7", nullptr},
      {Field::X, " -3e2 ", nullptr},
      {Field::Y, "5-", "Y: \"5-\" is not a number; it stays -4."},
      {Field::Y, "0", nullptr},
      {Field::Radius, "2x", "Radius: \"2x\" is not a number; it stays 25."},
      {Field::Radius, "2.5", nullptr},
      {Field::Radius, "99999", nullptr},  // clamped to the 16-bit range, but taken
      {Field::Radius, "1e39", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Document doc;
    Interaction in;
    doc.Vertices[1] = {.InUse = kTrue, .X = 120.5f, .Y = -4, .Radius = 25};
    in.CurrentVertex = 1;
    const Vertex before = doc.Vertices[1];
    const auto note = FieldUnreadNote(c.field, c.text, before);
    if (c.note) {
      ASSERT_TRUE(note.has_value());
      EXPECT_EQ(*note, c.note);
    } else {
      EXPECT_FALSE(note.has_value()) << *note;
    }
    // The change handler agrees: what has a note it leaves alone; what has none but is
    // not empty it takes (to a value that differs from the one the vertex held).
    FieldChanged(doc, in, c.field, c.text);
    const Vertex& after = doc.Vertices[1];
    const bool changed =
        after.X != before.X || after.Y != before.Y || after.Radius != before.Radius;
    EXPECT_EQ(changed, !c.note && *c.text != '\0');
  }
}

}  // namespace
}  // namespace velk
