// The Evolve dialog's settings as kept between sessions: in velk-evolve's own option texts,
// each unreadable one falling back to its default alone.
#include "ui/evolve_choices.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <functional>

namespace velk {
namespace {

// Stores evolve choices in an INI-format QSettings inside a temporary folder, then checks both the
// texts written and the choices read back. The first test carries one object through three writes
// to the same settings, so its later checks build on the earlier changes. It also checks the
// trial, search and body settings derived from that object. The second test writes a full set,
// overwrites one key with a text that must be refused, and compares the whole result.
TEST(EvolveChoices, KeptInVelkEvolvesTextsAndReadBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings settings(dir.filePath("velk.conf"), QSettings::IniFormat);
  EXPECT_EQ(ReadEvolveChoices(settings), EvolveChoices{}) << "nothing stored: the defaults";

  EvolveChoices c;
  c.goal = Goal::WalkLeft;
  c.steps = 321;
  c.budget = 640;
  c.links = LinkChoice::All;
  c.keepHeight = 0.35;
  c.seed = 42;
  c.algorithm = Algorithm::Gaco;
  c.bodies = true;
  c.bodyReach = 75;
  c.newLinks = true;
  c.newLinkReach = 42.5;
  c.wheels = true;
  c.innerBudget = 48;
  WriteEvolveChoices(settings, c);
  EXPECT_EQ(settings.value("evolve/goal").toString(), "walk-left");
  // A bool in the struct, yet stored as a word under the search key, unlike new_links with its on
  // and off.
  EXPECT_EQ(settings.value("evolve/search").toString(), "body");
  EXPECT_EQ(settings.value("evolve/new_links").toString(), "on");
  EXPECT_EQ(settings.value("evolve/new_link_reach").toString(), "42.5");
  EXPECT_EQ(settings.value("evolve/links").toString(), "all");
  EXPECT_EQ(settings.value("evolve/keep_height").toString(), "0.35");
  EXPECT_EQ(settings.value("evolve/algorithm").toString(), "gaco");
  // The whole-struct comparison also covers the fields whose texts are not checked above: steps,
  // budget, seed, bodyReach, wheels and innerBudget.
  EXPECT_EQ(ReadEvolveChoices(settings), c);
  // What velk-evolve would be given for the same texts.
  EXPECT_EQ(c.trial().keepHeight, *ParseKeepHeight("0.35"));
  EXPECT_EQ(c.search().algorithm, Algorithm::Gaco);
  // No field set above gives a population, so search() has to supply the default itself.
  EXPECT_EQ(c.search().population, kDefaultPopulation);
  // And from --body, --inner-budget, --body-reach, --new-links and --wheels.
  EXPECT_TRUE(c.search().bodies);
  EXPECT_EQ(c.search().islands, 1u);
  EXPECT_EQ(c.search().innerBudget, 48u);
  EXPECT_EQ(c.body().reach, 75);
  EXPECT_TRUE(c.body().newLinks);
  EXPECT_EQ(c.body().newLinkReach, 42.5);
  EXPECT_TRUE(c.body().wheels);
  // New links off keep their distance for the next time they are on.
  c.newLinks = false;
  WriteEvolveChoices(settings, c);
  // Fails if the distance is dropped along with the switch: newLinkReach must still read back as
  // 42.5.
  EXPECT_EQ(ReadEvolveChoices(settings), c);
  EXPECT_FALSE(c.body().newLinks);
  // reach:X keeps its distance in the goal's text, as --goal takes it.
  c.goal = Goal::Reach;
  c.reachDistance = 250.5;
  WriteEvolveChoices(settings, c);
  EXPECT_EQ(settings.value("evolve/goal").toString(), "reach:250.5");
  EXPECT_EQ(ReadEvolveChoices(settings), c);
  EXPECT_EQ(c.trial().goal, Goal::Reach);
  EXPECT_EQ(c.trial().reachDistance, 250.5);
}

TEST(EvolveChoices, AnUnreadableValueIsItsDefaultAlone) {
  // Every field that a case below resets needs a value here that differs from its default.
  EvolveChoices stored;
  stored.goal = Goal::Jump;
  stored.steps = 77;
  stored.budget = 300;
  stored.links = LinkChoice::All;
  stored.keepHeight = 0.5;
  stored.seed = 9;
  stored.algorithm = Algorithm::Random;
  stored.bodies = true;
  stored.bodyReach = 99;
  stored.newLinks = true;
  stored.newLinkReach = 30;
  stored.wheels = true;
  stored.innerBudget = 64;
  // The lambdas below hold this by reference, so it has to outlive the table.
  const EvolveChoices d;
  struct Case {
    const char* key;
    const char* text;
    std::function<void(EvolveChoices&)> toDefault;  // of the field that key stores
  };
  // Numbers must be refused as a whole: 12x is not 12, and nan needs care because it compares
  // false with any bound. A known goal with a refused distance, reach:0.01, loses the goal too.
  const Case cases[] = {
      {"evolve/goal", "run", [&](EvolveChoices& c) { c.goal = d.goal; }},
      {"evolve/goal", "reach:0.01", [&](EvolveChoices& c) { c.goal = d.goal; }},
      {"evolve/steps", "0", [&](EvolveChoices& c) { c.steps = d.steps; }},
      {"evolve/steps", "1000001", [&](EvolveChoices& c) { c.steps = d.steps; }},
      {"evolve/budget", "12x", [&](EvolveChoices& c) { c.budget = d.budget; }},
      {"evolve/budget", "", [&](EvolveChoices& c) { c.budget = d.budget; }},
      {"evolve/links", "some", [&](EvolveChoices& c) { c.links = d.links; }},
      {"evolve/keep_height", "1.5", [&](EvolveChoices& c) { c.keepHeight = d.keepHeight; }},
      {"evolve/keep_height", "0,5", [&](EvolveChoices& c) { c.keepHeight = d.keepHeight; }},
      {"evolve/seed", "-1", [&](EvolveChoices& c) { c.seed = d.seed; }},
      {"evolve/seed", "1000000000", [&](EvolveChoices& c) { c.seed = d.seed; }},
      {"evolve/algorithm", "nsga2", [&](EvolveChoices& c) { c.algorithm = d.algorithm; }},
      {"evolve/search", "bodies", [&](EvolveChoices& c) { c.bodies = d.bodies; }},
      {"evolve/body_reach", "0", [&](EvolveChoices& c) { c.bodyReach = d.bodyReach; }},
      {"evolve/body_reach", "1001", [&](EvolveChoices& c) { c.bodyReach = d.bodyReach; }},
      {"evolve/new_links", "yes", [&](EvolveChoices& c) { c.newLinks = d.newLinks; }},
      {"evolve/new_link_reach", "0.5", [&](EvolveChoices& c) { c.newLinkReach = d.newLinkReach; }},
      {"evolve/new_link_reach", "nan", [&](EvolveChoices& c) { c.newLinkReach = d.newLinkReach; }},
      {"evolve/wheels", "1", [&](EvolveChoices& c) { c.wheels = d.wheels; }},
      {"evolve/inner_budget", "15", [&](EvolveChoices& c) { c.innerBudget = d.innerBudget; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << "=" << c.text);
    // A new folder for each case, so that no bad text carries over to the next.
    QTemporaryDir dir;
    QSettings settings(dir.filePath("velk.conf"), QSettings::IniFormat);
    WriteEvolveChoices(settings, stored);
    // Has to follow the full write, which would otherwise replace the bad text.
    settings.setValue(c.key, c.text);
    EvolveChoices expected = stored;
    // For steps stored as 0, expected.steps goes from 77 to the default while budget stays 300 and
    // seed 9.
    c.toDefault(expected);
    // If the stored value equalled the default, the case could not tell a fallback from a value
    // left alone.
    ASSERT_NE(expected, stored);
    EXPECT_EQ(ReadEvolveChoices(settings), expected);
  }
}

}  // namespace
}  // namespace velk
