// Tests of the velk-evolve program from the outside: the same input, options and seed give
// the same bytes on 1 and 8 threads; the best scene differs from the input only in the
// chosen links' muscle fields; replaying it through velk-sim --report gives the reported
// score; --keep-height holds; bad use exits 2 and a failed write 1, with nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "evolve_program.h"
#include "scene_records.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::Quote;
using test::ReadFile;
using test::TrialPart;
using test::WithoutSeconds;

const std::string kWalker = std::string(VELK_SOURCE_DIR) + "/presets/Walker.velk";
const std::string kJumper = std::string(VELK_SOURCE_DIR) + "/presets/Jumper.velk";
// Small searches: a few hundred trials of a few hundred steps, on one island (ten
// generations of 16) or on four (ten generations of 4 x 8).
const std::string kSmall = " --steps 200 --budget 160 --population 16 --islands 1";
const std::string kSmallIslands = " --steps 200 --budget 320 --population 8 --islands 4";

class EvolveProgram : public test::ProgramTest {};

TEST_F(EvolveProgram, SameBytesOnOneThreadOfSingleStepsAndEightOfLanes) {
  const struct {
    std::string args;
    const char* lastRow;  // the log's last row up to its best score
  } cases[] = {
      {"--goal walk --algorithm gaco" + kSmall, "\n9,160,"},
      {"--goal walk-left --algorithm pso_gen --keep-height 0.5 --seed 9" + kSmall, "\n9,160,"},
      {"--goal walk --algorithm random --links all --seed 4" + kSmall, "\n9,160,"},
      // Islands: one batch per generation of all four, a migration after generation 10.
      {"--goal walk --algorithm gaco --seed 2" + kSmallIslands, "\n9,320,"},
      {"--goal walk --algorithm pso_gen --keep-height 0.3" + kSmallIslands, "\n9,320,"},
      {"--goal walk --algorithm pso_gen --steps 100 --budget 352 --population 8 --islands 2",
       "\n21,352,"},
      {"--goal jump --algorithm random" + kSmallIslands, "\n9,320,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    std::string best[2], log[2], report[2];
    // One thread trial by trial with the single step, eight with the lanes.
    const char* runs[2] = {" --threads 1 --single-step", " --threads 8"};
    for (int k = 0; k < 2; ++k) {
      const Outcome o =
          Evolve(Quote(kWalker) + " " + c.args + runs[k] + " --out best.velk --log log.csv");
      ASSERT_EQ(o.status, 0) << o.err;
      best[k] = ReadFile(Path("best.velk"));
      log[k] = ReadFile(Path("log.csv"));
      report[k] = o.out;
    }
    EXPECT_EQ(best[0], best[1]);
    EXPECT_EQ(report[0], report[1]);
    EXPECT_EQ(WithoutSeconds(log[0]), WithoutSeconds(log[1]));
    EXPECT_EQ(log[0].rfind("generation,evaluations,best,mean,seconds,rates\n", 0), 0u);
    const std::size_t last = log[0].find(c.lastRow);
    ASSERT_NE(last, std::string::npos) << log[0];
    EXPECT_EQ(log[0].find('\n', last + 1), log[0].size() - 1);  // the last row
  }
  // Another seed searches differently.
  const Outcome a = Evolve(Quote(kWalker) + " --goal walk" + kSmall + " --seed 1 --out a.velk");
  const Outcome b = Evolve(Quote(kWalker) + " --goal walk" + kSmall + " --seed 2 --out b.velk");
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_NE(ReadFile(Path("a.velk")), ReadFile(Path("b.velk")));
}

TEST_F(EvolveProgram, BestDiffersOnlyInChosenMuscleFieldsAndReplays) {
  const struct {
    const char* scene;
    const char* args;
    const char* replay;  // velk-sim's trial options
    bool allLinks;
  } cases[] = {
      {"Walker", "--goal walk --keep-height 0.3", "--goal walk --keep-height 0.3 --steps 200",
       false},
      {"Jumper", "--goal jump --links all --algorithm pso_gen", "--goal jump --steps 200", true},
      {"Walker", "--goal walk-left --algorithm random", "--goal walk-left --steps 200", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string in = std::string(VELK_SOURCE_DIR) + "/presets/" + c.scene + ".velk";
    const Outcome o = Evolve(Quote(in) + " " + c.args + kSmall + " --out best.velk");
    ASSERT_EQ(o.status, 0) << o.err;
    const Outcome resaved = Sim(Quote(in) + " --steps 0");
    ASSERT_EQ(resaved.status, 0);
    const std::string best = ReadFile(Path("best.velk"));

    std::vector<test::FieldChange> changes;
    ASSERT_TRUE(test::ChangedFields(resaved.out, best, &changes));
    EXPECT_FALSE(changes.empty());
    const auto records = test::Records(resaved.out);
    for (const test::FieldChange& f : changes) {
      // A link record's field S (pspan), N (stren) or M (timing); with --links muscles
      // only of a link whose strength was not 0.
      ASSERT_GT(f.linkIndex, 0u) << f.before << " -> " << f.after;
      const char key = f.after.empty() ? '?' : f.after[0];
      EXPECT_TRUE(key == 'S' || key == 'N' || key == 'M') << f.before << " -> " << f.after;
      const auto& link = records[f.record];
      const bool muscle = std::find(link.begin(), link.end(), "N0") == link.end();
      if (!c.allLinks) {
        EXPECT_TRUE(muscle) << f.before << " -> " << f.after;
      }
    }

    // velk-sim --report on the best scene gives the very report of the search.
    const Outcome replay = Sim("best.velk --report " + std::string(c.replay));
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, TrialPart(o.out) + "\n");
    EXPECT_NE(o.out.find("\"score\":"), std::string::npos);
  }
}

TEST_F(EvolveProgram, KeepHeightHolds) {
  // Without the limit the best crawler of the Walker lies lower than 0.9 of its start;
  // with --keep-height 0.9 every reported trial keeps that height or scores 0.
  auto ratio = [](const std::string& report) {
    const std::size_t at = report.find("\"lowest_mean_height_ratio\":");
    return std::stod(report.substr(at + 27));
  };
  auto score = [](const std::string& report) {
    return std::stod(report.substr(report.find("\"score\":") + 8));
  };
  const Outcome free = Evolve(Quote(kWalker) + " --goal walk" + kSmall + " --out a.velk");
  const Outcome held =
      Evolve(Quote(kWalker) + " --goal walk --keep-height 0.9" + kSmall + " --out b.velk");
  ASSERT_EQ(free.status, 0);
  ASSERT_EQ(held.status, 0);
  ASSERT_LT(ratio(free.out), 0.9) << free.out;
  EXPECT_TRUE(ratio(held.out) >= 0.9 || score(held.out) == 0) << held.out;
  EXPECT_GT(score(free.out), score(held.out));
}

TEST_F(EvolveProgram, SceneToStandardOutputAndReportToStandardError) {
  const Outcome o = Evolve(Quote(kJumper) + " --goal jump" + kSmall);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.rfind("G", 0), 0u);  // the scene text
  EXPECT_EQ(o.err.rfind("{\"goal\":\"jump\"", 0), 0u);
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1);  // no progress off a terminal
  const Outcome f = Evolve(Quote(kJumper) + " --goal jump" + kSmall + " --out best.velk");
  EXPECT_EQ(ReadFile(Path("best.velk")), o.out);
  EXPECT_TRUE(f.err.empty());
}

// Unless told, 16 islands of 64 search for 600000 trials: generations of 1024 trials.
TEST_F(EvolveProgram, DefaultSearchIsSixteenIslandsOfSixtyFour) {
  const Outcome o = Evolve(Quote(kWalker) + " --goal walk --steps 20 --budget 2100 --out " +
                           "best.velk --log log.csv");
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string log = WithoutSeconds(ReadFile(Path("log.csv")));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
  EXPECT_EQ(log.find("\n0,1024,"), log.find('\n'));
  EXPECT_NE(log.find("\n1,2048,"), std::string::npos);
  EXPECT_NE(o.out.find("\"evaluations\":2048,\"generations\":2,"), std::string::npos) << o.out;
  const Outcome help = Evolve("--help");
  EXPECT_NE(help.out.find("--budget EVALS"), std::string::npos);
  EXPECT_NE(help.out.find("(default 600000)"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("(default 16)"), std::string::npos) << help.out;
}

TEST_F(EvolveProgram, BadUseExitsTwoWithNothingWritten) {
  const std::string w = Quote(kWalker);
  const std::string cases[] = {
      "",
      "--goal walk",
      w,
      w + " --goal fly",
      w + " --goal",
      w + " --goal walk --fast",
      w + " " + w + " --goal walk",
      "missing.velk --goal walk",
      ". --goal walk",
      w + " --goal walk --steps 0",
      w + " --goal walk --steps 1.5",
      w + " --goal walk --budget 10",    // smaller than one generation
      w + " --goal walk --budget 1023",  // smaller than one of 16 islands x 64
      w + " --goal walk --islands 0",
      w + " --goal walk --islands 1025",
      w + " --goal walk --islands 1000 --population 101",  // generations over 100000
      w + " --goal walk --budget x",
      w + " --goal walk --population 4",
      w + " --goal walk --population 200000",
      w + " --goal walk --seed -1",
      w + " --goal walk --seed 4294967296",
      w + " --goal walk --threads 0",
      w + " --goal walk --links some",
      w + " --goal walk --keep-height 1.5",
      w + " --goal walk --algorithm cmaes",
      w + " --goal walk --log -",
      w + " --goal walk --out same.csv --log same.csv",
      // A scene without muscles has nothing to change unless --links all.
      Quote(std::string(VELK_SOURCE_DIR) + "/tests/shared/stick.velk") + " --goal walk",
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const Outcome o = Evolve("--out out.velk --log log.csv " + args);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.out.empty());
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(EvolveProgram, FailedWriteExitsOneWithNothingWritten) {
  fs::create_directory(Path("folder"));
  const std::string cases[] = {
      "--out missing/best.velk",
      "--out folder",
      "--out best.velk --log missing/log.csv",
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const Outcome o = Evolve(Quote(kWalker) + " --goal walk" + kSmall + " " + args);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.out.empty());
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(Path("folder")));
  }
}

TEST_F(EvolveProgram, HelpDescribesEveryOption) {
  const Outcome o = Evolve("--help");
  ASSERT_EQ(o.status, 0);
  const std::string synopsis = o.out.substr(0, o.out.find("\n\n"));
  std::size_t at = 0;
  int options = 0;
  while ((at = synopsis.find("--", at)) != std::string::npos) {
    const std::size_t end = synopsis.find_first_of(" ]\n", at);
    const std::string opt = synopsis.substr(at, end - at);
    at = end;
    ++options;
    // A line of its own that names its default.
    const std::size_t line = o.out.find("\n  " + opt + " ");
    ASSERT_NE(line, std::string::npos) << opt;
    const std::string text = o.out.substr(line, o.out.find('\n', line + 1) - line);
    EXPECT_NE(text.find("default"), std::string::npos) << text;
  }
  EXPECT_EQ(options, 24);
}

}  // namespace
}  // namespace velk
