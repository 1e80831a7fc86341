// The settings of the Evolve dialog: what each one means in a sentence, the ranges its
// fields offer, and how they are kept between sessions (QSettings, in velk-evolve's own
// option texts: "walk", "all", "pso_gen", "0.3"; the search "muscles" or "body").
#pragma once

#include <QString>
#include <cstdint>

#include "evolve/body.h"
#include "evolve/genome.h"
#include "evolve/trial.h"
#include "evolve_app/search.h"

class QSettings;

namespace velk {

// Ranges of the dialog's fields, inclusive.
inline constexpr int kMaxDialogSteps = 1000000;
inline constexpr int kMaxDialogBudget = 10000000;
inline constexpr int kMaxDialogSeed = 999999999;
// Those of the body search, as velk-evolve's --body-reach, --new-links and --inner-budget.
inline constexpr int kMinBodyReach = 1, kMaxBodyReach = 1000;
inline constexpr double kMinNewLinkReach = 1, kMaxNewLinkReach = 10000;
inline constexpr int kMaxDialogInnerBudget = 1000000;

// The choices of one search, as the dialog's fields hold them.
struct EvolveChoices {
  Goal goal = Goal::Walk;
  double reachDistance = 500;  // pixels, for Goal::Reach: 0.1 .. 10^7, one decimal
  int steps = static_cast<int>(kDefaultTrialSteps);  // 1..kMaxDialogSteps
  int budget = static_cast<int>(kDefaultBudget);     // 1..kMaxDialogBudget
  LinkChoice links = LinkChoice::Muscles;
  double keepHeight = 0;  // 0..1, two decimals
  int seed = 1;           // 0..kMaxDialogSeed
  Algorithm algorithm = kDefaultAlgorithm;
  // The body searched with its muscles (velk-evolve --body), else the muscles alone.
  bool bodies = false;
  int bodyReach = BodyOptions{}.reach;  // kMinBodyReach..kMaxBodyReach
  bool newLinks = false;
  double newLinkReach = BodyOptions{}.newLinkReach;  // pixels, one decimal
  bool wheels = false;
  // Trials that tune each body, kInnerPopulation..kMaxDialogInnerBudget.
  int innerBudget = static_cast<int>(kDefaultInnerBudget);

  bool operator==(const EvolveChoices&) const = default;
  // What velk-evolve takes from --goal, --steps and --keep-height.
  TrialSetup trial() const;
  // What it takes from --budget, --seed, --algorithm, --body and --inner-budget; the
  // population is the default, one island.
  SearchSettings search() const;
  // What it takes from --body-reach, --new-links and --wheels.
  BodyOptions body() const;
};

// One sentence each on what the goal measures and how the algorithm searches.
QString GoalMeaning(Goal goal);
QString AlgorithmMeaning(Algorithm algorithm);
// The set-up every trial runs in, whatever the window is set to.
QString TrialConditions();
QString KeepHeightMeaning();

// The choices stored under "evolve/" in settings; each missing or unreadable one (a name
// velk-evolve does not know, a number out of its field's range) is the default.
EvolveChoices ReadEvolveChoices(const QSettings& settings);
void WriteEvolveChoices(QSettings& settings, const EvolveChoices& choices);

// The same through the user's settings of the program ("velk", "velk" in the platform's
// place for them; tests point QSettings::setPath at a folder of their own).
EvolveChoices StoredEvolveChoices();
void StoreEvolveChoices(const EvolveChoices& choices);

}  // namespace velk
