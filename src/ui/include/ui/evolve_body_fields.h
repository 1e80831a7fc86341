// The Evolve dialog's choice of what to search, the muscles or the body and muscles, and
// the fields of the body search: the reach, new links within a distance, wheels and the
// trials that tune each body, as velk-evolve's --body-reach, --new-links, --wheels and
// --inner-budget take them. Two rows of the dialog's settings.
#pragma once

#include <functional>

#include "ui/evolve_choices.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSpinBox;
class QWidget;

namespace velk {

struct EvolveBodyFields {
  QComboBox* search = nullptr;  // "Muscles" or "Body and muscles"
  QSpinBox* reach = nullptr;
  QLabel* innerBudgetLabel = nullptr;
  QSpinBox* innerBudget = nullptr;
  QCheckBox* newLinks = nullptr;
  QDoubleSpinBox* newLinkReach = nullptr;
  QCheckBox* wheels = nullptr;

  // The fields as children of parent, each named in the dialog's style (evolveSearch,
  // evolveBodyReach, evolveInnerBudget, evolveNewLinks, evolveNewLinkReach, evolveWheels);
  // changed runs after any of them changes.
  EvolveBodyFields(QWidget* parent, const std::function<void()>& changed);
  // The search with the trials per body, then the body's reach, new links and wheels.
  void addRows(QFormLayout* form) const;
  // The fields' part of the choices: read into c, or shown from c.
  void read(EvolveChoices& c) const;
  void show(const EvolveChoices& c);
  // The choice of what to search is fixed while a search runs; the body's fields are off
  // unless the body is searched, and the distance unless new links are.
  void enable(bool running);
};

}  // namespace velk
