#include "core/frame_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velk {
namespace {

// A fake platform: a clock that moves only when the loop waits or work takes time,
// and a log of what the loop did.
struct FakeHost : FrameHost {
  std::uint32_t now = 0;
  std::uint32_t workCost = 0;  // ms that each of the three steps takes
  std::vector<std::string> log;
  std::vector<std::uint32_t> waits;
  std::function<void(int)> onYield;  // gets the index of the yield within the frame
  int yieldIndex = 0;
  bool isClosed = false;

  std::uint32_t tick() override { return now; }
  void yield() override {
    log.push_back("yield");
    if (onYield) onYield(yieldIndex);
    ++yieldIndex;
  }
  void waitForEvents(std::uint32_t ms) override {
    waits.push_back(ms);
    now += ms;
  }
  bool closed() override { return isClosed; }
  void cycleMisc() override { step("misc"); }
  void cyclePhysics() override { step("physics"); }
  void cycleDisplay() override { step("display"); }
  void step(const char* name) {
    log.push_back(name);
    now += workCost;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& s : log) n += s == what;
    return n;
  }
};

TEST(FrameLoop, WaitTimeFollowsEditMode) {
  struct Case {
    std::uint8_t mode;
    float expected;
  };
  // 0 waits 15, 1 the start-up delay, any other value keeps the previous wait.
  const Case cases[] = {
      {ConstructMode, 15}, {SimulateMode, 25}, {7, 25}, {ConstructMode, 15}, {9, 15}};
  Scene s;
  FakeHost host;
  FrameLoop loop(s, host, 25);
  loop.start();
  for (const Case& c : cases) {
    s.doc.EditMode = c.mode;
    const std::uint32_t begin = s.view.LastTick;
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(loop.waitTime(), c.expected) << "mode " << int(c.mode);
    EXPECT_EQ(s.view.LastTick - begin, static_cast<std::uint32_t>(c.expected));
  }
}

TEST(FrameLoop, FirstFrameWithUnknownModeDoesNotWait) {
  Scene s;
  s.doc.EditMode = 5;
  FakeHost host;
  FrameLoop loop(s, host, 25);
  loop.start();
  ASSERT_TRUE(loop.frame());
  EXPECT_EQ(loop.waitTime(), 0);
  EXPECT_TRUE(host.waits.empty());
}

TEST(FrameLoop, TickWrapsModulo32Bits) {
  Scene s;
  FakeHost host;
  host.now = 0xFFFFFFF0u;  // 16 ms before the counter wraps
  FrameLoop loop(s, host, 25);
  loop.start();
  ASSERT_TRUE(loop.frame());
  // 15 ms later, across nothing yet; then the next frame crosses the wrap.
  EXPECT_EQ(s.view.LastTick, 0xFFFFFFFFu);
  ASSERT_TRUE(loop.frame());
  EXPECT_EQ(s.view.LastTick, 14u);  // 0xFFFFFFFF + 15, modulo 2^32
  std::uint32_t waited = 0;
  for (auto w : host.waits) waited += w;
  EXPECT_EQ(waited, 30u);
}

TEST(FrameLoop, OverrunningWorkStartsNextFrameAtOnceWithYields) {
  Scene s;
  FakeHost host;
  host.workCost = 10;  // 30 ms of work per frame against a 15 ms wait
  FrameLoop loop(s, host, 25);
  loop.start();
  ASSERT_TRUE(loop.frame());
  host.waits.clear();
  host.log.clear();
  ASSERT_TRUE(loop.frame());
  EXPECT_TRUE(host.waits.empty());
  // Still the yields of the wait pass (three) and around the steps (four).
  EXPECT_EQ(host.count("yield"), 7);
  EXPECT_EQ(host.count("misc"), 1);
  EXPECT_EQ(host.count("display"), 1);
}

TEST(FrameLoop, StepsRunInOrderWithPhysicsOnlyInSimulateMode) {
  Scene s;
  FakeHost host;
  FrameLoop loop(s, host, 25);
  loop.start();
  host.now = 100;  // the wait is over at once
  ASSERT_TRUE(loop.frame());
  EXPECT_EQ(host.count("physics"), 0);
  const std::vector<std::string> construct = {"yield", "yield", "yield",   "yield", "misc",
                                              "yield", "yield", "display", "yield"};
  EXPECT_EQ(host.log, construct);

  s.doc.EditMode = SimulateMode;
  host.log.clear();
  host.now += 100;
  ASSERT_TRUE(loop.frame());
  const std::vector<std::string> simulate = {"yield", "yield",   "yield", "yield",   "misc",
                                             "yield", "physics", "yield", "display", "yield"};
  EXPECT_EQ(host.log, simulate);
}

TEST(FrameLoop, ModeSwitchInYieldAfterMiscRunsPhysicsInSameFrame) {
  Scene s;
  FakeHost host;
  FrameLoop loop(s, host, 25);
  loop.start();
  host.now = 100;
  // Yields 0..2 belong to the wait, 3 precedes the upkeep, 4 follows it.
  host.onYield = [&](int i) {
    if (i == 4) s.doc.EditMode = SimulateMode;
  };
  ASSERT_TRUE(loop.frame());
  EXPECT_EQ(host.count("physics"), 1);
  // The wait of this frame was chosen before the switch.
  EXPECT_EQ(loop.waitTime(), 15);
}

TEST(FrameLoop, WaitNeverSpinsAndEndsOnTheDeadline) {
  Scene s;
  FakeHost host;
  FrameLoop loop(s, host, 25);
  loop.start();
  s.doc.EditMode = SimulateMode;
  ASSERT_TRUE(loop.frame());
  // One blocking wait for the whole time left, not a polling loop.
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_EQ(host.waits[0], 25u);
}

TEST(FrameLoop, ClosingDuringAYieldEndsTheLoop) {
  Scene s;
  FakeHost host;
  host.now = 100;
  host.onYield = [&](int i) {
    if (i == 3) host.isClosed = true;
  };
  FrameLoop loop(s, host, 25);
  loop.run();  // returns instead of running forever
  EXPECT_EQ(host.count("misc"), 0);
  EXPECT_EQ(host.count("display"), 0);
}

}  // namespace
}  // namespace velk
