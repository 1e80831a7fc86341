// Tests of velk-evolve --body from the outside: bad use of the body search exits 2 with one
// line and nothing written; the same input, options and seed give the same best scene,
// report and log on 1 thread (in lanes or trial by trial) and on 8; the best scene replays
// its score through velk-sim --report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "evolve/body.h"
#include "evolve_program.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "scene_records.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::Quote;
using test::ReadFile;
using test::TrialPart;
using test::WithoutSeconds;

std::string PresetPath(const char* name) {
  return Quote(std::string(VELK_SOURCE_DIR) + "/presets/" + name + ".velk");
}

// 25 vertices 10 px apart in a row, each joined to the next, the first two by a muscle.
std::string RowOfVertices() {
  std::string text = "G0.4;";
  for (int i = 1; i <= 25; ++i)
    text += "VX" + std::to_string(10 + 10 * i) + "|Y10|D" + std::to_string(i) + "|;";
  for (int i = 1; i < 25; ++i)
    text += "LA" + std::to_string(i) + "|B" + std::to_string(i + 1) + "|L10|T0.9|S40|N" +
            (i == 1 ? "5" : "0") + "|M0|;";
  return text;
}

class EvolveBodyProgram : public test::ProgramTest {
 protected:
  // Writes a scene into the folder "in" of the scratch folder.
  std::string Input(const std::string& name, const std::string& text) {
    fs::create_directories(Path("in"));
    std::ofstream(Path("in") / name, std::ios::binary) << text;
    return "in/" + name;
  }
};

TEST_F(EvolveBodyProgram, BadUseExitsTwoWithNothingWritten) {
  const std::string w = PresetPath("Walker") + " --goal walk";
  const std::string muscle = "|T0.9|S40|N5|M0|;";
  const std::string noLinks = Input("nolinks.velk", "VX10|Y10|D1|;VX50|Y10|D2|;");
  const std::string row = Input("row.velk", RowOfVertices());
  // Its own body breaks the rules: two vertices at one place, or a vertex alone.
  const std::string together =
      Input("together.velk",
            "VX10|Y10|D1|;VX10|Y10|D2|;VX40|Y10|D3|;LA1|B3|L30" + muscle + "LA2|B3|L30" + muscle);
  const std::string alone =
      Input("alone.velk", "VX10|Y10|D1|;VX40|Y10|D2|;VX100|Y10|D3|;LA1|B2|L30" + muscle);
  const std::string reach = "--body-reach needs a whole number from 1 to 1000";
  const std::string own = "own body breaks the body rules";
  const struct {
    std::string args;
    std::string says;  // a part of the line on standard error
  } cases[] = {
      {w + " --body --body-reach 0", reach},
      {w + " --body --body-reach -3", reach},
      {w + " --body --body-reach 1001", reach},
      {w + " --body --body-reach x", reach},
      {noLinks + " --goal walk --body", "nolinks.velk has no link"},
      {noLinks + " --goal walk --body --links all --new-links 100", "nolinks.velk has no link"},
      // 300 candidate links, more than a scene holds.
      {row + " --goal walk --body --new-links 1000",
       "row.velk has 300 links to choose from, more than the 200 a scene holds"},
      {together + " --goal walk --body", "together.velk's " + own},
      {alone + " --goal walk --body", "alone.velk's " + own},
      // A scene without muscles: nothing to tune unless --links all.
      {Quote(std::string(VELK_SOURCE_DIR) + "/tests/shared/stick.velk") + " --goal walk --body",
       "stick.velk has no muscle"},
      // The options of the body search without --body.
      {w + " --wheels", "--wheels is an option of the body search: --body"},
      {w + " --new-links 40", "--new-links is an option of the body search: --body"},
      {w + " --body-reach 10", "--body-reach is an option of the body search: --body"},
      {w + " --inner-budget 32", "--inner-budget is an option of the body search: --body"},
      // One population of bodies: no islands, however many.
      {w + " --body --islands 4", "no --islands with it"},
      {w + " --body --islands 1", "no --islands with it"},
      {w + " --body --inner-budget 8", "--inner-budget needs a whole number from 16"},
      {w + " --body --new-links 0", "--new-links needs a number from 1 to 10000"},
      // Less than one generation of 8 bodies x 256 tuning trials.
      {w + " --body --population 8 --budget 1000", "smaller than one generation"},
      // More bodies than threads the tuning may start.
      {w + " --body --population 1025 --budget 100000000", "--population 1024 at most"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = Evolve("--out out.velk --log log.csv --checkpoint state " + c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.out.empty());
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"in"});
  }
  // The row of vertices can be searched with fewer new links.
  const Outcome o = Evolve(row + " --goal walk --body --new-links 105 --steps 20 --population 8 " +
                           "--inner-budget 16 --budget 128 --threads 2 --out best.velk");
  EXPECT_EQ(o.status, 0) << o.err;
}

TEST_F(EvolveBodyProgram, SameBytesOnOneThreadAndEightAndTheBestReplays) {
  // Three generations of 8 bodies x 32 tuning trials of 100 steps.
  const std::string small = " --steps 100 --population 8 --inner-budget 32 --budget 768";
  const struct {
    const char* preset;
    std::string args;
    const char* replay;  // velk-sim's trial options
    BodyOptions body;    // the body options of args
    LinkChoice links;
  } cases[] = {
      {"Walker",
       "--goal walk --body --body-reach 20 --new-links 40 --wheels",
       "--goal walk",
       {20, true, 40, true},
       LinkChoice::Muscles},
      {"Walker",
       "--goal walk-left --body --new-links 40 --seed 2",
       "--goal walk-left",
       {BodyOptions{}.reach, true, 40, false},
       LinkChoice::Muscles},
      {"Jumper",
       "--goal jump --body --algorithm gaco --seed 3",
       "--goal jump",
       {},
       LinkChoice::Muscles},
      {"Unicycle",
       "--goal walk --body --algorithm random --links all --body-reach 10 --wheels "
       "--keep-height 0.5",
       "--goal walk --keep-height 0.5",
       {10, false, 60, true},
       LinkChoice::All},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const char* runs[] = {" --threads 1", " --threads 1 --single-step", " --threads 8"};
    std::string best[3], log[3], report[3];
    for (int k = 0; k < 3; ++k) {
      const Outcome o = Evolve(PresetPath(c.preset) + " " + c.args + small + runs[k] +
                               " --out best.velk --log log.csv");
      ASSERT_EQ(o.status, 0) << o.err;
      best[k] = ReadFile(Path("best.velk"));
      log[k] = ReadFile(Path("log.csv"));
      report[k] = o.out;
    }
    for (int k = 1; k < 3; ++k) {
      SCOPED_TRACE(runs[k]);
      EXPECT_EQ(best[k], best[0]);
      EXPECT_EQ(report[k], report[0]);
      EXPECT_EQ(WithoutSeconds(log[k]), WithoutSeconds(log[0]));
    }
    // Three rows, the last of generation 2 with the trials run (those of valid bodies).
    const std::string rows = WithoutSeconds(log[0]);
    EXPECT_EQ(rows.rfind("generation,evaluations,best,mean,valid\n", 0), 0u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4) << rows;
    std::vector<std::string> lastRow;
    std::stringstream cells(rows.substr(rows.rfind('\n', rows.size() - 2) + 1));
    for (std::string cell; std::getline(cells, cell, ',');) lastRow.push_back(cell);
    if (!lastRow.empty() && !lastRow.back().empty()) lastRow.back().pop_back();  // the '\n'
    ASSERT_EQ(lastRow.size(), 5u) << rows;
    EXPECT_EQ(lastRow[0], "2");
    EXPECT_NE(report[0].find("\"evaluations\":" + lastRow[1] + ",\"generations\":3,"),
              std::string::npos)
        << report[0];
    EXPECT_GT(std::stoi(lastRow[1]), 0);

    // The report counts the best body's links; velk-sim replays its very trial.
    const auto records = test::Records(best[0]);
    const long links = std::count_if(records.begin(), records.end(), [](const auto& r) {
      return !r.empty() && !r[0].empty() && r[0][0] == 'L';
    });
    EXPECT_NE(report[0].find(",\"links\":" + std::to_string(links) + "}"), std::string::npos)
        << report[0];
    const Outcome replay = Sim("best.velk --report --steps 100 " + std::string(c.replay));
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, TrialPart(report[0]) + "\n");

    // The best is a body of IN's space that keeps the body rules, and writes as BEST.velk.
    Document in, found;
    LoadDocument(in, ReadFile(std::string(VELK_SOURCE_DIR) + "/presets/" + c.preset + ".velk"));
    LoadDocument(found, best[0]);
    const auto space = BodySpace::Make(WrittenAndReadBack(in), c.body, c.links);
    ASSERT_TRUE(std::holds_alternative<BodySpace>(space));
    const BodySpace& s = std::get<BodySpace>(space);
    const Candidate body = s.FromBody(found);
    EXPECT_TRUE(s.Valid(body));
    EXPECT_EQ(SceneText(s.Body(body)), best[0]);
  }
}

}  // namespace
}  // namespace velk
