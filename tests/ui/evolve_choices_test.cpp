// The Evolve dialog's settings as kept between sessions: in velk-evolve's own option texts,
// each unreadable one falling back to its default alone.
#include "ui/evolve_choices.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <functional>

namespace velk {
namespace {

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
  WriteEvolveChoices(settings, c);
  EXPECT_EQ(settings.value("evolve/goal").toString(), "walk-left");
  EXPECT_EQ(settings.value("evolve/links").toString(), "all");
  EXPECT_EQ(settings.value("evolve/keep_height").toString(), "0.35");
  EXPECT_EQ(settings.value("evolve/algorithm").toString(), "gaco");
  EXPECT_EQ(ReadEvolveChoices(settings), c);
  // What velk-evolve would be given for the same texts.
  EXPECT_EQ(c.trial().keepHeight, *ParseKeepHeight("0.35"));
  EXPECT_EQ(c.search().algorithm, Algorithm::Gaco);
  EXPECT_EQ(c.search().population, kDefaultPopulation);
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
  EvolveChoices stored;
  stored.goal = Goal::Jump;
  stored.steps = 77;
  stored.budget = 300;
  stored.links = LinkChoice::All;
  stored.keepHeight = 0.5;
  stored.seed = 9;
  stored.algorithm = Algorithm::Random;
  const EvolveChoices d;
  struct Case {
    const char* key;
    const char* text;
    std::function<void(EvolveChoices&)> toDefault;  // of the field that key stores
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << "=" << c.text);
    QTemporaryDir dir;
    QSettings settings(dir.filePath("velk.conf"), QSettings::IniFormat);
    WriteEvolveChoices(settings, stored);
    settings.setValue(c.key, c.text);
    EvolveChoices expected = stored;
    c.toDefault(expected);
    ASSERT_NE(expected, stored);
    EXPECT_EQ(ReadEvolveChoices(settings), expected);
  }
}

}  // namespace
}  // namespace velk
