#include "ui/evolve_dialog.h"

#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "evolve/trial.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "ui/evolve_chart.h"

namespace velk {

bool SameBody(const Document& a, const Document& b) {
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& u = a.Vertices[i];
    const Vertex& v = b.Vertices[i];
    if ((u.InUse == kTrue) != (v.InUse == kTrue)) return false;
    if (u.InUse == kTrue && (u.HasWheel != v.HasWheel || u.Radius != v.Radius)) return false;
  }
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = a.Links[k];
    const Link& m = b.Links[k];
    if ((l.InUse == kTrue) != (m.InUse == kTrue)) return false;
    if (l.InUse == kTrue &&
        (l.id1 != m.id1 || l.id2 != m.id2 || l.Leng != m.Leng || l.Tens != m.Tens))
      return false;
  }
  return true;
}

EvolveDialog::EvolveDialog(QWidget* parent, Document& doc, Gestures& gestures,
                           std::function<void()> applied)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(doc),
      gestures_(gestures),
      applied_(std::move(applied)) {
  setObjectName("EvolveDialog");
  setWindowTitle("Evolve Muscles");
  // A window of its own does not take its parent's font by itself.
  if (parent) setFont(parent->font());
  setModal(false);

  // Built in the order of the focus chain: the settings, the buttons, the progress.
  QFormLayout* settings = buildSettings();
  QHBoxLayout* buttons = buildButtons();
  buildProgress();
  auto* left = new QVBoxLayout;
  left->addLayout(settings);
  left->addLayout(buttons);
  left->addWidget(progress_);
  left->addWidget(status_);
  left->addWidget(note_);
  left->addStretch();
  auto* all = new QHBoxLayout(this);
  all->addLayout(left);
  all->addWidget(chart_->view, 1);

  timer_ = new QTimer(this);
  timer_->setInterval(100);  // the progress ten times a second
  connect(timer_, &QTimer::timeout, this, &EvolveDialog::refresh);
  refresh();
}

QFormLayout* EvolveDialog::buildSettings() {
  goal_ = new QComboBox(this);
  goal_->setObjectName("evolveGoal");
  goal_->addItem("Walk right", static_cast<int>(Goal::Walk));
  goal_->addItem("Walk left", static_cast<int>(Goal::WalkLeft));
  goal_->addItem("Jump", static_cast<int>(Goal::Jump));

  steps_ = new QSpinBox(this);
  steps_->setObjectName("evolveSteps");
  steps_->setRange(1, 1000000);
  steps_->setValue(static_cast<int>(kDefaultTrialSteps));

  budget_ = new QSpinBox(this);
  budget_->setObjectName("evolveBudget");
  budget_->setRange(1, 10000000);
  budget_->setSingleStep(1000);
  budget_->setValue(static_cast<int>(kDefaultBudget));
  budget_->setToolTip(QString("Trials at most, in generations of %1").arg(kDefaultPopulation));

  links_ = new QComboBox(this);
  links_->setObjectName("evolveLinks");
  links_->addItem("Muscles", static_cast<int>(LinkChoice::Muscles));
  links_->addItem("All links", static_cast<int>(LinkChoice::All));

  keepHeight_ = new QDoubleSpinBox(this);
  keepHeight_->setObjectName("evolveKeepHeight");
  keepHeight_->setRange(0, 1);
  keepHeight_->setDecimals(2);
  keepHeight_->setSingleStep(0.05);
  keepHeight_->setToolTip("A trial whose mean height falls below this share of its start scores 0");

  seed_ = new QSpinBox(this);
  seed_->setObjectName("evolveSeed");
  seed_->setRange(0, 999999999);
  seed_->setValue(1);

  auto* form = new QFormLayout;
  form->addRow("Goal", goal_);
  form->addRow("Steps per trial", steps_);
  form->addRow("Budget (trials)", budget_);
  form->addRow("Links", links_);
  form->addRow("Keep height", keepHeight_);
  form->addRow("Seed", seed_);
  return form;
}

QHBoxLayout* EvolveDialog::buildButtons() {
  auto button = [this](const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  start_ = button("&Start", "evolveStart");
  stop_ = button("S&top", "evolveStop");
  apply_ = button("&Apply", "evolveApply");
  connect(start_, &QPushButton::clicked, this, &EvolveDialog::start);
  connect(stop_, &QPushButton::clicked, this, &EvolveDialog::stop);
  connect(apply_, &QPushButton::clicked, this, &EvolveDialog::apply);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(start_);
  buttons->addWidget(stop_);
  buttons->addStretch();
  buttons->addWidget(apply_);
  return buttons;
}

void EvolveDialog::buildProgress() {
  progress_ = new QProgressBar(this);
  progress_->setObjectName("evolveProgress");
  progress_->setRange(0, 1);
  progress_->setValue(0);
  status_ = new QLabel(this);
  status_->setObjectName("evolveStatus");
  note_ = new QLabel(this);
  note_->setObjectName("evolveNote");
  note_->setWordWrap(true);
  note_->hide();

  chart_ = std::make_unique<EvolveChart>(this);
  chart_->view->setMinimumSize(480, 320);
}

EvolveDialog::~EvolveDialog() { search_.stopAndWait(); }

bool EvolveDialog::running() const { return search_.progress().running; }

void EvolveDialog::showDialog() {
  if (!isVisible()) show();
  raise();
  activateWindow();
  timer_->start();
  refresh();
}

void EvolveDialog::start() {
  if (running()) return;
  // The search's copy: the scene as it is now, loaded from its own text as velk-evolve
  // loads a saved file, so that the scores found here are those of the saved scene.
  const Document copy = doc_;
  Document loaded;
  LoadDocument(loaded, SceneText(copy));
  TrialSetup setup;
  setup.goal = static_cast<Goal>(goal_->currentData().toInt());
  setup.steps = static_cast<unsigned long long>(steps_->value());
  setup.keepHeight = keepHeight_->value();
  const auto choice = static_cast<LinkChoice>(links_->currentData().toInt());
  EvolveProblem problem = MakeProblem(loaded, choice, setup);
  if (problem.links.empty()) {
    copy_.reset();  // a new start: what an earlier search found is no longer offered
    note_->setText(choice == LinkChoice::Muscles
                       ? "The scene has no muscle (no link with a strength): choose All links."
                       : "The scene has no link.");
    note_->show();
    return;
  }
  SearchSettings settings;
  settings.budget = static_cast<unsigned long long>(budget_->value());
  settings.seed = static_cast<std::uint32_t>(seed_->value());
  copy_ = copy;
  charted_ = 0;
  chart_->clear();
  search_.start(std::move(problem), settings, threads_);
  timer_->start();
  refresh();
}

void EvolveDialog::stop() {
  search_.requestStop();
  refresh();
}

void EvolveDialog::apply() {
  const EvolveProgress p = search_.progress();
  if (p.bestCandidate.empty() || !copy_ || !SameBody(doc_, *copy_)) return;
  const bool inRun = gestures_.inRun();
  // One step of its own, even during a simulation run (which it then ends, as a load does).
  gestures_.run("Evolve", [&] { ApplyCandidate(doc_, search_.problem().links, p.bestCandidate); },
                {.ownStep = true});
  // A run that goes on after the step is a run of its own from here.
  if (inRun && !gestures_.inRun() && doc_.EditMode == SimulateMode) gestures_.beginRun();
  if (applied_) applied_();
  refresh();
}

void EvolveDialog::refresh() {
  const EvolveProgress p = search_.progress();
  if (p.best.size() != charted_) {
    chart_->show(p);
    charted_ = p.best.size();
  }
  const int budget = static_cast<int>(std::min<unsigned long long>(p.budget, 2000000000));
  progress_->setRange(0, std::max(1, budget));
  progress_->setValue(static_cast<int>(std::min<unsigned long long>(p.evaluations, budget)));

  QString status;
  if (copy_) {
    const char* state = p.running ? "Searching" : p.stopped ? "Stopped" : "Done";
    status = QString("%1: %2 of %3 trials").arg(state).arg(p.evaluations).arg(p.budget);
    if (!p.best.empty())
      status +=
          QString(", best %1, mean %2").arg(p.bestScore, 0, 'f', 1).arg(p.mean.back(), 0, 'f', 1);
  }
  status_->setText(status);

  const bool same = copy_ && SameBody(doc_, *copy_);
  if (copy_ && !same) {
    note_->setText("The scene's vertices or links have changed since Start: Apply is off.");
    note_->show();
  } else if (copy_) {
    note_->hide();
  }
  start_->setEnabled(!p.running);
  stop_->setEnabled(p.running);
  apply_->setEnabled(same && !p.bestCandidate.empty());
  for (QWidget* w :
       std::initializer_list<QWidget*>{goal_, steps_, budget_, links_, keepHeight_, seed_})
    w->setEnabled(!p.running);
  if (!p.running && !isVisible()) timer_->stop();
}

void EvolveDialog::closeEvent(QCloseEvent* e) {
  // Closing ends the search; what it found stays for Apply when the dialog is shown again.
  search_.requestStop();
  QDialog::closeEvent(e);
}

EvolveDialog* ShowEvolveDialog(QWidget* window, Document& doc, Gestures& gestures,
                               std::function<void()> applied) {
  auto* d = window->findChild<EvolveDialog*>(QString(), Qt::FindDirectChildrenOnly);
  if (!d) d = new EvolveDialog(window, doc, gestures, std::move(applied));
  d->showDialog();
  return d;
}

}  // namespace velk
