// The contacts of vertices with blocks: each face, the corners, wheels and plain vertices,
// fast vertices against thin blocks, stacked and touching blocks, vertices that start
// inside, each in the single step and in the batch step's lanes of every instruction set;
// the blocks near a vertex against a look at every block; hostile blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/batch_physics.h"
#include "core/blocks.h"
#include "core/physics.h"
#include "files/scene_reader.h"
#include "support/scene_builder.h"

namespace velk {
namespace {

// The float kept along a surface by a vertex without a wheel, as the step forms it.
const double kKeep = static_cast<float>(1.0f - 0.7f);
// The part of the velocity across a surface kept, reversed.
const double kBounce = 0.4f;

struct Motion {
  float X, Y;
  double MomentX, MomentY, MomentC;
};

// One step of one vertex among blocks, no gravity, wind or air, no side walls or ceiling.
Motion StepAmong(const std::vector<Block>& blocks, VertexFields v, float gravity = 0) {
  Document doc;
  doc.settings.Gravity = gravity;
  doc.settings.Atmosphere = 0;
  VertexAt(doc, 1, v);
  doc.Blocks.assign(blocks);
  PhysicsInputs in;
  in.walls = false;
  in.ceiling = false;
  // The same step in the lanes of every instruction set, bit for bit.
  const std::vector<Document> lanes(9, doc);
  Cycle_Physics(doc, in);
  for (BatchIsa isa : {BatchIsa::Baseline, BatchIsa::Avx2, BatchIsa::Avx512}) {
    if (!BatchIsaSupported(isa)) continue;
    PhysicsBatch batch;
    EXPECT_TRUE(batch.Load(lanes));
    batch.Step(std::span<const PhysicsInputs>(&in, 1), isa);
    for (int k = 0; k < 9; ++k) {
      Document lane = lanes[k];
      batch.StoreLane(k, lane);
      EXPECT_TRUE(lane == doc) << BatchIsaName(isa) << " lane " << k;
    }
  }
  const Vertex& r = doc.Vertices[1];
  return {r.X, r.Y, r.MomentX, r.MomentY, r.MomentC};
}

TEST(BlockContact, EachFaceActsAsTheRowItFaces) {
  const Block ground{.X = 0, .Y = 0, .W = 100, .H = 20};  // top 20
  const Block wall{.X = 100, .Y = 0, .W = 50, .H = 30};   // left 100, right 150, top 30
  const Block roof{.X = 0, .Y = 50, .W = 100, .H = 10};   // bottom 50
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    VertexFields vertex;
    Motion after;
  };
  const Case cases[] = {
      {"falls onto the top: the floor row at its height",
       {ground},
       {.X = 50, .Y = 25, .MomentX = 2, .MomentY = -10},
       {52, 20, 2 * kKeep, 10 * kBounce, 0}},
      {"walks into the left side: the right wall row",
       {wall},
       {.X = 95, .Y = 10, .MomentX = 10, .MomentY = 1},
       {100, 11, -10 * kBounce, 1 * kKeep, 0}},
      {"walks into the right side: the left wall row",
       {wall},
       {.X = 155, .Y = 10, .MomentX = -10, .MomentY = 1},
       {150, 11, 10 * kBounce, 1 * kKeep, 0}},
      {"rises into the bottom: the ceiling row, with or without Ceiling Enabled",
       {roof},
       {.X = 50, .Y = 45, .MomentX = 1, .MomentY = 10},
       {51, 50, 1 * kKeep, -10 * kBounce, 0}},
      {"a corner from above and beside: the top",
       {wall},
       {.X = 95, .Y = 35, .MomentX = 10, .MomentY = -10},
       {105, 30, 10 * kKeep, 10 * kBounce, 0}},
      {"a corner from below and beside: the side",
       {roof},
       {.X = 105, .Y = 45, .MomentX = -10, .MomentY = 10},
       {100, 55, 10 * kBounce, 10 * kKeep, 0}},
      {"a wheel lands with its rim: spin from the velocity along, no friction",
       {ground},
       {.X = 50, .Y = 40, .MomentX = 3, .MomentY = -15, .Radius = 10},
       {53, 30, 3, 15 * kBounce, -3}},
      {"a wheel at the left side spins from -MomentY",
       {wall},
       {.X = 85, .Y = 15, .MomentX = 10, .MomentY = 2, .Radius = 10},
       {90, 17, -10 * kBounce, 2, -2}},
      {"within 0.1 above the top: caught",
       {ground},
       {.X = 50, .Y = 20.05f, .MomentX = 1},
       {51, 20, 1 * kKeep, 0, 0}},
      {"0.2 above the top and still: free",
       {ground},
       {.X = 50, .Y = 20.2f, .MomentX = 1},
       {51, 20.2f, 1, 0, 0}},
      {"beside the block, level with it: free",
       {wall},
       {.X = 90, .Y = 10, .MomentX = 5},
       {95, 10, 5, 0, 0}},
      {"far from it: free", {wall}, {.X = 500, .Y = 10, .MomentX = -5}, {495, 10, -5, 0, 0}},
      {"fast through a thin floor: caught on its top",
       {{.X = 0, .Y = 120, .W = 200, .H = 1}},
       {.X = 100, .Y = 200, .MomentY = -100},
       {100, 121, 0, 100 * kBounce, 0}},
      {"fast through a thin wall: caught at its side",
       {{.X = 100, .Y = 0, .W = 1, .H = 50}},
       {.X = 50, .Y = 10, .MomentX = 100},
       {100, 10, -100 * kBounce, 0, 0}},
      {"stacked: the upper block's top",
       {ground, {.X = 0, .Y = 20, .W = 100, .H = 20}},
       {.X = 50, .Y = 45, .MomentY = -10},
       {50, 40, 0, 10 * kBounce, 0}},
      {"two blocks side by side: the seam is no step",
       {{.X = 0, .Y = 0, .W = 50, .H = 20}, {.X = 50, .Y = 0, .W = 50, .H = 20}},
       {.X = 45, .Y = 20, .MomentX = 10},
       {55, 20, 10 * kKeep * kKeep, 0, 0}},
      {"a step up stops a vertex walking on the lower one",
       {{.X = 0, .Y = 0, .W = 100, .H = 10}, {.X = 100, .Y = 0, .W = 100, .H = 30}},
       {.X = 95, .Y = 10, .MomentX = 10},
       {100, 10, -kBounce * (10 * kKeep), 0, 0}},
      {"rises off the top: free, as from the floor",
       {ground},
       {.X = 50, .Y = 20, .MomentX = 1, .MomentY = 5},
       {51, 25, 1, 5, 0}},
      {"leaves the right side: free",
       {wall},
       {.X = 150, .Y = 10, .MomentX = 3},
       {153, 10, 3, 0, 0}},
      {"slides along the top within 0.1: held by it",
       {ground},
       {.X = 50, .Y = 20, .MomentX = 1, .MomentY = 0.05},
       {51, 20, 1 * kKeep, -0.05 * kBounce, 0}},
      {"started inside: put onto the top", {ground}, {.X = 50, .Y = 10}, {50, 20, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Motion m = StepAmong(c.blocks, c.vertex);
    EXPECT_EQ(m.X, c.after.X);
    EXPECT_EQ(m.Y, c.after.Y);
    EXPECT_DOUBLE_EQ(m.MomentX, c.after.MomentX);
    EXPECT_DOUBLE_EQ(m.MomentY, c.after.MomentY);
    EXPECT_DOUBLE_EQ(m.MomentC, c.after.MomentC);
  }
}

// A plain vertex on a block's top keeps the gravity test of its height above the floor:
// pulled down and put back every step, it stays on the top.
TEST(BlockContact, AVertexRestsOnATop) {
  Document doc;
  VertexAt(doc, 1, {.X = 50, .Y = 20});
  doc.Blocks.assign({{.X = 0, .Y = 0, .W = 100, .H = 20}});
  PhysicsInputs in;
  in.walls = false;
  for (int step = 0; step < 200; ++step) {
    Cycle_Physics(doc, in);
    ASSERT_GE(doc.Vertices[1].Y, 20.0f) << step;
    ASSERT_LT(doc.Vertices[1].Y, 20.5f) << step;
  }
  EXPECT_EQ(doc.Vertices[1].X, 50.0f);
}

// Blocks never fire Auto Reverse: only the side walls do.
TEST(BlockContact, BlocksFireNoAutoReverse) {
  Document doc;
  VertexAt(doc, 1, {.X = 95, .Y = 10, .MomentX = 10});
  doc.Blocks.assign({{.X = 100, .Y = 0, .W = 50, .H = 30}});
  PhysicsInputs in;  // walls, Auto Reverse on
  const float speed = doc.settings.MuscleSpeed;
  EXPECT_FALSE(Cycle_Physics(doc, in));
  EXPECT_EQ(doc.Vertices[1].X, 100.0f);
  EXPECT_EQ(doc.LastWallHit, 0);
  EXPECT_EQ(doc.settings.MuscleSpeed, speed);
}

// The range search finds exactly the blocks a look at every block finds, in file order.
TEST(BlockIndex, FindsTheBlocksNearAsALookAtEveryBlock) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-500, 500), size(0.5f, 80);
  for (int round = 0; round < 20; ++round) {
    std::vector<Block> blocks;
    const int n = 1 + round * 50;
    for (int i = 0; i < n; ++i)
      blocks.push_back(
          {.X = place(random), .Y = place(random), .W = size(random), .H = size(random)});
    if (round % 5 == 4) blocks.push_back({.X = -1e6f, .Y = 0, .W = 2e6f, .H = 1});  // one wide
    const BlockIndex index(blocks);
    for (int q = 0; q < 200; ++q) {
      double lo = place(random), hi = lo + size(random) * (q % 3);
      std::vector<int> found, expected;
      index.forEachNear(lo, hi, [&](const BlockFaces&, int i) { found.push_back(i); });
      for (int i = 0; i < static_cast<int>(blocks.size()); ++i)
        if (index.faces()[i].left < hi && index.faces()[i].right > lo) expected.push_back(i);
      ASSERT_EQ(found, expected) << "round " << round << " query " << q;
    }
    int none = 0;
    index.forEachNear(NAN, 0, [&](const BlockFaces&, int) { ++none; });
    index.forEachNear(0, NAN, [&](const BlockFaces&, int) { ++none; });
    EXPECT_EQ(none, 0);
  }
}

// A chain of 40 vertices with wheels among them, falling from above and flailing its
// muscles, as scene text.
std::string FlailingChain() {
  std::string text;
  for (int i = 1; i <= 40; ++i)
    text += "VX" + std::to_string(15 * i) + "|Y" + std::to_string(300 + i) + "|D" +
            std::to_string(i) + "|H" + std::to_string(i % 7 - 3) + "|U-" + std::to_string(i % 11) +
            "|R" + std::to_string(i % 3 == 0 ? 12 : 0) + "|;";
  for (int i = 1; i < 40; ++i)
    text += "LA" + std::to_string(i) + "|B" + std::to_string(i + 1) + "|L15|T0.5|N" +
            std::to_string(i % 5 * 4) + "|M" + std::to_string(i * 5) + "|S40|;";
  return text;
}

// How many times a vertex of doc's 40 ended a step deeper than 0.1 inside a block over
// `steps` steps; every value must stay finite.
int DeepEnds(Document& doc, int steps) {
  PhysicsInputs in;
  in.walls = false;
  int deep = 0;
  for (int step = 0; step < steps; ++step) {
    Cycle_Physics(doc, in);
    for (int i = 1; i <= 40; ++i) {
      const Vertex& v = doc.Vertices[i];
      EXPECT_TRUE(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.MomentX) &&
                  std::isfinite(v.MomentY) && std::isfinite(v.MomentC))
          << "vertex " << i << " step " << step;
      for (const BlockFaces& b : doc.Blocks.index()->faces())
        deep += std::min({v.X - b.left, b.right - v.X, v.Y - b.bottom, b.top - v.Y}) > 0.1;
    }
  }
  return deep;
}

// Hostile blocks through the loader: huge, tiny, a thousand overlapping, fields that are
// no finite number. Whatever the bodies do among them, no value becomes non-finite and no
// vertex ends a step more than 0.1 inside a block.
TEST(BlockContact, HostileBlocksLeaveEveryValueFinite) {
  std::string text =
      "KX-1E30|Y-1E30|W1E30|H1E30|;KX0|Y0|W1E-30|H1E-30|;KXnan|Y0|W1|H1|;"
      "KX0|Y0|Winf|H1|;";
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(0, 600), size(0.01f, 200);
  for (int i = 0; i < 1000; ++i)
    text += "KX" + std::to_string(place(random)) + "|Y" + std::to_string(place(random) / 3) + "|W" +
            std::to_string(size(random)) + "|H" + std::to_string(size(random)) + "|;";
  Document doc;
  const LoadCounts n = LoadDocument(doc, text + FlailingChain()).counts;
  EXPECT_EQ(doc.Blocks.size(), MaxBlocks);
  EXPECT_EQ(n.blocksInvalid, 2);
  // Overlapping blocks can put a vertex inside an earlier one; it is lifted out in the
  // same step.
  EXPECT_EQ(DeepEnds(doc, 400), 0);
}

// Blocks that do not overlap (touching ones among them, thin and tiny ones): no vertex
// ends a step deeper than 0.1 inside one.
TEST(BlockContact, NoVertexEndsInsideBlocksThatDoNotOverlap) {
  std::string text;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0, 1);
  // A grid of 40 x 10 cells of 20 x 20 pixels, each with a block within it or filling it.
  for (int cx = 0; cx < 40; ++cx)
    for (int cy = 0; cy < 10; ++cy) {
      if (unit(random) < 0.5f) continue;
      const bool fill = unit(random) < 0.3f;
      const float x = 20.0f * cx + (fill ? 0 : 10 * unit(random));
      const float y = 20.0f * cy + (fill ? 0 : 10 * unit(random));
      const float w = fill ? 20 : 0.5f + 9 * unit(random), h = fill ? 20 : 0.5f + 9 * unit(random);
      text += "KX" + std::to_string(x) + "|Y" + std::to_string(y) + "|W" + std::to_string(w) +
              "|H" + std::to_string(h) + "|;";
    }
  Document doc;
  LoadDocument(doc, text + FlailingChain());
  ASSERT_GT(doc.Blocks.size(), 100);
  EXPECT_EQ(DeepEnds(doc, 400), 0);
  // The blocks held the chain up: it does not lie on the floor.
  int above = 0;
  for (int i = 1; i <= 40; ++i) above += doc.Vertices[i].Y > 1;
  EXPECT_GT(above, 10);
}

}  // namespace
}  // namespace velk
