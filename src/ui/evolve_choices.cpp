/*
 * Converts the dialog's choices into the trial, search and body settings that a search takes,
 * explains them in sentences, and keeps them as strings under evolve/ in the user's settings.
 * Reading judges each key by itself, so a missing, malformed or out-of-range one leaves that
 * choice at its default and the rest still load. ReadEvolveChoices and WriteEvolveChoices must
 * agree on key names and number formats, or a saved choice is lost on the next start.
 */
#include "ui/evolve_choices.h"

#include <QSettings>
#include <cmath>
#include <optional>
#include <string>

namespace velk {
namespace {

// Parsed as 64 bits and compared before the cast, so a number too large for int is refused and not
// wrapped. A missing key gives an empty text, which fails to parse.
std::optional<int> WholeIn(const QSettings& settings, const char* key, int low, int high) {
  bool ok = false;
  const long long value = settings.value(key).toString().toLongLong(&ok);
  if (!ok || value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

std::string TextOf(const QSettings& settings, const char* key) {
  return settings.value(key).toString().toStdString();
}

// "on" or "off", as the settings keep a check box.
std::optional<bool> OnOff(const QSettings& settings, const char* key) {
  // The comparison is exact: "On", "true" or "1" give no value, and the caller keeps its default.
  const QString text = settings.value(key).toString();
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

const char* OnOffText(bool on) { return on ? "on" : "off"; }

// A number of one decimal at most, within low..high; the dot whatever the locale.
std::optional<double> OneDecimalIn(const QSettings& settings, const char* key, double low,
                                   double high) {
  bool ok = false;
  const double value = settings.value(key).toString().toDouble(&ok);
  if (!ok || !(value >= low && value <= high)) return std::nullopt;
  // 12.34 becomes 123.4, then 123, then 12.3, which a field of one decimal shows unchanged.
  return std::nearbyint(value * 10) / 10;
}

}  // namespace

// Also gives WriteEvolveChoices the goal and its distance, to be written as one text.
TrialSetup EvolveChoices::trial() const {
  TrialSetup setup;
  setup.goal = goal;
  setup.reachDistance = reachDistance;
  setup.steps = static_cast<unsigned long long>(steps);
  setup.keepHeight = keepHeight;
  return setup;
}

SearchSettings EvolveChoices::search() const {
  SearchSettings settings;
  settings.algorithm = algorithm;
  settings.budget = static_cast<unsigned long long>(budget);
  settings.seed = static_cast<std::uint32_t>(seed);
  // Fixed at one island; none of the choices changes it.
  settings.islands = 1;
  settings.bodies = bodies;
  settings.innerBudget = static_cast<unsigned long long>(innerBudget);
  return settings;
}

BodyOptions EvolveChoices::body() const {
  BodyOptions options;
  options.reach = bodyReach;
  options.newLinks = newLinks;
  options.newLinkReach = newLinkReach;
  options.wheels = wheels;
  return options;
}

// The switch has no default case, so a compiler can warn when a Goal is added without its
// sentence. A value outside the enumerators ends at the empty string below.
QString GoalMeaning(Goal goal) {
  switch (goal) {
    case Goal::Walk:
      return "Scores how far the mean X of the vertices moves right from the start of a trial "
             "to its end, in pixels.";
    case Goal::WalkLeft:
      return "Scores how far the mean X of the vertices moves left from the start of a trial "
             "to its end, in pixels.";
    case Goal::Jump:
      return "Scores the highest height that the lowest vertex reaches in a trial, in pixels, "
             "from the first time a vertex touches the ground on.";
    case Goal::Climb:
      return "Scores the highest that the mean height of the vertices rises above its start "
             "in a trial, in pixels.";
    case Goal::Cross:
      return "Scores the farthest that the mean X of the vertices gets right of its start in "
             "a trial, whatever comes after, in pixels.";
    // In a trial of 1000 steps, first getting there with 400 steps left scores 401.
    case Goal::Reach:
      return "Scores how early the mean X of the vertices first lies the distance right of "
             "its start: the steps left then, plus one.";
  }
  return {};
}

QString AlgorithmMeaning(Algorithm algorithm) {
  switch (algorithm) {
    case Algorithm::PsoGen:
      return "pagmo2's generational particle swarm, each value rounded to a whole number: "
             "the default.";
    case Algorithm::Gaco:
      return "pagmo2's extended ant colony, on whole numbers natively.";
    case Algorithm::Random:
      return "Uniform random candidates: a baseline for the other two.";
  }
  return {};
}

QString TrialConditions() {
  return "Every trial runs in a 640 x 341 view with the ceiling on, without side walls and "
         "without Auto Reverse, whatever the window is set to.";
}

QString KeepHeightMeaning() {
  return "A trial whose mean vertex height ever falls below this fraction of its start "
         "scores 0 (0: never).";
}

EvolveChoices ReadEvolveChoices(const QSettings& settings) {
  EvolveChoices c;
  // The goal as --goal writes it: a name, or reach:X with its distance.
  if (TrialSetup read; StoreGoal(TextOf(settings, "evolve/goal"), read) &&
                       (read.goal != Goal::Reach || read.reachDistance >= 0.1)) {
    // The lower bound of 0.1 is that of the dialog's distance field. A reach goal with less is
    // dropped whole, so the goal stays at its default too.
    c.goal = read.goal;
    // For the other goals the distance in c keeps its default.
    if (read.goal == Goal::Reach) c.reachDistance = read.reachDistance;
  }
  // The limits for steps, budget, seed and the body fields are those of the spin boxes, so a
  // loaded number fits its field without being clamped.
  if (auto steps = WholeIn(settings, "evolve/steps", 1, kMaxDialogSteps)) c.steps = *steps;
  if (auto budget = WholeIn(settings, "evolve/budget", 1, kMaxDialogBudget)) c.budget = *budget;
  if (auto links = ParseLinkChoice(TextOf(settings, "evolve/links"))) c.links = *links;
  if (auto keep = ParseKeepHeight(TextOf(settings, "evolve/keep_height"))) c.keepHeight = *keep;
  if (auto seed = WholeIn(settings, "evolve/seed", 0, kMaxDialogSeed)) c.seed = *seed;
  if (auto algorithm = ParseAlgorithm(TextOf(settings, "evolve/algorithm")))
    c.algorithm = *algorithm;
  // A word other than these two keeps the default and doesn't count as muscles.
  if (const QString search = settings.value("evolve/search").toString();
      search == "muscles" || search == "body")
    c.bodies = search == "body";
  if (auto reach = WholeIn(settings, "evolve/body_reach", kMinBodyReach, kMaxBodyReach))
    c.bodyReach = *reach;
  if (auto on = OnOff(settings, "evolve/new_links")) c.newLinks = *on;
  if (auto reach =
          OneDecimalIn(settings, "evolve/new_link_reach", kMinNewLinkReach, kMaxNewLinkReach))
    c.newLinkReach = *reach;
  if (auto on = OnOff(settings, "evolve/wheels")) c.wheels = *on;
  if (auto inner = WholeIn(settings, "evolve/inner_budget", static_cast<int>(kInnerPopulation),
                           kMaxDialogInnerBudget))
    c.innerBudget = *inner;
  return c;
}

void WriteEvolveChoices(QSettings& settings, const EvolveChoices& c) {
  settings.setValue("evolve/goal", QString::fromStdString(GoalText(c.trial())));
  settings.setValue("evolve/steps", QString::number(c.steps));
  settings.setValue("evolve/budget", QString::number(c.budget));
  settings.setValue("evolve/links", LinkChoiceName(c.links));
  // Two decimals, as the field shows it: the text reads back as the same number.
  settings.setValue("evolve/keep_height", QString::number(c.keepHeight, 'f', 2));
  settings.setValue("evolve/seed", QString::number(c.seed));
  settings.setValue("evolve/algorithm", AlgorithmName(c.algorithm));
  settings.setValue("evolve/search", c.bodies ? "body" : "muscles");
  settings.setValue("evolve/body_reach", QString::number(c.bodyReach));
  settings.setValue("evolve/new_links", OnOffText(c.newLinks));
  // One decimal, to match OneDecimalIn: 40 is written as 40.0 and reads back as 40.
  settings.setValue("evolve/new_link_reach", QString::number(c.newLinkReach, 'f', 1));
  settings.setValue("evolve/wheels", OnOffText(c.wheels));
  settings.setValue("evolve/inner_budget", QString::number(c.innerBudget));
}

// The format, scope and both names must be the same here and in StoreEvolveChoices, or the two
// would open different stores.
EvolveChoices StoredEvolveChoices() {
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "velk", "velk");
  return ReadEvolveChoices(settings);
}

// The settings object lives for this call alone, and its destructor writes out what is still
// pending.
void StoreEvolveChoices(const EvolveChoices& choices) {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "velk", "velk");
  WriteEvolveChoices(settings, choices);
}

}  // namespace velk
