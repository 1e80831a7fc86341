// Tests of the side-wall switch of the physics step: with the walls off a vertex passes the
// left and right edges of the view freely and Auto Reverse never fires, while the floor and
// the ceiling still act; away from the side walls the switch changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/model.h"
#include "core/physics.h"

namespace velk {
namespace {

// A document with default settings but no gravity, wind or air, and one vertex.
Document OneVertex(float x, float y, double mx, double my, std::int16_t radius) {
  Document d;
  d.settings.Gravity = 0;
  d.settings.Atmosphere = 0;
  d.settings.Wind = 0;
  Vertex& v = d.Vertices[1];
  v.InUse = kTrue;
  v.X = x;
  v.Y = y;
  v.MomentX = mx;
  v.MomentY = my;
  v.Radius = radius;
  v.HasWheel = toFlag(radius > 0);
  return d;
}

// The velocity across a surface after a contact: reversed and scaled by WallBounce 0.4.
double Bounced(double m) { return -(static_cast<double>(0.4f) * m); }
// The velocity along a surface after a contact of a vertex without a wheel (friction 0.7).
double Rubbed(double m) { return m * static_cast<double>(static_cast<float>(1.0 - 0.7f)); }

struct WallCase {
  const char* name;
  bool walls;
  float x, y;
  double mx, my;
  std::int16_t radius;
  // After one step in the 640 x 341 view (RightWall 637, Ceiling 335), Auto Reverse on:
  float X, Y;
  double MomentX, MomentY, MomentC;
  std::int16_t lastWallHit;
};

const WallCase kWallCases[] = {
    {"left wall on", true, 5, 100, -10, 2, 0, 0, 102, Bounced(-10), Rubbed(2), 0, 2},
    {"left wall off", false, 5, 100, -10, 2, 0, -5, 102, -10, 2, 0, 0},
    {"right wall on", true, 630, 100, 10, 2, 0, 637, 102, Bounced(10), Rubbed(2), 0, 1},
    {"right wall off", false, 630, 100, 10, 2, 0, 640, 102, 10, 2, 0, 0},
    // A wheel slides without friction and takes its spin from the wall; with the walls off
    // it keeps its spin of 0.
    {"wheel at left wall on", true, 30, 100, -10, 2, 25, 25, 102, Bounced(-10), 2, 2, 2},
    {"wheel at left wall off", false, 30, 100, -10, 2, 25, 20, 102, -10, 2, 0, 0},
    {"wheel at right wall on", true, 605, 100, 10, 2, 25, 612, 102, Bounced(10), 2, -2, 1},
    {"wheel at right wall off", false, 605, 100, 10, 2, 25, 615, 102, 10, 2, 0, 0},
    // Far outside the view the floor and the ceiling still hold the vertex.
    {"floor beyond the left edge", false, -500, 3, 1, -10, 0, -499, 0, Rubbed(1), Bounced(-10), 0,
     0},
    {"ceiling beyond the right edge", false, 900, 330, 1, 10, 0, 901, 335, Rubbed(1), Bounced(10),
     0, 0},
};

TEST(PhysicsWalls, ContactsTable) {
  for (const WallCase& c : kWallCases) {
    SCOPED_TRACE(c.name);
    Document d = OneVertex(c.x, c.y, c.mx, c.my, c.radius);
    PhysicsInputs in;
    in.walls = c.walls;
    const bool reversed = Cycle_Physics(d, in);
    const Vertex& v = d.Vertices[1];
    EXPECT_EQ(v.X, c.X);
    EXPECT_EQ(v.Y, c.Y);
    EXPECT_EQ(v.MomentX, c.MomentX);
    EXPECT_EQ(v.MomentY, c.MomentY);
    EXPECT_EQ(v.MomentC, c.MomentC);
    EXPECT_EQ(d.LastWallHit, c.lastWallHit);
    // Auto Reverse fires exactly at the first contact with a side wall.
    EXPECT_EQ(reversed, c.lastWallHit != 0);
    EXPECT_EQ(d.settings.MuscleSpeed, c.lastWallHit != 0 ? -3.0f : 3.0f);
  }
}

// A vertex beyond both side walls, run for many steps with Auto Reverse on: with the walls
// off neither the speed nor LastWallHit ever changes, whatever LastWallHit held before.
TEST(PhysicsWalls, NoAutoReverseWithoutWalls) {
  for (std::int16_t last : {0, 1, 2}) {
    SCOPED_TRACE(last);
    Document d = OneVertex(-50, 100, 0, 0, 0);
    d.Vertices[2] = d.Vertices[1];
    d.Vertices[2].X = 700;
    d.LastWallHit = last;
    PhysicsInputs in;
    in.walls = false;
    in.autoReverse = true;
    EXPECT_EQ(RunSteps(d, 50, in), 0u);
    EXPECT_EQ(d.LastWallHit, last);
    EXPECT_EQ(d.settings.MuscleSpeed, 3.0f);
    EXPECT_EQ(d.Vertices[1].X, -50.0f);
    EXPECT_EQ(d.Vertices[2].X, 700.0f);
  }
}

// A bot with a muscle, gravity and air that stays in the middle of the view: the side-wall
// switch changes no bit of it. The same bot placed against the left wall does differ.
TEST(PhysicsWalls, SwitchActsOnlyAtTheSideWalls) {
  auto bot = [](float left) {
    Document d;
    const float xs[] = {left, left + 60, left + 30};
    const float ys[] = {0, 0, 50};
    for (int i = 1; i <= 3; ++i) {
      Vertex& v = d.Vertices[i];
      v.InUse = kTrue;
      v.X = xs[i - 1];
      v.Y = ys[i - 1];
    }
    const int ends[][2] = {{1, 2}, {2, 3}, {3, 1}};
    for (int k = 1; k <= 3; ++k) {
      Link& l = d.Links[k];
      l.InUse = kTrue;
      l.id1 = static_cast<std::int16_t>(ends[k - 1][0]);
      l.id2 = static_cast<std::int16_t>(ends[k - 1][1]);
      l.Leng = k == 1 ? 60.0f : 58.3095f;
      l.Tens = 0.9f;
      l.timing = static_cast<std::int16_t>(40 * k);
      l.pspan = 40;
      l.stren = k == 1 ? 12.0f : 0.0f;
    }
    return d;
  };
  PhysicsInputs on;
  PhysicsInputs off;
  off.walls = false;

  Document middleOn = bot(290);
  Document middleOff = middleOn;
  float minX = 1e9f, maxX = -1e9f;
  for (int step = 0; step < 400; ++step) {
    Cycle_Physics(middleOn, on);
    Cycle_Physics(middleOff, off);
    for (int i = 1; i <= 3; ++i) {
      minX = std::min(minX, middleOn.Vertices[i].X);
      maxX = std::max(maxX, middleOn.Vertices[i].X);
    }
  }
  ASSERT_GT(minX, 1.0f);  // the bot never came near a side wall
  ASSERT_LT(maxX, 636.0f);
  EXPECT_NE(middleOn, bot(290));  // it moved
  EXPECT_EQ(middleOn, middleOff);

  Document leftOn = bot(0.5f);
  Document leftOff = leftOn;
  RunSteps(leftOn, 50, on);
  RunSteps(leftOff, 50, off);
  EXPECT_NE(leftOn, leftOff);
}

}  // namespace
}  // namespace velk
