// The test support's scene builder: what each call writes and what it leaves alone. The
// scenes of many tests (the golden physics scene among them) rest on these bytes.
#include "support/scene_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/model.h"

namespace velk {
namespace {

// These tests call the builder on a document, often one whose slot already holds other values,
// then compare the resulting records field by field. Here the slot is filled with junk first, so
// that a Released, MomentC or heading surviving from the old record would show, as the call names
// none of them.
TEST(SceneBuilder, VertexAtReplacesTheWholeRecord) {
  Scene s;
  Vertex& junk = s.doc.Vertices[7];
  junk = Vertex{.Released = kTrue, .X = 9, .Y = 9, .MomentC = 4, .HasWheel = kTrue, .heading = 90};
  s.interaction.Selected[7] = kTrue;
  s.interaction.CurrentVertex = 7;
  s.doc.VertexCount = 3;

  Vertex& v = VertexAt(s.doc, 7, {.X = 200, .Y = 100, .MomentX = 1.5, .Radius = 12});
  // The returned reference is the table slot itself, so a caller can go on editing the record
  // through it.
  EXPECT_EQ(&v, &s.doc.Vertices[7]);
  EXPECT_EQ(v.InUse, kTrue);
  EXPECT_EQ(v.Released, kFalse);
  EXPECT_EQ(v.X, 200.0f);
  EXPECT_EQ(v.Y, 100.0f);
  EXPECT_EQ(v.MomentX, 1.5);
  EXPECT_EQ(v.MomentY, 0);
  EXPECT_EQ(v.MomentC, 0);
  EXPECT_EQ(v.Radius, 12);
  EXPECT_EQ(v.HasWheel, kTrue);
  EXPECT_EQ(v.heading, 0.0f);
  // The call names no phase: a rebuilt vertex starts at 1, while a rebuilt link starts at 0.
  EXPECT_EQ(v.phase, 1);
  // The rest of the scene is not touched.
  EXPECT_EQ(s.interaction.Selected[7], kTrue);
  EXPECT_EQ(s.interaction.CurrentVertex, 7);
  // Filling slot 7 does not raise VertexCount; a test that depends on the count must set it
  // itself.
  EXPECT_EQ(s.doc.VertexCount, 3);
}

struct WheelCase {
  int radius;
  // Narrower than the radius passed in: 65541 keeps its low 16 bits, 5, while 65535 has all
  // sixteen set and reads as -1.
  std::int16_t stored;
  Flag hasWheel;
};

TEST(SceneBuilder, TheStoredRadiusDecidesTheWheel) {
  const WheelCase cases[] = {
      {0, 0, kFalse},
      {1, 1, kTrue},
      {-18, -18, kFalse},
      {32767, 32767, kTrue},
      {-32768, -32768, kFalse},
      // Beyond 16 bits the radius is cut to 16 bits first; the wheel follows what is stored.
      {65536 + 5, 5, kTrue},
      {65535, -1, kFalse},
  };
  for (const WheelCase& c : cases) {
    // A fresh document for each case keeps a wheel from an earlier radius out of the next result.
    Document d;
    const Vertex& v = VertexAt(d, 1, {.Radius = c.radius});
    EXPECT_EQ(v.Radius, c.stored) << c.radius;
    EXPECT_EQ(v.HasWheel, c.hasWheel) << c.radius;
  }
}

TEST(SceneBuilder, LinkAtReplacesTheWholeRecord) {
  Document d;
  d.Links[3] = Link{.id1 = 8, .timing = 3, .pspan = 4, .pushr = 5, .lastlen = 6, .phase = 4};
  Link& l = LinkAt(d, 3, {.id1 = 1, .id2 = 2, .Leng = 100, .Tens = 0.5f, .stren = 30});
  EXPECT_EQ(&l, &d.Links[3]);
  EXPECT_EQ(l.InUse, kTrue);
  EXPECT_EQ(l.id1, 1);
  EXPECT_EQ(l.id2, 2);
  EXPECT_EQ(l.Leng, 100.0f);
  EXPECT_EQ(l.Tens, 0.5f);
  // Timing and pspan are not named in the call, so they return to the defaults 180 and 40 instead
  // of the old 3 and 4.
  EXPECT_EQ(l.timing, 180);
  EXPECT_EQ(l.pspan, 40);
  EXPECT_EQ(l.stren, 30.0f);
  EXPECT_EQ(l.pushr, 0.0f);
  EXPECT_EQ(l.lastlen, 0.0f);
  EXPECT_EQ(l.phase, 0);
}

TEST(SceneBuilder, SlotsOutsideTheTablesThrow) {
  Document d;
  // MaxVertices is itself a valid slot, so the first index refused is one past it.
  EXPECT_THROW(VertexAt(d, MaxVertices + 1, {}), std::out_of_range);
  EXPECT_THROW(VertexAt(d, -1, {}), std::out_of_range);
  EXPECT_THROW(LinkAt(d, MaxLinks + 1, {}), std::out_of_range);
}

TEST(SceneBuilder, NextTakesTheLowestFreeSlot) {
  Document d;
  EXPECT_EQ(NextVertex(d, {.X = 1}), 1);
  EXPECT_EQ(NextVertex(d, {.X = 2}), 2);
  EXPECT_EQ(NextVertex(d, {.X = 3}), 3);
  // Clearing InUse alone frees the slot, although the old X of 2 is still there. The next call
  // reuses slot 2, and the one after it gets 4 because 1 to 3 are taken again.
  d.Vertices[2].InUse = kFalse;
  EXPECT_EQ(NextVertex(d, {.X = 4}), 2);
  EXPECT_EQ(d.Vertices[2].X, 4.0f);
  EXPECT_EQ(d.Vertices[1].X, 1.0f);
  EXPECT_EQ(NextVertex(d, {.X = 5}), 4);

  // Links are numbered apart from vertices: the first gets 1 with four vertices already live.
  EXPECT_EQ(NextLink(d, {.id1 = 1, .id2 = 2}), 1);
  EXPECT_EQ(NextLink(d, {.id1 = 2, .id2 = 3}), 2);
  d.Links[1].InUse = kFalse;
  EXPECT_EQ(NextLink(d, {.id1 = 3, .id2 = 4}), 1);
  EXPECT_EQ(d.Links[1].id1, 3);
  EXPECT_EQ(d.Links[2].id1, 2);
  // Slot 0 is never used.
  EXPECT_EQ(d.Vertices[0].InUse, kFalse);
  EXPECT_EQ(d.Links[0].InUse, kFalse);
}

TEST(SceneBuilder, FullTablesGiveZeroAndChangeNothing) {
  Document d;
  for (int i = 1; i <= MaxVertices; ++i) VertexAt(d, i, {.X = static_cast<float>(i)});
  for (int k = 1; k <= MaxLinks; ++k) LinkAt(d, k, {.id1 = k});
  // Copied once both tables are full, so the comparison below covers only the two refused calls.
  const Document before = d;
  EXPECT_EQ(NextVertex(d, {.X = -1}), 0);
  EXPECT_EQ(NextLink(d, {.id1 = -1}), 0);
  EXPECT_TRUE(d == before);
  // The result 0 means no slot was free; it must not be used as an index, and a write there would
  // have left -1.
  EXPECT_EQ(d.Vertices[0].X, 0.0f);
  EXPECT_EQ(d.Links[0].id1, 0);
}

}  // namespace
}  // namespace velk
