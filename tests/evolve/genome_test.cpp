// Tests of the decision variables: which links are chosen, the bounds, and that applying a
// candidate changes exactly the chosen links' timing, pspan and stren, clamped into range.
#include "evolve/genome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/scene_reader.h"

namespace velk {
namespace {

// Four vertices; links 1..4 with strengths 0, 11, 0, -7.5; link 2 deleted afterwards, so
// the live links are slots 1, 3, 4 and the muscles slot 4 only.
Document Body() {
  Document d;
  LoadDocument(d,
               "VX0|Y0|D1|;VX50|Y0|D2|;VX50|Y50|D3|;VX0|Y50|D4|;"
               "LA1|B2|L50|T0.9|S40|N0|M180|P1|;LA2|B3|L50|T0.9|S60|N11|M20|P1|;"
               "LA3|B4|L50|T0.9|S40|N0|M180|P1|;LA4|B1|L50|T0.5|S30|N-7.5|M90|P2|;");
  d.Links[2].InUse = kFalse;
  return d;
}

TEST(EvolveGenome, ChosenLinks) {
  const Document d = Body();
  EXPECT_EQ(ChosenLinks(d, LinkChoice::Muscles), (std::vector<std::int16_t>{4}));
  EXPECT_EQ(ChosenLinks(d, LinkChoice::All), (std::vector<std::int16_t>{1, 3, 4}));
  EXPECT_TRUE(ChosenLinks(Document{}, LinkChoice::All).empty());
  EXPECT_EQ(ParseLinkChoice("muscles"), LinkChoice::Muscles);
  EXPECT_EQ(ParseLinkChoice("all"), LinkChoice::All);
  EXPECT_FALSE(ParseLinkChoice("Muscles"));
  EXPECT_FALSE(ParseLinkChoice(""));
}

TEST(EvolveGenome, Bounds) {
  EXPECT_EQ(LowerBounds(2), (Candidate{0, 0, -18, 0, 0, -18}));
  EXPECT_EQ(UpperBounds(2), (Candidate{200, 100, 19, 200, 100, 19}));
  EXPECT_TRUE(LowerBounds(0).empty());
}

struct ApplyCase {
  const char* name;
  Candidate candidate;  // for links 1, 3, 4
  int timing[3], pspan[3];
  float stren[3];
};

const ApplyCase kApplyCases[] = {
    {"inside", {0, 0, -18, 200, 100, 19, 77, 33, 5}, {0, 200, 77}, {0, 100, 33}, {-18, 19, 5}},
    {"clamped",
     {-5, -1, -100, 201, 101, 20, 100000, -100000, 3},
     {0, 200, 200},
     {0, 100, 0},
     {-18, 19, 3}},
};

TEST(EvolveGenome, ApplyChangesOnlyTheChosenFields) {
  const Document before = Body();
  const std::vector<std::int16_t> links = ChosenLinks(before, LinkChoice::All);
  for (const ApplyCase& c : kApplyCases) {
    SCOPED_TRACE(c.name);
    Document after = before;
    ApplyCandidate(after, links, c.candidate);
    Document expected = before;
    for (int i = 0; i < 3; ++i) {
      Link& l = expected.Links[links[i]];
      l.timing = static_cast<std::int16_t>(c.timing[i]);
      l.pspan = static_cast<std::int16_t>(c.pspan[i]);
      l.stren = c.stren[i];
    }
    EXPECT_EQ(after, expected);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(after.Links[links[i]].timing, c.timing[i]);
      EXPECT_EQ(after.Links[links[i]].pspan, c.pspan[i]);
      EXPECT_EQ(after.Links[links[i]].stren, c.stren[i]);
    }
  }
  // The deleted link is never touched.
  Document after = before;
  ApplyCandidate(after, links, kApplyCases[0].candidate);
  EXPECT_EQ(after.Links[2].timing, before.Links[2].timing);
}

TEST(EvolveGenome, ClampGeneByPosition) {
  EXPECT_EQ(ClampGene(0, 500), 200);
  EXPECT_EQ(ClampGene(1, 500), 100);
  EXPECT_EQ(ClampGene(2, 500), 19);
  EXPECT_EQ(ClampGene(5, -500), -18);
  EXPECT_EQ(ClampGene(6, -500), 0);
  EXPECT_EQ(ClampGene(4, 50), 50);
}

}  // namespace
}  // namespace velk
