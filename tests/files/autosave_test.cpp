// The autosave policy: a changed document is written within the delay of its first change,
// however idle the window is, not more often, and an unchanged one never.
#include "files/autosave.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(Autosave, WritesAChangedDocumentOnceTheDelayHasPassed) {
  AutosavePolicy p;
  EXPECT_FALSE(p.due(1000, false));
  EXPECT_FALSE(p.due(2000, true));  // the first change seen
  EXPECT_FALSE(p.due(2000 + kAutosaveDelayMs - 1, true));
  EXPECT_TRUE(p.due(2000 + kAutosaveDelayMs, true));
  p.saved();
  // Changing all the time (a run): the next write waits a whole delay again.
  EXPECT_FALSE(p.due(2000 + kAutosaveDelayMs + 15, true));
  EXPECT_FALSE(p.due(2000 + 2 * kAutosaveDelayMs, true));
  EXPECT_TRUE(p.due(2015 + 2 * kAutosaveDelayMs, true));
}

TEST(Autosave, NothingToWriteWhenTheChangeWasUndone) {
  AutosavePolicy p;
  EXPECT_FALSE(p.due(0, true));
  EXPECT_FALSE(p.due(5000, false));  // back to what was written: nothing pending
  EXPECT_FALSE(p.due(5000 + kAutosaveDelayMs - 1, true));
  EXPECT_TRUE(p.due(5000 + 2 * kAutosaveDelayMs, true));
}

TEST(Autosave, TheTickMayWrap) {
  AutosavePolicy p;
  const std::uint32_t nearEnd = 0xFFFFFFFFu - 100;
  EXPECT_FALSE(p.due(nearEnd, true));
  EXPECT_FALSE(p.due(50, true));  // 151 ms later
  EXPECT_TRUE(p.due(nearEnd + kAutosaveDelayMs, true));
}

}  // namespace
}  // namespace velk
