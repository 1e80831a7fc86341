// The lock-step batch against the single step: random bodies (wheels, contacts with every
// surface, held and released vertices, muscles in every window of the cycle, negative,
// fractional and huge muscle speeds, paused lanes, scenes that explode to infinities and
// NaNs, links to free slots and out of the table), each lane after 1000 batch steps equal
// bit for bit to its document after 1000 single steps, in every instruction set this
// processor runs; and the loading rules.
#include "core/batch_physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/physics.h"
#include "files/scene_writer.h"
#include "support/scene_builder.h"

namespace velk {
namespace {

using Rng = std::mt19937;

double Uniform(Rng& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}
int Int(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool Chance(Rng& rng, double p) { return Uniform(rng, 0, 1) < p; }

// A muscle speed: ordinary, negative, fractional (halves that round to even), beyond the
// single wrap, or not finite.
float Speed(Rng& rng) {
  static const float kSpeeds[] = {3,
                                  -3,
                                  2,
                                  2.5f,
                                  0.5f,
                                  -1.5f,
                                  7,
                                  -7.5f,
                                  0,
                                  -0.0f,
                                  199.5f,
                                  250,
                                  -437,
                                  1e9f,
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN()};
  if (Chance(rng, 0.3)) return static_cast<float>(Uniform(rng, -12, 12));
  return kSpeeds[Int(rng, 0, static_cast<int>(std::size(kSpeeds)) - 1)];
}

// The topology of a body: live vertex slots with gaps, and links between them (a few to a
// free slot, out of the table, or from a vertex to itself).
struct Body {
  Document doc;
  std::vector<int> live;
  bool explosive = false;
  // Every lane's speed whole and within -200..200: the cycle's whole-number path in every
  // lane at once, also when a lane's pause switches midway.
  bool wholeSpeeds = false;
};

Body RandomBody(Rng& rng) {
  Body b;
  const int nv = Int(rng, 1, 40);
  std::vector<int> slots(TableSize);
  for (int i = 0; i < TableSize; ++i) slots[i] = i + 1;
  std::shuffle(slots.begin(), slots.end(), rng);
  b.live.assign(slots.begin(), slots.begin() + nv);
  std::sort(b.live.begin(), b.live.end());
  const int freeSlot = slots[nv];  // never live
  for (int i : b.live) VertexAt(b.doc, i, {});
  b.explosive = Chance(rng, 0.2);
  const int nl = std::min(MaxLinks, Int(rng, 0, 3 * nv));
  for (int k = 0; k < nl; ++k) {
    int a = b.live[Int(rng, 0, nv - 1)];
    int c = b.live[Int(rng, 0, nv - 1)];
    const double odd = Uniform(rng, 0, 1);
    if (odd < 0.04)
      c = freeSlot;
    else if (odd < 0.06)
      c = Chance(rng, 0.5) ? 0 : 201;
    else if (odd < 0.08)
      a = -3;
    else if (odd < 0.12)
      c = a;
    LinkAt(b.doc, Int(rng, 1, MaxLinks), {.id1 = a, .id2 = c});
  }
  return b;
}

// One lane of a body: everything but the topology drawn afresh.
Document RandomLane(Rng& rng, const Body& body) {
  Document d = body.doc;
  for (int i = 1; i <= MaxVertices; ++i) {
    Vertex& v = d.Vertices[i];
    // Live vertices and the free slot a link may name alike; the box is 640 x 341 by
    // default, and a few start beyond a wall or the ceiling.
    v.X = static_cast<float>(Uniform(rng, -30, 670));
    v.Y = static_cast<float>(Chance(rng, 0.2) ? 0 : Uniform(rng, -20, 360));
    v.MomentX = Uniform(rng, -4, 4);
    v.MomentY = Uniform(rng, -4, 4);
    v.MomentC = Uniform(rng, -10, 10);
    const double w = Uniform(rng, 0, 1);
    v.Radius = static_cast<std::int16_t>(w < 0.6    ? 0
                                         : w < 0.85 ? Int(rng, 1, 30)
                                         : w < 0.97 ? -Int(rng, 1, 30)
                                                    : INT16_MIN);
    v.HasWheel = toFlag(v.Radius > 0 || Chance(rng, 0.05));
    v.heading = static_cast<float>(Uniform(rng, -20, 380));
    v.Released = Chance(rng, 0.1) ? kTrue : Chance(rng, 0.03) ? 1 : kFalse;
    if (Chance(rng, 0.15)) {
      // At rest exactly on a limit of the default box, of gravity or of the heading's
      // wrap, where only the strictness of a comparison decides.
      static const float kX[] = {0, 0.1f, 5, 636.9f, 637, 636.8999f};
      static const float kY[] = {0, 0.1f, 0.1000001f, 50, 334.9f, 335};
      static const float kHeading[] = {0, -0.0f, 360, 359.99997f, 1e-7f};
      v.X = kX[Int(rng, 0, 5)];
      v.Y = kY[Int(rng, 0, 5)];
      v.MomentX = v.MomentY = v.MomentC = 0;
      v.Radius = 0;
      v.heading = kHeading[Int(rng, 0, 4)];
    }
    // Negative zeros, which an addition of +0 would turn positive.
    if (Chance(rng, 0.1)) v.MomentX = -0.0;
    if (Chance(rng, 0.1)) v.MomentY = -0.0;
    if (d.Vertices[i].InUse != kTrue && !Chance(rng, 0.5)) v = Vertex{};
  }
  // A few vertices on top of another, so that their links have no length.
  for (std::size_t n = 1; n < body.live.size(); ++n)
    if (Chance(rng, 0.05)) {
      Vertex& v = d.Vertices[body.live[n]];
      const Vertex& u = d.Vertices[body.live[n - 1]];
      v.X = u.X;
      v.Y = u.Y;
      v.MomentX = u.MomentX;
      v.MomentY = u.MomentY;
    }
  for (int k = 1; k <= MaxLinks; ++k) {
    Link& l = d.Links[k];
    if (l.InUse != kTrue) continue;
    const Vertex& a = d.Vertices[validIndex(l.id1) ? l.id1 : 0];
    const Vertex& c = d.Vertices[validIndex(l.id2) ? l.id2 : 0];
    l.Leng = static_cast<float>(std::hypot(a.X - c.X, a.Y - c.Y) * Uniform(rng, 0.5, 1.5));
    l.Tens = static_cast<float>(body.explosive ? Uniform(rng, 1, 40) : Uniform(rng, 0.05, 1));
    if (Chance(rng, 0.03)) l.Leng = -l.Leng;
    // Timings in and beyond 0..200 so that every window applies somewhere in the cycle.
    l.timing = static_cast<std::int16_t>(Int(rng, -40, 240));
    const double s = Uniform(rng, 0, 1);
    l.pspan = static_cast<std::int16_t>(s < 0.05   ? 0
                                        : s < 0.08 ? -Int(rng, 1, 60)
                                                   : Int(rng, 1, 110));
    const double m = Uniform(rng, 0, 1);
    l.stren = m < 0.3 ? 0.0f : m < 0.35 ? -0.0f : static_cast<float>(Uniform(rng, -60, 60));
    l.pushr = static_cast<float>(Uniform(rng, -5, 5));
  }
  const double g = Uniform(rng, 0, 1);
  d.settings.Gravity = static_cast<float>(g < 0.1 ? -0.3 : g < 0.25 ? 0 : Uniform(rng, 0, 1));
  d.settings.Atmosphere = static_cast<float>(Chance(rng, 0.2) ? 0 : Uniform(rng, 0, 0.1));
  d.settings.WallBounce = static_cast<float>(Uniform(rng, 0, 1.2));
  d.settings.WallFriction = static_cast<float>(Uniform(rng, 0, 1));
  d.settings.Wind = static_cast<float>(Chance(rng, 0.5) ? 0 : Uniform(rng, -3, 3));
  d.settings.MuscleSpeed = Speed(rng);
  if (body.wholeSpeeds) {
    const float s = d.settings.MuscleSpeed;
    d.settings.MuscleSpeed =
        std::isfinite(s) ? std::clamp(std::nearbyint(s), -200.0f, 200.0f) : 200;
  }
  if (body.explosive) d.settings.Gravity = static_cast<float>(Uniform(rng, 0, 50));
  d.CyclePos = static_cast<std::int16_t>(Int(rng, 0, CycleLength));
  d.LastWallHit = static_cast<std::int16_t>(Int(rng, 0, 2));
  return d;
}

// A lane's window switches, pause, held vertex (live, free or none) and view.
PhysicsInputs RandomInputs(Rng& rng, const Body& body) {
  PhysicsInputs in;
  in.ceiling = Chance(rng, 0.7);
  in.walls = Chance(rng, 0.8);
  in.autoReverse = Chance(rng, 0.7);
  in.paused = Chance(rng, 0.2);
  const double h = Uniform(rng, 0, 1);
  in.heldVertex = static_cast<std::int16_t>(
      h < 0.25  ? body.live[Int(rng, 0, static_cast<int>(body.live.size()) - 1)]
      : h < 0.3 ? Int(rng, 1, MaxVertices)
                : 0);
  if (Chance(rng, 0.5)) SetInputsView(in, Int(rng, 50, 1000), Int(rng, 40, 600));
  return in;
}

bool Finite(const Document& d) {
  for (const Vertex& v : d.Vertices)
    if (v.InUse == kTrue && !(std::isfinite(v.X) && std::isfinite(v.Y) &&
                              std::isfinite(v.MomentX) && std::isfinite(v.MomentY)))
      return false;
  return true;
}

std::vector<BatchIsa> Variants() {
  std::vector<BatchIsa> v;
  for (BatchIsa isa : {BatchIsa::Baseline, BatchIsa::Avx2, BatchIsa::Avx512})
    if (BatchIsaSupported(isa)) v.push_back(isa);
  return v;
}

// What the random bodies must have exercised for the comparison to mean something.
struct Coverage {
  long reversals = 0, explodedLanes = 0, pausedLanes = 0, heldLanes = 0, wheelLanes = 0;
  long blockLanes = 0, onBlockLanes = 0;  // lanes among blocks, and those ending on a top
  long lanes = 0;
};

// Steps every lane alone and all together, once per instruction set; compares the full
// state (and the scene text) after steps 1, 10, 100 and 1000, and Auto Reverse's report
// after every step.
void CompareBody(unsigned seed, Coverage& cov) {
  Rng rng(seed);
  Body body = RandomBody(rng);
  body.wholeSpeeds = seed % 3 == 0;
  static const int kLaneCounts[] = {1, 3, 7, 8, 9, 13, 16, 17, 24};
  const int lanes = kLaneCounts[Int(rng, 0, static_cast<int>(std::size(kLaneCounts)) - 1)];
  std::vector<Document> start;
  for (int k = 0; k < lanes; ++k) start.push_back(RandomLane(rng, body));
  // Every other body among blocks, the same in every lane: thin, thick, touching and
  // overlapping ones over the box, a few whose faces lie on the box's limits.
  if (seed % 2 == 0) {
    std::vector<Block> blocks;
    const int n = Int(rng, 1, 60);
    for (int i = 0; i < n; ++i) {
      const bool thin = Chance(rng, 0.3);
      blocks.push_back({.X = static_cast<float>(Uniform(rng, -40, 660)),
                        .Y = static_cast<float>(Chance(rng, 0.3) ? 0 : Uniform(rng, -10, 300)),
                        .W = static_cast<float>(thin ? Uniform(rng, 1, 2) : Uniform(rng, 2, 120)),
                        .H = static_cast<float>(thin ? Uniform(rng, 1, 2) : Uniform(rng, 2, 80))});
      if (Chance(rng, 0.2) && i > 0)  // touching the block before, on its right
        blocks.back().X = blocks[i - 1].X + blocks[i - 1].W;
    }
    for (Document& d : start) d.Blocks.assign(blocks);
    cov.blockLanes += lanes;
  }
  // Shared inputs for some bodies, one set per lane for the others; new ones now and then.
  const bool shared = Chance(rng, 0.3);
  auto drawInputs = [&] {
    std::vector<PhysicsInputs> in;
    for (int k = 0; k < (shared ? 1 : lanes); ++k) in.push_back(RandomInputs(rng, body));
    return in;
  };
  std::vector<PhysicsInputs> in = drawInputs();

  const std::vector<BatchIsa> variants = Variants();
  std::vector<PhysicsBatch> batches(variants.size());
  for (PhysicsBatch& b : batches) ASSERT_TRUE(b.Load(start));
  std::vector<Document> single = start;
  for (int step = 1; step <= 1000; ++step) {
    if (step % 300 == 0) in = drawInputs();
    std::vector<bool> expected(lanes);
    int expectedCount = 0;
    for (int k = 0; k < lanes; ++k) {
      const PhysicsInputs& lin = in[shared ? 0 : k];
      expected[k] = Cycle_Physics(single[k], lin);
      expectedCount += expected[k];
      cov.reversals += expected[k];
      if (step == 1) {
        cov.pausedLanes += lin.paused;
        cov.heldLanes += lin.heldVertex != 0;
      }
    }
    for (std::size_t v = 0; v < variants.size(); ++v) {
      SCOPED_TRACE(BatchIsaName(variants[v]));
      ASSERT_EQ(batches[v].Step(in, variants[v]), expectedCount) << "step " << step;
      for (int k = 0; k < lanes; ++k)
        ASSERT_EQ(batches[v].reversed(k), expected[k]) << "lane " << k << " step " << step;
      if (step != 1 && step != 10 && step != 100 && step != 1000) continue;
      for (int k = 0; k < lanes; ++k) {
        Document got = start[k];
        batches[v].StoreLane(k, got);
        ASSERT_TRUE(got == single[k]) << "lane " << k << " of " << lanes << " step " << step;
        ASSERT_EQ(SceneText(got), SceneText(single[k])) << "lane " << k << " step " << step;
      }
    }
  }
  for (int k = 0; k < lanes; ++k) {
    cov.explodedLanes += !Finite(single[k]);
    bool wheel = false;
    for (int i : body.live) wheel |= single[k].Vertices[i].HasWheel == kTrue;
    cov.wheelLanes += wheel;
    bool onBlock = false;
    for (int i : body.live) {
      const Vertex& v = single[k].Vertices[i];
      onBlock |= v.Y > 1 && OnGround(v.X, v.Y, v.Radius, single[k].Blocks.index());
    }
    cov.onBlockLanes += onBlock;
  }
  cov.lanes += lanes;
}

TEST(BatchPhysics, LanesEqualSingleStepsOnRandomBodies) {
  Coverage cov;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    CompareBody(seed, cov);
    if (HasFatalFailure()) return;
  }
  // The bodies reached what they are meant to reach.
  EXPECT_GT(cov.reversals, 0);
  EXPECT_GT(cov.explodedLanes, 0);
  EXPECT_LT(cov.explodedLanes, cov.lanes / 2);
  EXPECT_GT(cov.pausedLanes, 0);
  EXPECT_GT(cov.heldLanes, 0);
  EXPECT_GT(cov.wheelLanes, 0);
  EXPECT_GT(cov.blockLanes, 0);
  EXPECT_GT(cov.onBlockLanes, 0);
}

// A muscle seen at every cycle position, forwards and backwards, in lanes that differ only
// in the muscle's timing, half-width and strength: the extension after each step matches.
TEST(BatchPhysics, MuscleWindowsAtEveryCyclePosition) {
  Document base;
  VertexAt(base, 1, {.X = 300, .Y = 100});
  VertexAt(base, 2, {.X = 360, .Y = 100});
  LinkAt(base, 1, {.id1 = 1, .id2 = 2, .Leng = 60, .Tens = 0.5f});
  base.settings.Gravity = 0;
  struct Muscle {
    int timing, pspan;
    float stren, speed;
  };
  const Muscle muscles[] = {
      {180, 40, 30, 1},   {10, 40, 30, 1},  {190, 40, -20, -1}, {0, 40, 12, 1},
      {200, 40, 12, -1},  {100, 100, 7, 1}, {100, 0, 30, 1},    {-20, 30, 9, 1},
      {230, 50, 9, -1},   {50, 150, 5, 1},  {150, -30, 5, 1},   {100, 1, 60, -1},
      {20, 60, -0.0f, 1}, {195, 10, 45, 1}, {5, 10, 45, -1},    {120, 80, 1.5f, 1},
  };
  std::vector<Document> lanes;
  for (const Muscle& m : muscles) {
    Document d = base;
    d.Links[1].timing = static_cast<std::int16_t>(m.timing);
    d.Links[1].pspan = static_cast<std::int16_t>(m.pspan);
    d.Links[1].stren = m.stren;
    d.settings.MuscleSpeed = m.speed;
    lanes.push_back(d);
  }
  PhysicsBatch batch;
  ASSERT_TRUE(batch.Load(lanes));
  const PhysicsInputs in{};
  long extended = 0;
  for (int step = 0; step < 2 * CycleLength + 5; ++step) {
    batch.Step(in);
    for (std::size_t k = 0; k < lanes.size(); ++k) {
      Cycle_Physics(lanes[k], in);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(batch.RowPushr(1)[k]),
                std::bit_cast<std::uint32_t>(lanes[k].Links[1].pushr))
          << "lane " << k << " step " << step;
      extended += lanes[k].Links[1].pushr != 0;
    }
  }
  EXPECT_GT(extended, 1000);
  for (std::size_t k = 0; k < lanes.size(); ++k) {
    Document got = lanes[k];
    batch.StoreLane(static_cast<int>(k), got);
    EXPECT_TRUE(got == lanes[k]) << "lane " << k;
  }
}

// Wheels resting where the sum X + R or Y + R of a contact test falls exactly halfway
// between two floats, or one double either side: the float rounding of the single step (a
// tie goes to the even float) decides the contact, and each lane must decide alike.
TEST(BatchPhysics, ContactsAtRoundingTies) {
  Document base;
  VertexAt(base, 1, {});
  base.settings.Gravity = 0;
  base.settings.Atmosphere = 0;
  std::vector<Document> lanes;
  std::vector<PhysicsInputs> inputs;
  for (int width : {640, 1000, 1601}) {
    PhysicsInputs in;
    SetInputsView(in, width, width / 2);
    const float walls[] = {static_cast<float>(static_cast<double>(in.RightWall) - 0.1f),
                           static_cast<float>(static_cast<double>(in.Ceiling) - 0.1f)};
    for (int side = 0; side < 2; ++side) {
      // Both neighbours of the limit c: the tie below and the tie above it.
      for (float other : {std::nextafter(walls[side], 0.0f), std::nextafter(walls[side], 1e9f)}) {
        const double mid = (static_cast<double>(walls[side]) + other) / 2;
        for (int radius : {128, 200, 255, 300, 1000}) {
          const float at = static_cast<float>(mid - radius);
          if (static_cast<double>(at) + radius != mid) continue;  // no float lands on the tie
          for (float pos : {std::nextafter(at, 0.0f), at, std::nextafter(at, 1e9f)}) {
            Document d = base;
            Vertex& v = d.Vertices[1];
            v.Radius = static_cast<std::int16_t>(radius);
            // Still across the surface, sliding along it: a contact spins the wheel.
            (side == 0 ? v.X : v.Y) = pos;
            (side == 0 ? v.Y : v.X) = 300;
            (side == 0 ? v.MomentY : v.MomentX) = 1;
            lanes.push_back(d);
            inputs.push_back(in);
          }
        }
      }
    }
  }
  ASSERT_GT(lanes.size(), 20u);
  PhysicsBatch batch;
  ASSERT_TRUE(batch.Load(lanes));
  std::vector<Document> single = lanes;
  long contacts = 0;
  for (int step = 0; step < 3; ++step) {
    batch.Step(inputs);
    for (std::size_t k = 0; k < lanes.size(); ++k) {
      Cycle_Physics(single[k], inputs[k]);
      Document got = lanes[k];
      batch.StoreLane(static_cast<int>(k), got);
      ASSERT_TRUE(got == single[k]) << "lane " << k << " step " << step;
      contacts += step == 0 && single[k].Vertices[1].MomentC != 0;
    }
  }
  // Some of the vertices touched the wall or the ceiling and some did not.
  EXPECT_GT(contacts, 0);
  EXPECT_LT(contacts, static_cast<long>(lanes.size()));
}

// NaNs of both signs. Where two NaNs that differ meet in a commutative operation, the result
// is the NaN of whichever operand the compiler put first, and the single step and the
// vector builds may order them differently. A NaN bounce reverses a wheel's velocities at
// two walls in one step (a wheel wider than the box), which a negation would turn into NaNs
// of both signs; and a NaN heading meets a NaN spin of the other sign. Each lane must be
// the single step, bit for bit, in every instruction set.
TEST(BatchPhysics, NaNsOfBothSignsComeOutAsTheSingleStepGivesThem) {
  volatile double zero = 0;
  const double nan = zero / zero;  // the processor's own NaN
  const float nanSingle = static_cast<float>(nan);
  struct Case {
    const char* name;
    Document doc;
    PhysicsInputs in;
    // What the single step's first step must show for the case to mean something.
    bool (*reached)(const Vertex&, double nan);
  };
  std::vector<Case> cases;
  {
    Case c{"a NaN bounce reverses a wide wheel at every surface", {}, {}, nullptr};
    VertexAt(c.doc, 1, {.X = 300, .Y = 150, .MomentX = 1, .MomentY = -1, .Radius = 400});
    c.doc.settings.WallBounce = nanSingle;
    // Both reversals keep the NaN as it is.
    c.reached = [](const Vertex& v, double n) {
      return std::bit_cast<std::uint64_t>(v.MomentX) == std::bit_cast<std::uint64_t>(n) &&
             std::bit_cast<std::uint64_t>(v.MomentY) == std::bit_cast<std::uint64_t>(n);
    };
    cases.push_back(c);
  }
  for (const bool positiveHeading : {true, false}) {
    Case c{positiveHeading ? "a positive NaN heading meets a negative NaN spin"
                           : "a negative NaN heading meets a positive NaN spin",
           {},
           {},
           nullptr};
    VertexAt(c.doc, 1,
             {.X = 300,
              .Y = 100,
              .MomentC = positiveHeading ? nan : -nan,
              .heading = positiveHeading ? -nanSingle : nanSingle});
    c.in.walls = c.in.ceiling = false;
    // A NaN heading comes out positive, whichever NaN the sum took.
    c.reached = [](const Vertex& v, double) {
      return std::isnan(v.heading) && !std::signbit(v.heading);
    };
    cases.push_back(c);
  }
  {
    Case c{"a wheel's spin negated at the floor meets a NaN heading of the other sign",
           {},
           {},
           nullptr};
    VertexAt(c.doc, 1, {.X = 300, .Y = 10, .MomentX = nan, .Radius = 20, .heading = nanSingle});
    c.in.walls = c.in.ceiling = false;
    c.reached = [](const Vertex& v, double) {
      return std::isnan(v.MomentC) && std::isnan(v.heading) && !std::signbit(v.heading);
    };
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const BatchIsa isa : Variants()) {
      SCOPED_TRACE(BatchIsaName(isa));
      const std::vector<Document> lanes(3, c.doc);
      PhysicsBatch batch;
      ASSERT_TRUE(batch.Load(lanes));
      Document single = c.doc;
      for (int step = 1; step <= 3; ++step) {
        Cycle_Physics(single, c.in);
        batch.Step(std::span<const PhysicsInputs>(&c.in, 1), isa);
        if (step == 1) {
          EXPECT_TRUE(c.reached(single.Vertices[1], nan));
        }
        for (int k = 0; k < batch.lanes(); ++k) {
          Document got = c.doc;
          batch.StoreLane(k, got);
          ASSERT_TRUE(got == single) << "lane " << k << " step " << step;
        }
      }
    }
  }
}

// Only documents of one topology share a batch; a refused load leaves the batch as it was.
TEST(BatchPhysics, LoadNeedsOneTopology) {
  Document a;
  VertexAt(a, 2, {.X = 10, .Y = 10});
  VertexAt(a, 5, {.X = 50, .Y = 10});
  LinkAt(a, 3, {.id1 = 2, .id2 = 5, .Leng = 40, .Tens = 0.5f});
  struct Case {
    const char* name;
    void (*change)(Document&);
    bool same;
  };
  const Case cases[] = {
      {"positions, velocities, muscles and settings differ",
       [](Document& d) {
         d.Vertices[2].X = 99;
         d.Vertices[5].MomentY = 3;
         d.Links[3].stren = 20;
         d.Links[3].Leng = 7;
         d.settings.MuscleSpeed = -1;
         d.CyclePos = 50;
       },
       true},
      {"a free slot's contents differ", [](Document& d) { d.Vertices[7].X = 5; }, true},
      {"another live vertex", [](Document& d) { VertexAt(d, 7, {}); }, false},
      {"a vertex freed", [](Document& d) { d.Vertices[5].InUse = kFalse; }, false},
      {"another live link", [](Document& d) { LinkAt(d, 4, {.id1 = 2, .id2 = 5}); }, false},
      {"a link's end", [](Document& d) { d.Links[3].id2 = 2; }, false},
      {"a link's ends swapped",
       [](Document& d) {
         d.Links[3].id1 = 5;
         d.Links[3].id2 = 2;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document b = a;
    c.change(b);
    EXPECT_EQ(SameTopology(a, b), c.same);
    PhysicsBatch batch;
    const Document one[] = {a};
    ASSERT_TRUE(batch.Load(one));
    const Document two[] = {a, b};
    EXPECT_EQ(batch.Load(two), c.same);
    EXPECT_EQ(batch.lanes(), c.same ? 2 : 1);
  }
  PhysicsBatch empty;
  EXPECT_FALSE(empty.Load(std::span<const Document>{}));
  EXPECT_EQ(empty.lanes(), 0);
  // Lanes share their blocks: documents with the same blocks load, others do not.
  Document withBlocks = a;
  withBlocks.Blocks.assign({{.X = 0, .Y = 0, .W = 30, .H = 5}});
  Document sameBlocks = a;
  sameBlocks.Blocks.assign({{.X = 0, .Y = 0, .W = 30, .H = 5}});
  Document otherBlocks = a;
  otherBlocks.Blocks.assign({{.X = 0, .Y = 0, .W = 30, .H = 6}});
  const Document blocked[] = {withBlocks, sameBlocks};
  EXPECT_TRUE(empty.Load(blocked));
  EXPECT_NE(empty.blocks(), nullptr);
  const Document mixed[] = {withBlocks, otherBlocks};
  EXPECT_FALSE(empty.Load(mixed));
  const Document some[] = {a, withBlocks};
  EXPECT_FALSE(empty.Load(some));
}

// The variant a name chooses (VELK_BATCH_ISA's values): each supported one by its name, the
// widest supported one for a name of none, of a variant this processor lacks, or none.
TEST(BatchPhysics, VariantChosenByName) {
  for (BatchIsa isa : {BatchIsa::Baseline, BatchIsa::Avx2, BatchIsa::Avx512}) {
    SCOPED_TRACE(BatchIsaName(isa));
    BatchIsa parsed = BatchIsa::Baseline;
    ASSERT_TRUE(BatchIsaFromName(BatchIsaName(isa), parsed));
    EXPECT_EQ(parsed, isa);
    EXPECT_EQ(ChosenBatchIsa(BatchIsaName(isa)), BatchIsaSupported(isa) ? isa : WidestBatchIsa());
  }
  for (const char* name : {"", "AVX2", "avx", "avx5120", "sse2"}) {
    SCOPED_TRACE(name);
    BatchIsa parsed = BatchIsa::Avx2;
    EXPECT_FALSE(BatchIsaFromName(name, parsed));
    EXPECT_EQ(parsed, BatchIsa::Avx2);
    EXPECT_EQ(ChosenBatchIsa(name), WidestBatchIsa());
  }
  EXPECT_EQ(ChosenBatchIsa(nullptr), WidestBatchIsa());
  EXPECT_TRUE(BatchIsaSupported(WidestBatchIsa()));
  EXPECT_TRUE(BatchIsaSupported(BestBatchIsa()));
}

}  // namespace
}  // namespace velk
