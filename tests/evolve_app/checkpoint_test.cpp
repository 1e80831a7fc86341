// Tests of the checkpoint file: what is written reads back field for field, bytes of any
// kind included; a file cut short anywhere or with any byte changed is damaged, never read
// as another checkpoint; a checkpoint of another version, options or input is refused.
#include "evolve_app/checkpoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velk {
namespace {

Checkpoint Sample() {
  Checkpoint c;
  c.version = CheckpointVersion();
  c.options = 0x0123456789abcdefULL;
  c.input = 0xfedcba9876543210ULL;
  c.seconds = 12.5;
  c.log = "generation,evaluations,best,mean,seconds,rates\n0,8,-1.5,-3.25,0.010,800\n";
  c.state.generations = 1;
  c.state.evaluations = 8;
  c.state.bestScore = -0.1;  // no short decimal: read back to the bit
  c.state.best = {0, 200, -18, 19, 7, 100};
  c.state.islands = std::string(
      "\0\n\xff"
      "islands\nlog 3\n",
      17);
  return c;
}

TEST(CheckpointFile, ReadsBackWhatWasWritten) {
  const Checkpoint c = Sample();
  std::string error;
  const std::optional<Checkpoint> read = ParseCheckpoint(CheckpointBytes(c), &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->version, c.version);
  EXPECT_EQ(read->options, c.options);
  EXPECT_EQ(read->input, c.input);
  EXPECT_EQ(read->seconds, c.seconds);
  EXPECT_EQ(read->log, c.log);
  EXPECT_EQ(read->state.generations, c.state.generations);
  EXPECT_EQ(read->state.evaluations, c.state.evaluations);
  EXPECT_EQ(read->state.bestScore, c.state.bestScore);
  EXPECT_EQ(read->state.best, c.state.best);
  EXPECT_EQ(read->state.islands, c.state.islands);
  EXPECT_EQ(CheckpointBytes(*read), CheckpointBytes(c));
}

TEST(CheckpointFile, AnyCutOrChangedByteIsDamage) {
  const std::string bytes = CheckpointBytes(Sample());
  std::string error;
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(ParseCheckpoint(bytes.substr(0, size), &error)) << "cut at " << size;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x04);
    EXPECT_FALSE(ParseCheckpoint(changed, &error)) << "byte " << at;
  }
  EXPECT_FALSE(ParseCheckpoint(bytes + "x", &error));
  EXPECT_EQ(error, "is damaged");
  EXPECT_FALSE(ParseCheckpoint("generation,evaluations\n", &error));
  EXPECT_EQ(error, "is not a velk-evolve checkpoint");
}

TEST(CheckpointFile, OnlyTheSameVersionOptionsAndInputResume) {
  const Checkpoint c = Sample();
  EXPECT_FALSE(CheckpointMismatch(c, c.options, c.input));
  Checkpoint old = c;
  old.version = "0.0.1";
  const struct {
    const Checkpoint& checkpoint;
    std::uint64_t options, input;
    std::string why;
  } cases[] = {
      {old, c.options, c.input,
       std::string("was written by version 0.0.1 of velk-evolve, this is ") + CheckpointVersion()},
      {c, c.options + 1, c.input, "was written for other options"},
      {c, c.options, c.input ^ 1, "was written for another input"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(CheckpointMismatch(k.checkpoint, k.options, k.input), k.why);
}

}  // namespace
}  // namespace velk
