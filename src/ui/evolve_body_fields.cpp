/*
 * Builds the input fields for a search that may change bodies as well as muscles, and moves their
 * values to and from an EvolveChoices. The constructor makes the widgets and hooks their change
 * signals to one callback; addRows then places them in a form. show fills the fields from the
 * choices and read collects them back, while enable greys out what a running search or the chosen
 * kind of search rules out. The state lives in the widgets alone.
 */
#include "ui/evolve_body_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace velk {

EvolveBodyFields::EvolveBodyFields(QWidget* parent, const std::function<void()>& changed) {
  search = new QComboBox(parent);
  search->setObjectName("evolveSearch");
  // The item data carries the meaning, not the caption or the index: false for muscles, true for
  // bodies. show finds the item by it, and read and enable take it back with toBool.
  search->addItem("Muscles", false);
  search->addItem("Body and muscles", true);
  search->setToolTip(
      "Muscles: the chosen links' muscle settings. Body and muscles: each vertex's place and "
      "each link's presence (and the wheels) too, every body's muscles tuned before it is "
      "scored, as velk-evolve --body searches");

  reach = new QSpinBox(parent);
  reach->setObjectName("evolveBodyReach");
  reach->setRange(kMinBodyReach, kMaxBodyReach);
  reach->setToolTip(
      "Pixels each vertex may move each way from its place in the scene, never "
      "below the floor");
  innerBudgetLabel = new QLabel("Trials per body", parent);
  innerBudget = new QSpinBox(parent);
  innerBudget->setObjectName("evolveInnerBudget");
  // The range starts at one whole generation and the arrows move by whole ones: one step up from
  // the minimum gives 2 x kInnerPopulation. A typed number may still fall between.
  innerBudget->setRange(static_cast<int>(kInnerPopulation), kMaxDialogInnerBudget);
  innerBudget->setSingleStep(static_cast<int>(kInnerPopulation));
  innerBudget->setToolTip(QString("Trials that tune one body's muscles: generations of %1 "
                                  "candidates, as many as fit whole")
                              .arg(kInnerPopulation));

  newLinks = new QCheckBox("New links within", parent);
  newLinks->setObjectName("evolveNewLinks");
  newLinks->setToolTip(
      "Links may also join two vertices nearer than this that no link joins: "
      "springs of the scene's default tension, without a muscle unless All "
      "links");
  newLinkReach = new QDoubleSpinBox(parent);
  newLinkReach->setObjectName("evolveNewLinkReach");
  newLinkReach->setRange(kMinNewLinkReach, kMaxNewLinkReach);
  newLinkReach->setDecimals(1);
  newLinkReach->setSingleStep(10);
  newLinkReach->setSuffix(" px");
  wheels = new QCheckBox("Wheels", parent);
  wheels->setObjectName("evolveWheels");
  wheels->setToolTip(QString("Each vertex may have no wheel or one of radius %1..%2")
                         .arg(kWheelMin)
                         .arg(kWheelMax));

  // Connected last, so the range calls above can't reach changed while the caller is still
  // building. parent is the context object, so the connections end with it.
  QObject::connect(search, &QComboBox::currentIndexChanged, parent, changed);
  for (QSpinBox* box : {reach, innerBudget})
    QObject::connect(box, &QSpinBox::valueChanged, parent, changed);
  QObject::connect(newLinkReach, &QDoubleSpinBox::valueChanged, parent, changed);
  for (QCheckBox* box : {newLinks, wheels})
    QObject::connect(box, &QCheckBox::toggled, parent, changed);
}

void EvolveBodyFields::addRows(QFormLayout* form) const {
  auto* what = new QHBoxLayout;
  what->addWidget(search, 1);
  what->addWidget(innerBudgetLabel);
  what->addWidget(innerBudget);
  auto* body = new QHBoxLayout;
  body->addWidget(reach, 1);
  body->addWidget(newLinks);
  body->addWidget(newLinkReach, 1);
  body->addWidget(wheels);
  form->addRow("Search", what);
  form->addRow("Body reach (px)", body);
}

void EvolveBodyFields::read(EvolveChoices& c) const {
  c.bodies = search->currentData().toBool();
  c.bodyReach = reach->value();
  c.innerBudget = innerBudget->value();
  c.newLinks = newLinks->isChecked();
  c.newLinkReach = newLinkReach->value();
  c.wheels = wheels->isChecked();
}

// Setting a value that differs from the field's own emits its signal, so changed may run several
// times here, at first with the later fields still at their old values.
void EvolveBodyFields::show(const EvolveChoices& c) {
  search->setCurrentIndex(search->findData(c.bodies));
  reach->setValue(c.bodyReach);
  innerBudget->setValue(c.innerBudget);
  newLinks->setChecked(c.newLinks);
  newLinkReach->setValue(c.newLinkReach);
  wheels->setChecked(c.wheels);
}

void EvolveBodyFields::enable(bool running) {
  const bool body = !running && search->currentData().toBool();
  search->setEnabled(!running);
  for (QWidget* w :
       std::initializer_list<QWidget*>{reach, innerBudgetLabel, innerBudget, newLinks, wheels})
    w->setEnabled(body);
  // Needs its check box too: with bodies searched and newLinks off, the distance is grey while the
  // box itself can be ticked.
  newLinkReach->setEnabled(body && newLinks->isChecked());
}

}  // namespace velk
