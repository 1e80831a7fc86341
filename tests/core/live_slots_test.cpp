// The physics step visits only the live slots, taken once per run of steps: after any
// sequence of adds and deletes the lists name exactly the live slots in ascending order,
// and a run of steps gives bit for bit what single steps give.
#include <gtest/gtest.h>

#include <random>

#include "core/construct.h"
#include "core/physics.h"

namespace velk {
namespace {

TEST(LiveSlots, ListsFollowAddsAndDeletesAndRunsEqualSingleSteps) {
  std::mt19937 rng(20261222);
  Scene s;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    // A random burst of adds, links and deletes, leaving free slots between live ones.
    for (int op = 0; op < 25; ++op) {
      const int what = static_cast<int>(rng() % 4);
      const int a = 1 + static_cast<int>(rng() % MaxVertices);
      const int b = 1 + static_cast<int>(rng() % MaxVertices);
      if (what == 0 || what == 1)
        PlaceVertex(s.doc, {.X = 20.0f + rng() % 600,
                            .Y = 5.0f + rng() % 300,
                            .MomentX = 0.25 * (rng() % 5),
                            .MomentC = 1.5,
                            .Radius = static_cast<std::int16_t>(rng() % 3 == 0 ? 10 : 0),
                            .phase = 1});
      else if (what == 2 && s.doc.Vertices[a].InUse == kTrue && s.doc.Vertices[b].InUse == kTrue)
        AddLink(s, a, b);
      else
        DeleteVertex(s.doc, a);
    }
    LiveSlots live;
    CollectLiveSlots(s.doc, live);
    int v = 0, l = 0;
    for (int i = 1; i <= TableSize; ++i) {
      if (s.doc.Vertices[i].InUse == kTrue) {
        ASSERT_LT(v, live.vertexCount);
        EXPECT_EQ(live.vertices[v++], i);
      }
      if (s.doc.Links[i].InUse == kTrue) {
        ASSERT_LT(l, live.linkCount);
        EXPECT_EQ(live.links[l++], i);
      }
    }
    EXPECT_EQ(v, live.vertexCount);
    EXPECT_EQ(l, live.linkCount);

    Document single = s.doc;
    for (int step = 0; step < 30; ++step) Cycle_Physics(single, {});
    Document run = s.doc;
    RunSteps(run, 30, {});
    EXPECT_TRUE(run == single);
    s.doc = run;
  }
}

}  // namespace
}  // namespace velk
