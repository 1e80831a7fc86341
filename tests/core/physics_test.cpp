// Tests of the physics step: the muscle cycle, the muscle extensions, the springs, gravity,
// wind, the contacts with their bounce, friction and wheel spin, Auto Reverse, held and
// released vertices, degenerate links, and a golden hash of a rich scene over 300 steps.
#include "core/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/model.h"
#include "support/scene_builder.h"

namespace velk {
namespace {

// A scene of the design size (RightWall 637, Ceiling 335) with default settings.
Scene MakeScene() {
  Scene s;
  SetViewGeometry(s.view, 640, 341);
  return s;
}

// No gravity, wind or air: only the effect under test moves anything.
void Still(Scene& s) {
  s.doc.settings.Gravity = 0;
  s.doc.settings.Atmosphere = 0;
  s.doc.settings.Wind = 0;
}

bool AllFinite(const Scene& s) {
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = s.doc.Vertices[i];
    if (v.InUse != kTrue) continue;
    for (double d : {double(v.X), double(v.Y), v.MomentX, v.MomentY, v.MomentC, double(v.heading)})
      if (!std::isfinite(d)) return false;
  }
  for (int k = 1; k <= MaxLinks; ++k)
    if (s.doc.Links[k].InUse == kTrue && !std::isfinite(s.doc.Links[k].pushr)) return false;
  return true;
}

// ---- Phase A: the muscle cycle ------------------------------------------------------------

struct CycleCase {
  const char* name;
  float speed;
  std::int16_t start;
  bool paused;
  std::vector<int> expected;  // CyclePos after each step
};

TEST(PhysicsCycle, AdvancesRoundsAndWraps) {
  const CycleCase cases[] = {
      {"speed 3 passes 198 to 1 (201 - 200)", 3, 192, false, {195, 198, 1, 4, 7}},
      {"speed 2 keeps 200, then 202 - 200", 2, 196, false, {198, 200, 2, 4}},
      {"speed 2.5 from even: 2.5 -> 2, 4.5 -> 4", 2.5f, 0, false, {2, 4, 6, 8, 10}},
      {"speed 2.5 from odd: 3.5 -> 4", 2.5f, 1, false, {4, 6, 8}},
      {"speed 0.5 never leaves an even value", 0.5f, 4, false, {4, 4, 4}},
      {"speed 0.5 from odd: 3.5 -> 4, then stays", 0.5f, 3, false, {4, 4}},
      {"speed 200: 200 kept, 400 - 200", 200, 0, false, {200, 200, 200}},
      {"speed 201: 201 -> 1, 202 -> 2", 201, 0, false, {1, 2, 3}},
      {"speed -3 wraps below 0, 0 kept", -3, 4, false, {1, 198, 195}},
      {"speed -3 reaches 0 exactly", -3, 6, false, {3, 0, 197}},
      {"speed -2.5: -2.5 -> -2, 195.5 -> 196", -2.5f, 0, false, {198, 196, 194, 192}},
      {"speed -200 from 0 gives 0", -200, 0, false, {0, 0}},
      {"paused cycle stays", 3, 50, true, {50, 50, 50}},
      // Beyond |200| the wrap repeats until the position is in range.
      {"speed 450: 450 -> 250 -> 50", 450, 0, false, {50, 100, 150, 200, 50}},
      {"speed -450: -450 -> -250 -> -50 -> 150", -450, 0, false, {150, 100, 50, 0, 150}},
      {"speed 1e9 lands on 200", 1e9f, 0, false, {200, 200}},
      {"speed -1e9 from 7 keeps 7", -1e9f, 7, false, {7, 7}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s = MakeScene();
    s.doc.settings.MuscleSpeed = c.speed;
    s.doc.CyclePos = c.start;
    for (int want : c.expected) {
      Cycle_Physics(s.doc, {.paused = c.paused});
      EXPECT_EQ(s.doc.CyclePos, want);
    }
  }
}

TEST(PhysicsCycle, ExtremeSpeedsStayInRange) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float speed :
       {3e38f, -3e38f, 123456.7f, -98765.4f, inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(speed);
    Scene s = MakeScene();
    s.doc.settings.MuscleSpeed = speed;
    s.doc.CyclePos = 37;
    for (int step = 0; step < 5; ++step) {
      Cycle_Physics(s.doc, {});
      EXPECT_GE(s.doc.CyclePos, 0);
      EXPECT_LE(s.doc.CyclePos, 200);
    }
  }
}

// ---- Phase B: muscle extension ------------------------------------------------------------

struct ExtensionCase {
  std::int16_t timing, pspan;
  float stren, leng;
  int from, to;  // CyclePos range, both ends included
  float pushr;
};

TEST(PhysicsMuscle, ExtensionWindows) {
  const ExtensionCase cases[] = {
      // timing 180, pspan 40, stren 30, Leng 100
      {180, 40, 30, 100, 180, 180, 100},  // peak
      {180, 40, 30, 100, 160, 160, 50},   // direct window, d = 20
      {180, 40, 30, 100, 200, 200, 50},   // direct window, d = 20
      {180, 40, 30, 100, 10, 10, 25},     // past the end, d = 30
      {180, 40, 30, 100, 19, 19, 2.5f},   // past the end, d = 39
      {180, 40, 30, 100, 20, 140, 0},     // outside every window (strict)
      // timing 10, pspan 40: direct window covers 0..49, the early start covers 171..200
      {10, 40, 30, 100, 180, 180, 25},  // before the start, d = 30
      {10, 40, 30, 100, 0, 0, 75},
      {10, 40, 30, 100, 49, 49, 2.5f},
      {10, 40, 30, 100, 10, 10, 100},
      {10, 40, 30, 100, 50, 170, 0},
      {10, 40, 30, 100, 171, 171, 2.5f},
      // a negative strength shortens the link
      {100, 20, -15, 60, 100, 100, -30},
      // pspan 0 gives no extension, even with a timing outside the cycle
      {100, 0, 30, 100, 0, 200, 0},
      {250, 0, 30, 100, 0, 200, 0},
      // pspan 150 overlaps the windows: the later window wins (d = 120, not 80)
      {100, 150, 30, 100, 20, 20, 20},
  };
  for (const ExtensionCase& c : cases) {
    for (int p = c.from; p <= c.to; ++p) {
      SCOPED_TRACE(testing::Message()
                   << "timing " << c.timing << " pspan " << c.pspan << " CyclePos " << p);
      Scene s = MakeScene();
      Still(s);
      s.doc.settings.MuscleSpeed = 0;
      s.doc.CyclePos = static_cast<std::int16_t>(p);
      VertexAt(s.doc, 1, {.X = 200, .Y = 100});
      VertexAt(s.doc, 2, {.X = 300, .Y = 100});
      LinkAt(s.doc, 1,
             {.id1 = 1,
              .id2 = 2,
              .Leng = c.leng,
              .Tens = 0.5f,
              .timing = c.timing,
              .pspan = c.pspan,
              .stren = c.stren});
      Cycle_Physics(s.doc, {});
      EXPECT_EQ(s.doc.Links[1].pushr, c.pushr);
    }
  }
}

// The rest length acts: Leng + pushr normally, plain Leng while paused (pushr still computed).
TEST(PhysicsMuscle, PausedUsesPlainLength) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    Scene s = MakeScene();
    Still(s);
    s.doc.settings.MuscleSpeed = 0;
    s.doc.CyclePos = 180;
    VertexAt(s.doc, 1, {.X = 200, .Y = 100});
    VertexAt(s.doc, 2, {.X = 300, .Y = 100});
    // L = 200 at the peak
    LinkAt(
        s.doc, 1,
        {.id1 = 1, .id2 = 2, .Leng = 100, .Tens = 0.5f, .timing = 180, .pspan = 40, .stren = 30});
    Cycle_Physics(s.doc, {.paused = paused});
    EXPECT_EQ(s.doc.Links[1].pushr, 100);
    // dist 100, L 200: r = -1, fx = -100, each end gets 50 * 0.5 = 25 apart.
    const double push = paused ? 0 : 25;
    EXPECT_EQ(s.doc.Vertices[1].MomentX, -push);
    EXPECT_EQ(s.doc.Vertices[2].MomentX, push);
    EXPECT_EQ(s.doc.Vertices[1].X, 200 - push);
  }
}

// ---- Phase B: springs -------------------------------------------------------------------

// Links act one after the other: the second link sees the velocity the first gave vertex 2.
// Positions only change in phase C.
TEST(PhysicsSpring, LaterLinksSeeEarlierVelocityChanges) {
  Scene s = MakeScene();
  Still(s);
  VertexAt(s.doc, 1, {.X = 100, .Y = 100});
  VertexAt(s.doc, 2, {.X = 200, .Y = 100});
  VertexAt(s.doc, 3, {.X = 300, .Y = 100});
  // dist 100, r 0.5, fx 50: 25 to each end
  LinkAt(s.doc, 1, {.id1 = 1, .id2 = 2, .Leng = 50, .Tens = 1});
  // predicted dist 125, r 0.2, fx 25: 12.5 to each end
  LinkAt(s.doc, 2, {.id1 = 2, .id2 = 3, .Leng = 100, .Tens = 1});
  Cycle_Physics(s.doc, {});
  EXPECT_EQ(s.doc.Vertices[1].MomentX, 25);
  EXPECT_EQ(s.doc.Vertices[2].MomentX, -12.5);
  EXPECT_EQ(s.doc.Vertices[3].MomentX, -12.5);
  EXPECT_EQ(s.doc.Vertices[1].X, 125);
  EXPECT_EQ(s.doc.Vertices[2].X, 187.5f);
  EXPECT_EQ(s.doc.Vertices[3].X, 287.5f);
  EXPECT_EQ(s.doc.Vertices[2].MomentY, 0);
}

struct DegenerateCase {
  const char* name;
  double offset;  // predicted separation of the two ends, upwards from the floor
};

// Coincident or nearly coincident predicted ends: no force, nothing non-finite.
TEST(PhysicsSpring, DegenerateLinksGiveNoForce) {
  const DegenerateCase cases[] = {
      {"same point, same velocity", 0},
      {"separation below the float range (dist 0 as float)", 1e-200},
      {"subnormal float distance, ratio beyond the float range", 1e-40},
  };
  for (const DegenerateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s = MakeScene();
    Still(s);
    VertexAt(s.doc, 1, {.X = 100, .Y = 0, .MomentX = 1});
    VertexAt(s.doc, 2, {.X = 100, .Y = 0, .MomentX = 1, .MomentY = c.offset});
    LinkAt(s.doc, 1, {.id1 = 1, .id2 = 2, .Leng = 50, .Tens = 0.9f});
    Cycle_Physics(s.doc, {});
    EXPECT_TRUE(AllFinite(s));
    for (int i : {1, 2}) {
      EXPECT_EQ(s.doc.Vertices[i].MomentX, double(0.3f));  // floor friction only
      EXPECT_EQ(s.doc.Vertices[i].X, 101);
      EXPECT_EQ(s.doc.Vertices[i].Y, 0);
    }
    EXPECT_EQ(s.doc.Vertices[1].MomentY, 0);
  }
}

// A live link naming a slot outside 1..200 is never used to reach the table.
TEST(PhysicsSpring, LinkEndOutsideTableIsSkipped) {
  Scene s = MakeScene();
  Still(s);
  VertexAt(s.doc, 1, {.X = 100, .Y = 100});
  LinkAt(s.doc, 1, {.id1 = 1, .id2 = 0, .Leng = 50, .Tens = 1});
  LinkAt(s.doc, 2, {.id1 = 1, .id2 = 201, .Leng = 50, .Tens = 1});
  LinkAt(s.doc, 3, {.id1 = -5, .id2 = 1, .Leng = 50, .Tens = 1});
  Cycle_Physics(s.doc, {});
  EXPECT_EQ(s.doc.Vertices[1].MomentX, 0);
  EXPECT_EQ(s.doc.Vertices[0].MomentX, 0);
}

// ---- Phase C: gravity, contacts, wheels ---------------------------------------------------

// Gravity acts only above 0.1f (strict): a vertex resting at Y 0 or at 0.1f stays put.
TEST(PhysicsGravity, StrictThresholdAtPointOneFloat) {
  Scene s = MakeScene();
  s.doc.settings.Atmosphere = 0;
  VertexAt(s.doc, 1, {.X = 100, .Y = 0});                           // resting on the floor
  VertexAt(s.doc, 2, {.X = 200, .Y = 0.1f});                        // exactly 0.1f: no gravity
  VertexAt(s.doc, 3, {.X = 300, .Y = std::nextafter(0.1f, 1.0f)});  // just above: gravity
  Cycle_Physics(s.doc, {});
  EXPECT_EQ(s.doc.Vertices[3].Y, 0);  // fell below the floor and was put back onto it
  EXPECT_EQ(s.doc.Vertices[3].MomentY, -(double(0.4f) * -(double(0.4f) * 1.5)));
  for (int step = 0; step < 50; ++step) Cycle_Physics(s.doc, {});
  EXPECT_EQ(s.doc.Vertices[1].X, 100);
  EXPECT_EQ(s.doc.Vertices[1].Y, 0);
  EXPECT_EQ(s.doc.Vertices[1].MomentX, 0);
  EXPECT_EQ(s.doc.Vertices[1].MomentY, 0);
  EXPECT_EQ(s.doc.Vertices[2].Y, 0.1f);
  EXPECT_EQ(s.doc.Vertices[2].MomentY, 0);
}

// A wheel resting on the floor is pulled down by gravity and lifted back every step.
TEST(PhysicsGravity, WheelOnFloorPulledDownAndLiftedBack) {
  Scene s = MakeScene();
  VertexAt(s.doc, 1, {.X = 100, .Y = 25, .Radius = 25});
  for (int step = 0; step < 20; ++step) {
    Cycle_Physics(s.doc, {});
    EXPECT_EQ(s.doc.Vertices[1].Y, 25);
    EXPECT_GT(s.doc.Vertices[1].MomentY, 0);  // the bounce sent it upwards again
  }
}

struct ContactCase {
  const char* name;
  float x, y;
  double mx, my;
  std::int16_t radius;
  float friction;  // WallFriction
  bool ceiling;
  float wantX, wantY;
  double wantMx, wantMy, wantMc;
};

// Gravity 0, Atmosphere 0, WallBounce 0.4: each contact sets the position, reverses and
// scales the velocity across, applies friction along, and sets the spin of a wheel.
TEST(PhysicsContact, Table) {
  const double b4 = 0.4f;  // WallBounce as stored
  const double k3 = 0.3f;  // (1 - 0.7f) formed as float
  const ContactCase cases[] = {
      {"floor, no wheel", 100, 5, 2, -10, 0, 0.7f, true, 102, 0, 2 * k3, b4 * 10, 0},
      {"floor, wheel keeps all horizontal speed", 100, 30, 2, -10, 25, 0.7f, true, 102, 25, 2,
       b4 * 10, -2},
      // (1 - c) as float: 1 - 1e-9f rounds to 1, so the velocity along is kept exactly.
      {"floor, (1 - c) formed as float", 100, 5, 2, -10, 0, 1e-9f, true, 102, 0, 2, b4 * 10, 0},
      {"floor, within 0.1 while moving away is sent back", 100, 0.05f, 0, 0.01, 0, 0.7f, true, 100,
       0, 0, -(b4 * 0.01), 0},
      {"floor boundary Y - R = 0.1f is no contact", 100, 0.1f, 0, 0, 0, 0.7f, true, 100, 0.1f, 0, 0,
       0},
      {"left wall, no wheel", 3, 100, -5, 2, 0, 0.7f, true, 0, 102, b4 * 5, 2 * k3, 0},
      {"left wall, wheel spin = MomentY", 27, 100, -5, 2, 25, 0.7f, true, 25, 102, b4 * 5, 2, 2},
      {"left wall boundary X - R = 0.1f", 0.1f, 100, 0, 0, 0, 0.7f, true, 0.1f, 100, 0, 0, 0},
      {"right wall, no wheel", 635, 100, 5, 2, 0, 0.7f, true, 637, 102, -(b4 * 5), 2 * k3, 0},
      {"right wall, wheel spin = -MomentY", 610, 100, 5, 2, 25, 0.7f, true, 612, 102, -(b4 * 5), 2,
       -2},
      {"right wall boundary X + R = 636.9f", 636.9f, 100, 0, 0, 0, 0.7f, true, 636.9f, 100, 0, 0,
       0},
      {"ceiling", 100, 333, 2, 5, 0, 0.7f, true, 102, 335, 2 * k3, -(b4 * 5), 0},
      {"ceiling, wheel spin = MomentX", 100, 308, 2, 5, 25, 0.7f, true, 102, 310, 2, -(b4 * 5), 2},
      {"ceiling unchecked lets the vertex rise", 100, 333, 2, 5, 0, 0.7f, false, 102, 338, 2, 5, 0},
      {"corner: floor then left wall on the values left", 2, 2, -5, -5, 0, 0.7f, true, 0, 0,
       b4 * (5 * k3), (b4 * 5) * k3, 0},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s = MakeScene();
    Still(s);
    s.doc.settings.WallFriction = c.friction;
    VertexAt(s.doc, 1, {.X = c.x, .Y = c.y, .MomentX = c.mx, .MomentY = c.my, .Radius = c.radius});
    Cycle_Physics(s.doc, {.ceiling = c.ceiling, .autoReverse = false});
    const Vertex& v = s.doc.Vertices[1];
    EXPECT_EQ(v.X, c.wantX);
    EXPECT_EQ(v.Y, c.wantY);
    EXPECT_EQ(v.MomentX, c.wantMx);
    EXPECT_EQ(v.MomentY, c.wantMy);
    EXPECT_EQ(v.MomentC, c.wantMc);
  }
}

TEST(PhysicsContact, CeilingUncheckedRisesWithoutLimit) {
  Scene s = MakeScene();
  Still(s);
  VertexAt(s.doc, 1, {.X = 100, .Y = 300, .MomentY = 10});
  for (int step = 0; step < 100; ++step) Cycle_Physics(s.doc, {.ceiling = false});
  EXPECT_EQ(s.doc.Vertices[1].Y, 1300);
  EXPECT_EQ(s.doc.Vertices[1].MomentY, 10);
}

// A negative radius behaves after one step exactly like the positive radius with a wheel.
TEST(PhysicsWheel, NegativeRadiusTurnsPositive) {
  Scene neg = MakeScene();
  Scene pos = MakeScene();
  VertexAt(neg.doc, 1, {.X = 300, .Y = 10, .MomentX = 1.5, .MomentY = -2, .Radius = -25});
  VertexAt(pos.doc, 1, {.X = 300, .Y = 10, .MomentX = 1.5, .MomentY = -2, .Radius = 25});
  Cycle_Physics(neg.doc, {});
  Cycle_Physics(pos.doc, {});
  const Vertex& a = neg.doc.Vertices[1];
  const Vertex& b = pos.doc.Vertices[1];
  EXPECT_EQ(a.Radius, 25);
  EXPECT_EQ(a.HasWheel, kTrue);
  EXPECT_EQ(a.Y, 25);
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Y, b.Y);
  EXPECT_EQ(a.MomentX, b.MomentX);
  EXPECT_EQ(a.MomentY, b.MomentY);
  EXPECT_EQ(a.MomentC, b.MomentC);
  EXPECT_EQ(a.heading, b.heading);

  // The most negative radius has no 16-bit absolute value; it saturates.
  Scene edge = MakeScene();
  VertexAt(edge.doc, 1, {.X = 300, .Y = 10, .Radius = INT16_MIN});
  Cycle_Physics(edge.doc, {});
  EXPECT_EQ(edge.doc.Vertices[1].Radius, INT16_MAX);
  EXPECT_EQ(edge.doc.Vertices[1].HasWheel, kTrue);
}

struct HeadingCase {
  float heading;
  double spin;
  float want;
};

TEST(PhysicsWheel, HeadingWrapsOnceEachWay) {
  const HeadingCase cases[] = {
      {350, 15, 5},    {359, 1, 360},   {360, 0, 360},
      {10, -15, 355},  {1, -1, 0},      {0, 0, 0},
      {350, 400, 390}, {10, -400, -30}, {100, 0.1, static_cast<float>(100.1)},
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heading << " + " << c.spin);
    Scene s = MakeScene();
    Still(s);
    // In the air, touching nothing.
    Vertex& v = VertexAt(
        s.doc, 1, {.X = 300, .Y = 150, .MomentC = c.spin, .Radius = 25, .heading = c.heading});
    Cycle_Physics(s.doc, {});
    EXPECT_EQ(v.heading, c.want);
    EXPECT_EQ(v.MomentC, c.spin);  // a wheel off every surface keeps its spin
  }
}

// ---- Auto Reverse -------------------------------------------------------------------------

struct ReverseCase {
  const char* name;
  bool autoReverse;
  std::int16_t lastWallHit;     // before the first step
  std::vector<float> walls;     // X of a vertex per step: 0 touches the left wall, 637 the right
  std::vector<float> speeds;    // MuscleSpeed after each step
  std::vector<bool> rewritten;  // result of each step
  std::int16_t finalWall;
};

TEST(PhysicsAutoReverse, Table) {
  const ReverseCase cases[] = {
      {"left once, repeated left contacts change nothing",
       true,
       0,
       {0, 0, 0},
       {-3, -3, -3},
       {true, false, false},
       2},
      {"left, then right reverses again",
       true,
       0,
       {0, 300, 637, 637},
       {-3, -3, 3, 3},
       {true, false, true, false},
       1},
      {"right first", true, 0, {637, 0}, {-3, 3}, {true, true}, 2},
      {"unchecked: no contact changes the speed",
       false,
       0,
       {0, 637, 0},
       {3, 3, 3},
       {false, false, false},
       0},
      {"LastWallHit 2 from an earlier scene: left does not reverse, right does",
       true,
       2,
       {0, 637},
       {3, -3},
       {false, true},
       1},
  };
  for (const ReverseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s = MakeScene();
    Still(s);
    s.doc.LastWallHit = c.lastWallHit;
    for (size_t step = 0; step < c.walls.size(); ++step) {
      VertexAt(s.doc, 1, {.X = c.walls[step], .Y = 100});
      const std::int16_t before = s.doc.CyclePos;
      const float oldSpeed = s.doc.settings.MuscleSpeed;
      EXPECT_EQ(Cycle_Physics(s.doc, {.ceiling = true, .autoReverse = c.autoReverse}),
                c.rewritten[step]);
      EXPECT_EQ(s.doc.settings.MuscleSpeed, c.speeds[step]);
      // This step's cycle still ran with the speed it started with.
      EXPECT_EQ((s.doc.CyclePos - before - static_cast<int>(oldSpeed)) % 200, 0);
    }
    EXPECT_EQ(s.doc.LastWallHit, c.finalWall);
  }
}

// Two vertices at opposite walls in one step: both reverse, in slot order.
TEST(PhysicsAutoReverse, BothWallsInOneStep) {
  Scene s = MakeScene();
  Still(s);
  VertexAt(s.doc, 1, {.X = 637, .Y = 100});
  VertexAt(s.doc, 2, {.X = 0, .Y = 100});
  EXPECT_TRUE(Cycle_Physics(s.doc, {}));
  EXPECT_EQ(s.doc.settings.MuscleSpeed, 3);
  EXPECT_EQ(s.doc.LastWallHit, 2);  // the left wall, vertex 2, came last
}

// The window's inputs of a scene take the side walls from its document, the rest as the
// inputs of its interaction state and view.
TEST(PhysicsWalls, WindowInputsOfASceneFollowItsDocumentsWalls) {
  Scene s = MakeScene();
  s.interaction.Paused = kTrue;
  for (bool walls : {true, false}) {
    s.doc.SideWalls = walls;
    const PhysicsInputs in = WindowInputs(s, false, true);
    PhysicsInputs want = WindowInputs(s.interaction, s.view, false, true);
    want.walls = walls;
    EXPECT_EQ(in.walls, walls);
    EXPECT_EQ(in.ceiling, want.ceiling);
    EXPECT_EQ(in.autoReverse, want.autoReverse);
    EXPECT_EQ(in.paused, true);
    EXPECT_EQ(in.RightWall, want.RightWall);
    EXPECT_EQ(in.Ceiling, want.Ceiling);
  }
}

// ---- Held and released vertices -----------------------------------------------------------

TEST(PhysicsMouse, HeldVertexStaysStillButPullsAndIsPutBack) {
  Scene s = MakeScene();
  s.interaction.DragState = Dragging;
  s.interaction.HeldVertex = 1;
  VertexAt(s.doc, 1, {.X = 100, .Y = -5, .MomentX = 3, .MomentY = 4});  // dragged below the floor
  VertexAt(s.doc, 2, {.X = 300, .Y = 100});
  LinkAt(s.doc, 1, {.id1 = 1, .id2 = 2, .Leng = 100, .Tens = 0.5f});
  Cycle_Physics(s.doc, WindowInputs(s.interaction, s.view, true, true));
  EXPECT_EQ(s.doc.Vertices[1].X, 100);
  EXPECT_EQ(s.doc.Vertices[1].Y, 0);  // back onto the floor
  EXPECT_EQ(s.doc.Vertices[1].MomentX, 0);
  EXPECT_EQ(s.doc.Vertices[1].MomentY, -0.0);
  EXPECT_LT(s.doc.Vertices[2].MomentX, 0);  // its link still pulls the other end

  // The same vertex is free when the mouse is not dragging.
  Scene t = MakeScene();
  t.interaction.DragState = LinkPicked;
  t.interaction.HeldVertex = 1;
  VertexAt(t.doc, 1, {.X = 100, .Y = 100, .MomentX = 3, .MomentY = 4});
  Cycle_Physics(t.doc, WindowInputs(t.interaction, t.view, true, true));
  EXPECT_NE(t.doc.Vertices[1].MomentX, 0);
  EXPECT_NE(t.doc.Vertices[1].X, 100);
}

// A released vertex starts from rest: gravity and link forces of the step are discarded,
// the wind of the step is kept, the spin too; the flag lasts one step.
TEST(PhysicsMouse, ReleasedVertexStartsFromRest) {
  Scene s = MakeScene();
  s.doc.settings.Wind = 10;
  s.doc.settings.Atmosphere = 0;
  Vertex& v = VertexAt(s.doc, 1, {.X = 100, .Y = 100, .MomentX = 5, .MomentY = 5, .MomentC = 7});
  v.Released = kTrue;
  VertexAt(s.doc, 2, {.X = 300, .Y = 100});
  LinkAt(s.doc, 1, {.id1 = 1, .id2 = 2, .Leng = 100, .Tens = 0.5f});
  Cycle_Physics(s.doc, {});
  EXPECT_EQ(v.Released, kFalse);
  EXPECT_EQ(v.MomentX, 1);  // Wind / 10 only
  EXPECT_EQ(v.MomentY, 0);
  EXPECT_EQ(v.MomentC, 7);
  EXPECT_EQ(v.X, 101);
  EXPECT_EQ(v.Y, 100);
  Cycle_Physics(s.doc, {});
  EXPECT_LT(v.MomentY, 0);  // the next step has gravity again
}

// ---- Robustness ---------------------------------------------------------------------------

// A stiff lattice (Tens 50) explodes; with the ceiling the box keeps every value finite.
// Run under the sanitizer build to see no undefined behaviour either.
TEST(PhysicsRobust, ExplodingSceneStaysFinite) {
  for (bool ceiling : {true, false}) {
    SCOPED_TRACE(ceiling ? "ceiling" : "no ceiling");
    Scene s = MakeScene();
    int n = 0;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c)
        VertexAt(s.doc, ++n,
                 {.X = static_cast<float>(200 + 20 * c),
                  .Y = static_cast<float>(50 + 20 * r),
                  .MomentX = static_cast<double>(c - 2),
                  .MomentY = static_cast<double>(r - 2)});
    int k = 0;
    for (int i = 1; i <= n; ++i) {
      if (i % 5 != 0)
        LinkAt(s.doc, ++k,
               {.id1 = i,
                .id2 = i + 1,
                .Leng = 15,
                .Tens = 50,
                .timing = 60,
                .pspan = 40,
                .stren = 30});
      if (i + 5 <= n) LinkAt(s.doc, ++k, {.id1 = i, .id2 = i + 5, .Leng = 25, .Tens = 50});
    }
    for (int step = 0; step < 2000; ++step) Cycle_Physics(s.doc, {.ceiling = ceiling});
    for (int i = 1; i <= n; ++i) {
      const Vertex& v = s.doc.Vertices[i];
      EXPECT_FALSE(std::isnan(v.X) || std::isnan(v.Y) || std::isnan(v.MomentX) ||
                   std::isnan(v.MomentY));
      EXPECT_TRUE(v.X >= 0 && v.X <= 637);
      EXPECT_GE(v.Y, 0);
    }
    if (ceiling) {
      EXPECT_TRUE(AllFinite(s));
    }
  }
}

// ---- Golden determinism -------------------------------------------------------------------

// FNV-1a, 64 bits, over raw bytes.
struct Fnv {
  std::uint64_t h = 14695981039346656037ull;
  template <class T>
  void add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
};

std::uint64_t HashScene(const Scene& s) {
  Fnv f;
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = s.doc.Vertices[i];
    if (v.InUse != kTrue) continue;
    f.add(i);
    f.add(v.Released), f.add(s.interaction.Selected[i]), f.add(v.InUse), f.add(v.X), f.add(v.Y);
    f.add(v.MomentX), f.add(v.MomentY), f.add(v.MomentC), f.add(v.Radius), f.add(v.HasWheel);
    f.add(v.heading), f.add(v.phase);
  }
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = s.doc.Links[k];
    if (l.InUse != kTrue) continue;
    f.add(k);
    f.add(l.InUse), f.add(l.id1), f.add(l.id2), f.add(l.Leng), f.add(l.Tens), f.add(l.timing);
    f.add(l.pspan), f.add(l.stren), f.add(l.pushr), f.add(l.lastlen), f.add(s.handles[k].X);
    f.add(s.handles[k].Y), f.add(l.phase);
  }
  f.add(s.doc.CyclePos), f.add(s.doc.LastWallHit), f.add(s.doc.settings.MuscleSpeed);
  return f.h;
}

// A rich scene: a muscled lattice walker against the left wall, a two-wheeled cart, a
// pendulum near the ceiling, a vertex near the right wall, crossing links, free slots with
// junk between live ones, non-default settings, wind, and a vertex held by the mouse.
Scene GoldenScene() {
  Scene s = MakeScene();
  s.doc.settings = {.Gravity = 0.55f,
                    .Atmosphere = 0.02f,
                    .WallBounce = 0.55f,
                    .WallFriction = 0.6f,
                    .Wind = -1,
                    .DefaultTension = 0.7f,
                    .MuscleSpeed = 2.5f};
  s.doc.CyclePos = 37;
  s.interaction.DragState = Dragging;
  s.interaction.HeldVertex = 20;
  // Walker: 3 x 4 lattice starting 4 px from the left wall.
  int n = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      VertexAt(s.doc, ++n,
               {.X = 4.5f + 31.25f * c,
                .Y = 0.3f + 27.5f * r,
                .MomentX = 0.125 * c,
                .MomentY = -0.25 * r});
  int k = 0;
  const std::int16_t timings[] = {0, 60, 120, 180, 199, 33};
  const std::int16_t spans[] = {10, 40, 100, 25, 60, 5};
  const float strengths[] = {30, -20, 15.5f, 45, -7.25f, 12};
  for (int i = 1; i <= 12; ++i) {
    if (i % 4 != 0) LinkAt(s.doc, ++k, {.id1 = i, .id2 = i + 1, .Leng = 31.25f, .Tens = 0.8f});
    if (i + 4 <= 12) {
      const int m = k % 6;
      LinkAt(s.doc, ++k,
             {.id1 = i,
              .id2 = i + 4,
              .Leng = 27.5f,
              .Tens = 0.6f,
              .timing = timings[m],
              .pspan = spans[m],
              .stren = strengths[m]});
    }
  }
  // Crossing diagonals.
  LinkAt(s.doc, ++k,
         {.id1 = 1, .id2 = 6, .Leng = 41.6f, .Tens = 0.5f, .timing = 90, .pspan = 30, .stren = 20});
  LinkAt(
      s.doc, ++k,
      {.id1 = 2, .id2 = 5, .Leng = 41.6f, .Tens = 0.5f, .timing = 150, .pspan = 70, .stren = -10});
  LinkAt(s.doc, ++k, {.id1 = 7, .id2 = 12, .Leng = 41.6f, .Tens = 0.9f});
  // Cart: two wheels (one stored with a negative radius) and a body vertex.
  VertexAt(s.doc, 14, {.X = 300, .Y = 40, .MomentX = -1.5, .Radius = 25});
  VertexAt(s.doc, 15, {.X = 380, .Y = 60, .Radius = -18});
  VertexAt(s.doc, 16, {.X = 340, .Y = 95, .MomentX = 0.75, .MomentY = 2});
  LinkAt(s.doc, 21,
         {.id1 = 14, .id2 = 15, .Leng = 80, .Tens = 0.9f, .timing = 100, .pspan = 50, .stren = 25});
  LinkAt(s.doc, 22, {.id1 = 14, .id2 = 16, .Leng = 55, .Tens = 0.9f});
  LinkAt(s.doc, 24, {.id1 = 15, .id2 = 16, .Leng = 50, .Tens = 0.9f});
  // Pendulum under the ceiling, released this step; its wheel spins.
  VertexAt(s.doc, 17, {.X = 500, .Y = 334.95f, .MomentY = 1.5}).Released = kTrue;
  VertexAt(s.doc, 18, {.X = 540, .Y = 300, .MomentX = 3, .MomentC = 7.5, .Radius = 12});
  LinkAt(s.doc, 25,
         {.id1 = 17, .id2 = 18, .Leng = 60, .Tens = 0.4f, .timing = 10, .pspan = 40, .stren = 30});
  // Near the right wall, and the held vertex linked to it.
  VertexAt(s.doc, 19, {.X = 636.95f, .Y = 150, .MomentX = 6});
  VertexAt(s.doc, 20, {.X = 600, .Y = 170});
  LinkAt(s.doc, 30,
         {.id1 = 19, .id2 = 20, .Leng = 30, .Tens = 0.7f, .timing = 195, .pspan = 20, .stren = 60});
  // Free slots with junk that must not take part.
  VertexAt(s.doc, 13, {.X = 1, .Y = 2, .MomentX = 3, .MomentY = 4}).InUse = kFalse;
  LinkAt(s.doc, 23, {.id1 = 13, .id2 = 1, .Leng = 5, .Tens = 99}).InUse = kFalse;
  return s;
}

// The 300-step hash of the golden scene was taken from the optimised build and equals the
// Debug build's. The physics is defined to the bit, so a change of compiler, flags or code
// that alters a single bit of any field (for instance a dropped 32-bit rounding, a fused
// multiply-add or a reordered sum) must fail this test loudly.
TEST(PhysicsGolden, RichSceneHash) {
  Scene s = GoldenScene();
  int reversals = 0;
  const PhysicsInputs in =
      WindowInputs(s.interaction, s.view, true, true);  // the held vertex 20, the 640 x 341 view
  for (int step = 0; step < 300; ++step) reversals += Cycle_Physics(s.doc, in);
  EXPECT_TRUE(AllFinite(s));
  EXPECT_GE(reversals, 2);  // the scene exercises Auto Reverse at both walls
  EXPECT_EQ(HashScene(s), 0x2c4214f04e1b4299ull) << std::hex << "0x" << HashScene(s);
}

}  // namespace
}  // namespace velk
