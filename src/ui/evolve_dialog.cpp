/*
 * Runs an evolution search from a modeless dialog: it collects the settings, starts the search on
 * a copy of the scene, shows its progress, and puts the best result into the scene or a file. A
 * timer polls search_, and refresh derives the labels, the chart and the button states from the
 * snapshot it gets, so the actions change state and then call refresh. copy_ is the scene at Start
 * and appliedBodies_ holds bodies applied since; bodyAsSearched compares the document with them to
 * decide whether a result still fits it.
 */
#include "ui/evolve_dialog.h"

#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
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
#include <filesystem>
#include <utility>

#include "evolve/trial.h"
#include "files/paths.h"
#include "files/scene_writer.h"
#include "ui/beside_window.h"
#include "ui/evolve_body_fields.h"
#include "ui/evolve_chart.h"
#include "ui/evolve_start.h"

namespace velk {
namespace {

// Width of the settings, buttons and progress above the chart, pixels: the sentences wrap
// within it, the row of five buttons fits it, and nothing of the dialog grows past it while
// a search runs.
constexpr int kControlsWidth = 450;

// A sentence under a field: wrapped, in the placeholder's shade.
QLabel* Sentence(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

// Fixes the label's height at that of the tallest of the texts across the controls' width,
// so that a change of text never moves what lies below it.
void ReserveHeight(QLabel* label, const QStringList& texts) {
  int height = 0;
  for (const QString& text : texts) {
    label->setText(text);
    // heightForWidth measures the text that the label holds now, in its present font. That is why
    // the texts are set in turn, and why the constructor takes the parent's font before it builds
    // the controls.
    height = std::max(height, label->heightForWidth(kControlsWidth));
  }
  label->clear();
  label->setFixedHeight(height);
}

const char* const kChanged =
    "The scene's vertices or links have changed since Start: Apply is off.";

// What the budget buys: whole generations of candidates, or of bodies each tuned with its
// trials.
QString BudgetTip(const EvolveChoices& c) {
  if (!c.bodies) return QString("Trials at most, in generations of %1").arg(kDefaultPopulation);
  // The trials per body come from the inner budget, so this tip changes with that field too.
  return QString("Trials at most, in generations of %1 bodies x %2 trials")
      .arg(kDefaultPopulation)
      .arg(InnerTrials(c.search()));
}

}  // namespace

// Tells whether a result found for one document can go into the other: the same slots in use, the
// same wheels, and links with the same ends, length and tension. Nothing else is compared, so a
// vertex that has merely moved doesn't count as a change. Slots count from 1 and are matched by
// index, so the same body stored in another order is a different one.
bool SameBody(const Document& a, const Document& b) {
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& u = a.Vertices[i];
    const Vertex& v = b.Vertices[i];
    if ((u.InUse == kTrue) != (v.InUse == kTrue)) return false;
    // What a slot holds is ignored when it is unused on both sides.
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

// doc and gestures belong to the caller and must outlive the dialog. doc_ is the live scene, so an
// edit made in the window is seen at the next refresh.
EvolveDialog::EvolveDialog(QWidget* parent, Document& doc, Gestures& gestures,
                           std::function<void()> applied, TrialWatcher watch)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(doc),
      gestures_(gestures),
      applied_(std::move(applied)),
      watch_(std::move(watch)),
      saveFolder_(DialogFolder(QCoreApplication::applicationDirPath().toStdString())) {
  setObjectName("EvolveDialog");
  setWindowTitle("Evolve");
  // A window of its own does not take its parent's font by itself.
  if (parent) setFont(parent->font());
  setModal(false);

  // Built in the order of the focus chain: the settings, the buttons, the progress. The
  // controls keep one width; the chart below them takes what the dialog has beyond.
  controls_ = new QWidget(this);
  controls_->setObjectName("evolveControls");
  controls_->setFixedWidth(kControlsWidth);
  controls_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* column = new QVBoxLayout(controls_);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(buildSettings());
  column->addLayout(buildButtons());
  column->addLayout(buildProgress());
  chart_ = std::make_unique<EvolveChart>(this);
  // As wide as the controls, so both fit the dialog at its narrowest; the stretch of 1 below hands
  // extra height to the chart.
  chart_->view->setMinimumSize(kControlsWidth, 240);
  auto* all = new QVBoxLayout(this);
  all->addWidget(controls_);
  all->addWidget(chart_->view, 1);

  // Filled before the connections below, so loading the goal, steps and other main fields doesn't
  // store them again. The fields of body_ are connected already and may call choicesChanged from
  // here.
  setChoices(StoredEvolveChoices());
  for (QComboBox* box : {goal_, links_, algorithm_})
    connect(box, &QComboBox::currentIndexChanged, this, &EvolveDialog::choicesChanged);
  for (QSpinBox* box : {steps_, budget_, seed_})
    connect(box, &QSpinBox::valueChanged, this, &EvolveDialog::choicesChanged);
  for (QDoubleSpinBox* box : {keepHeight_, reachDistance_})
    connect(box, &QDoubleSpinBox::valueChanged, this, &EvolveDialog::choicesChanged);

  // Not started here: showDialog and start do that, and refresh stops it.
  timer_ = new QTimer(this);
  timer_->setInterval(100);  // the progress ten times a second
  connect(timer_, &QTimer::timeout, this, &EvolveDialog::refresh);
  refresh();
}

QFormLayout* EvolveDialog::buildSettings() {
  // Built first to come first in the focus chain. Its callback reads goal_ and the other fields,
  // which don't exist yet; this works because the body fields emit nothing until setChoices fills
  // them.
  body_ = std::make_unique<EvolveBodyFields>(this, [this] { choicesChanged(); });
  goal_ = new QComboBox(this);
  goal_->setObjectName("evolveGoal");
  // choices and setChoices go by the item data, so the entries may be reordered. A Goal without an
  // entry would make findData return -1 and leave the box with nothing selected.
  goal_->addItem("Walk right", static_cast<int>(Goal::Walk));
  goal_->addItem("Walk left", static_cast<int>(Goal::WalkLeft));
  goal_->addItem("Jump", static_cast<int>(Goal::Jump));
  goal_->addItem("Climb", static_cast<int>(Goal::Climb));
  goal_->addItem("Cross", static_cast<int>(Goal::Cross));
  goal_->addItem("Reach", static_cast<int>(Goal::Reach));
  goalMeaning_ = Sentence(this, "evolveGoalMeaning");
  ReserveHeight(goalMeaning_,
                {GoalMeaning(Goal::Walk), GoalMeaning(Goal::WalkLeft), GoalMeaning(Goal::Jump),
                 GoalMeaning(Goal::Climb), GoalMeaning(Goal::Cross), GoalMeaning(Goal::Reach)});
  reachDistance_ = new QDoubleSpinBox(this);
  reachDistance_->setObjectName("evolveReachDistance");
  // ReadEvolveChoices asks for the same 0.1 at least; a lower minimum here would let a distance be
  // saved that is dropped on loading.
  reachDistance_->setRange(0.1, 1e7);
  reachDistance_->setDecimals(1);
  reachDistance_->setSingleStep(50);
  reachDistance_->setToolTip("Reach: how far right of its start the mean X must get, pixels");

  steps_ = new QSpinBox(this);
  steps_->setObjectName("evolveSteps");
  steps_->setRange(1, kMaxDialogSteps);
  QLabel* conditions = Sentence(this, "evolveTrialConditions");
  conditions->setText(TrialConditions());

  budget_ = new QSpinBox(this);
  budget_->setObjectName("evolveBudget");
  budget_->setRange(1, kMaxDialogBudget);
  budget_->setSingleStep(1000);

  links_ = new QComboBox(this);
  links_->setObjectName("evolveLinks");
  links_->addItem("Muscles", static_cast<int>(LinkChoice::Muscles));
  links_->addItem("All links", static_cast<int>(LinkChoice::All));

  keepHeight_ = new QDoubleSpinBox(this);
  keepHeight_->setObjectName("evolveKeepHeight");
  keepHeight_->setRange(0, 1);
  keepHeight_->setDecimals(2);
  keepHeight_->setSingleStep(0.05);
  QLabel* keepMeaning = Sentence(this, "evolveKeepHeightMeaning");
  keepMeaning->setText(KeepHeightMeaning());

  seed_ = new QSpinBox(this);
  seed_->setObjectName("evolveSeed");
  seed_->setRange(0, kMaxDialogSeed);

  // velk-evolve's --algorithm names, the default first.
  algorithm_ = new QComboBox(this);
  algorithm_->setObjectName("evolveAlgorithm");
  for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco, Algorithm::Random})
    algorithm_->addItem(AlgorithmName(a), static_cast<int>(a));
  algorithmMeaning_ = Sentence(this, "evolveAlgorithmMeaning");
  ReserveHeight(algorithmMeaning_,
                {AlgorithmMeaning(Algorithm::PsoGen), AlgorithmMeaning(Algorithm::Gaco),
                 AlgorithmMeaning(Algorithm::Random)});

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  body_->addRows(form);
  form->addRow("Goal", goal_);
  form->addRow(goalMeaning_);
  form->addRow("Reach distance (px)", reachDistance_);
  form->addRow("Steps per trial", steps_);
  form->addRow(conditions);
  form->addRow("Budget (trials)", budget_);
  form->addRow("Links", links_);
  form->addRow("Keep height", keepHeight_);
  form->addRow(keepMeaning);
  form->addRow("Seed", seed_);
  form->addRow("Algorithm", algorithm_);
  form->addRow(algorithmMeaning_);
  return form;
}

QHBoxLayout* EvolveDialog::buildButtons() {
  auto button = [this](const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so without this Enter in a spin box could click
    // one of them, such as Start.
    b->setAutoDefault(false);
    return b;
  };
  start_ = button("&Start", "evolveStart");
  stop_ = button("S&top", "evolveStop");
  apply_ = button("&Apply", "evolveApply");
  watchTrial_ = button("&Watch Trial", "evolveWatch");
  watchTrial_->setToolTip(
      "Applies the best settings without side walls and runs their trial in the window, "
      "the camera following the bot and the score on the status line");
  saveBest_ = button("Save &Best As...", "evolveSaveBest");
  saveBest_->setToolTip("Writes the best scene found so far to a file, as velk-evolve --out does");
  connect(start_, &QPushButton::clicked, this, &EvolveDialog::start);
  connect(stop_, &QPushButton::clicked, this, &EvolveDialog::stop);
  connect(apply_, &QPushButton::clicked, this, &EvolveDialog::apply);
  connect(watchTrial_, &QPushButton::clicked, this, &EvolveDialog::watchTrial);
  connect(saveBest_, &QPushButton::clicked, this, &EvolveDialog::saveBestAs);
  int width = 0;
  for (QPushButton* b : {start_, stop_, apply_, watchTrial_, saveBest_})
    width = std::max(width, b->sizeHint().width());
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {start_, stop_, apply_, watchTrial_, saveBest_}) {
    b->setFixedWidth(width);
    buttons->addWidget(b);
    // The stretch after Stop sets the two search buttons apart from the three that use its result.
    if (b == stop_) buttons->addStretch();
  }
  return buttons;
}

QVBoxLayout* EvolveDialog::buildProgress() {
  progress_ = new QProgressBar(this);
  progress_->setObjectName("evolveProgress");
  // Not 0..0, which Qt draws as a busy bar.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  timeLeft_ = new QLabel(this);
  timeLeft_->setObjectName("evolveTimeLeft");
  timeLeft_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for a wide text and 8 pixels more, so the bar beside it keeps its length when the time
  // changes or goes blank.
  timeLeft_->setFixedWidth(timeLeft_->fontMetrics().horizontalAdvance("about 88 h 88 min left") +
                           8);
  auto* bar = new QHBoxLayout;
  bar->addWidget(progress_, 1);
  bar->addWidget(timeLeft_);

  status_ = new QLabel(this);
  status_->setObjectName("evolveStatus");
  status_->setWordWrap(true);
  // One arg call fills both places of %1, so the count done and the total are both as wide as the
  // largest budget.
  const QString widest =
      QString("Searching: %1 of %1 trials, best -88888.8, mean -88888.8").arg(kMaxDialogBudget);
  // A search of bodies has a generation for every kInnerPopulation trials of each body at
  // least.
  const QString widestBodies =
      QString("Searching: %1 of %1 generations, best -88888.8, mean -88888.8 over %2 of %2 bodies")
          .arg(kMaxDialogBudget / (kDefaultPopulation * kInnerPopulation))
          .arg(kDefaultPopulation);
  ReserveHeight(status_, {widest, widestBodies});
  note_ = new QLabel(this);
  note_->setObjectName("evolveNote");
  note_->setWordWrap(true);
  ReserveHeight(note_, StartNotes() << kChanged);
  // Hidden, the note keeps its room: nothing moves when it comes and goes.
  QSizePolicy keep = note_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  note_->setSizePolicy(keep);
  note_->hide();

  auto* progress = new QVBoxLayout;
  progress->addLayout(bar);
  progress->addWidget(status_);
  progress->addWidget(note_);
  return progress;
}

// Waits for the search to end before any member is destroyed, since a destructor's body runs ahead
// of its members' destructors.
EvolveDialog::~EvolveDialog() { search_.stopAndWait(); }

// Asked of the search each time and not kept in the dialog, so the answer may change between two
// calls when a search ends.
bool EvolveDialog::running() const { return search_.progress().running; }

// The counterpart of setChoices: the main fields are read here and body_ adds its own. A new
// setting needs both, and a key in ReadEvolveChoices and WriteEvolveChoices, to last until the
// next start.
EvolveChoices EvolveDialog::choices() const {
  EvolveChoices c;
  c.goal = static_cast<Goal>(goal_->currentData().toInt());
  c.reachDistance = reachDistance_->value();
  c.steps = steps_->value();
  c.budget = budget_->value();
  c.links = static_cast<LinkChoice>(links_->currentData().toInt());
  c.keepHeight = keepHeight_->value();
  c.seed = seed_->value();
  c.algorithm = static_cast<Algorithm>(algorithm_->currentData().toInt());
  body_->read(c);
  return c;
}

void EvolveDialog::setChoices(const EvolveChoices& c) {
  goal_->setCurrentIndex(goal_->findData(static_cast<int>(c.goal)));
  reachDistance_->setValue(c.reachDistance);
  steps_->setValue(c.steps);
  budget_->setValue(c.budget);
  links_->setCurrentIndex(links_->findData(static_cast<int>(c.links)));
  keepHeight_->setValue(c.keepHeight);
  seed_->setValue(c.seed);
  algorithm_->setCurrentIndex(algorithm_->findData(static_cast<int>(c.algorithm)));
  // After the main fields, because a change of a body field runs choicesChanged, which stores what
  // the whole dialog holds. Were it first, the main fields' old values would overwrite the stored
  // ones for a moment.
  body_->show(c);
  // Set here directly, as the constructor calls this before the main fields' signals are
  // connected.
  budget_->setToolTip(BudgetTip(c));
  goalMeaning_->setText(GoalMeaning(c.goal));
  algorithmMeaning_->setText(AlgorithmMeaning(c.algorithm));
}

// Saves on each change, so the choices last even if Start is never pressed. The enabling repeats
// what refresh does, so that a new goal or search kind shows its effect now and not at the next
// tick.
void EvolveDialog::choicesChanged() {
  const EvolveChoices c = choices();
  reachDistance_->setEnabled(!running() && c.goal == Goal::Reach);
  body_->enable(running());
  budget_->setToolTip(BudgetTip(c));
  goalMeaning_->setText(GoalMeaning(c.goal));
  algorithmMeaning_->setText(AlgorithmMeaning(c.algorithm));
  StoreEvolveChoices(c);
}

void EvolveDialog::setNote(const QString& text) {
  note_->setText(text);
  note_->setVisible(!text.isEmpty());
}

void EvolveDialog::showDialog() {
  if (!isVisible()) {
    if (!testAttribute(Qt::WA_Resized)) adjustSize();  // the first time: as the layout asks
    // Placed while still hidden, so the dialog doesn't appear elsewhere and jump. One that is
    // already visible stays where the user has put it.
    MoveBesideWindow(*this, "Main");
    show();
  }
  raise();
  activateWindow();
  // refresh stops the timer once the dialog is hidden and idle, so showing it must start it again.
  // The call to refresh comes after show because it looks at isVisible.
  timer_->start();
  refresh();
}

// Prepares the problem first and touches the chart and the search only once that has worked. A
// refused start runs nothing, and its reason becomes the note.
void EvolveDialog::start() {
  if (running()) return;
  // The search's copy: the scene as it is now, loaded from its own text as velk-evolve
  // loads a saved file, so that the scores found here are those of the saved scene.
  const Document copy = doc_;
  const Document loaded = WrittenAndReadBack(copy);
  const EvolveChoices c = choices();
  std::variant<EvolveProblem, QString> problem = StartProblem(loaded, c);
  appliedBodies_.clear();
  // With copy_ empty, refresh blanks the status and turns Apply, Watch Trial and Save off, even if
  // search_ still holds an earlier best. It also leaves the note alone, so the reason stays
  // readable.
  if (const QString* why = std::get_if<QString>(&problem)) {
    copy_.reset();  // a new start: what an earlier search found is no longer offered
    setNote(*why);
    refresh();
    return;
  }
  // Keeps copy and not loaded: doc_ is compared with it later, and a value altered by the trip
  // through text would look like an edit.
  copy_ = copy;
  // Goes back to 0 together with the chart. With the old count kept, a new search that reached
  // just that many generations by the next refresh would not be drawn.
  charted_ = 0;
  chart_->clear();
  // problem is moved from here; later calls reach it through search_.problem().
  search_.start(std::move(std::get<EvolveProblem>(problem)), c.search(), threads_);
  timer_->start();
  refresh();
}

// Asks without waiting, so the window stays responsive. A later tick of the timer shows the end
// when the progress reports it.
void EvolveDialog::stop() {
  search_.requestStop();
  refresh();
}

// True while the document holds the body from Start or one that applyBest recorded. After a search
// of bodies that began with A and applied B, both pass, so Apply works again on B and also after a
// return to A. Before a first accepted start it is false.
bool EvolveDialog::bodyAsSearched() const {
  if (!copy_) return false;
  if (SameBody(doc_, *copy_)) return true;
  return std::any_of(appliedBodies_.begin(), appliedBodies_.end(),
                     [this](const Document& body) { return SameBody(doc_, body); });
}

// Shared by apply and watchTrial, which check beforehand that best isn't empty and that the body
// still fits. The new body is recorded after the gesture, when doc_ holds it, and just when
// bodyAsSearched doesn't know it yet, so applying the same one twice adds a single entry. If the
// problem has no body part, nothing is recorded.
void EvolveDialog::applyBest(const std::string& step, const Candidate& best,
                             const std::function<void()>& more) {
  // One step of its own, even during a simulation run, which goes on after it.
  gestures_.run(step,
                [&] {
                  ApplyBest(doc_, search_.problem(), best);
                  // Inside the same gesture, so that the extra change belongs to the same step as
                  // the best settings.
                  if (more) more();
                },
                {.ownStep = true, .runGoesOn = true});
  // A body put in place here may be replaced by the next Apply, as the copy's may.
  if (search_.problem().body && !bodyAsSearched()) appliedBodies_.push_back(doc_);
  // Called last, when doc_ and the recorded bodies are both up to date.
  if (applied_) applied_();
}

void EvolveDialog::apply() {
  // Taken once, so the candidate that is checked is the one applied, though the search may find a
  // better one meanwhile.
  const Candidate best = search_.progress().bestCandidate;
  // The button's state dates from the last refresh, and the document may have changed since, so
  // the conditions are checked again here.
  if (best.empty() || !bodyAsSearched()) return;
  applyBest("Evolve", best, {});
  refresh();
}

void EvolveDialog::watchTrial() {
  // One snapshot for both candidate and score, so the score handed to watch_ belongs to the trial
  // that is shown.
  const EvolveProgress p = search_.progress();
  if (!watch_ || p.bestCandidate.empty() || !bodyAsSearched()) return;
  // The best found and the walls taken away together: one step of its own, as Apply's.
  applyBest("Watch Trial", p.bestCandidate, [this] { doc_.SideWalls = false; });
  // The trial the search ran, whatever the window did since Start.
  watch_(search_.problem().TrialStart(p.bestCandidate), search_.problem().setup, p.bestScore);
  refresh();
}

// Writes the search's result and not the document, so it works even after the scene has been
// changed; bodyAsSearched isn't asked. Returns false when there is nothing to save, when the box
// gives no name and when the write fails.
bool EvolveDialog::saveBestAs() {
  if (!copy_ || search_.progress().bestCandidate.empty()) return false;
  const std::string name =
      dialogs_->saveFileName({.folder = saveFolder_, .name = {}}, kSaveBestTitle);
  if (name.empty()) return false;
  // The best when the name was given: the search may have gone on while the box was open.
  const std::string text = search_.problem().ResultText(search_.progress().bestCandidate);
  std::string error;
  if (!SaveTextFile(name, text, &error)) {
    dialogs_->reportError(kSaveBestTitle, error);
    return false;
  }
  // Remembered after a write that worked; a cancelled or failed save leaves the folder for the
  // next box as it was.
  saveFolder_ = std::filesystem::path(name).parent_path().string();
  return true;
}

void EvolveDialog::refresh() {
  // The numbers below come from this one snapshot, so the bar, the time, the status and the chart
  // agree with each other while the search goes on.
  const EvolveProgress p = search_.progress();
  // p.best grows by one entry per generation, so the chart is rebuilt when that count has changed
  // and not at each tick.
  if (p.best.size() != charted_) {
    chart_->show(p);
    charted_ = p.best.size();
  }
  // The cap keeps the cast within a 32-bit int, whose limit is 2147483647, and the bar's value is
  // held to the same number. A budget of 0 still gives the range 0..1.
  const int budget = static_cast<int>(std::min<unsigned long long>(p.budget, 2000000000));
  progress_->setRange(0, std::max(1, budget));
  progress_->setValue(static_cast<int>(std::min<unsigned long long>(p.evaluations, budget)));
  // No value means that no estimate can be given, and the label goes blank.
  const std::optional<double> left = SecondsLeft(p, SearchClock::now());
  timeLeft_->setText(left ? QString::fromStdString(TimeLeftText(*left)) : QString());

  status_->setText(copy_ ? QString::fromStdString(ProgressText(p)) : QString());

  const bool same = bodyAsSearched();
  // Without copy_ the note is left as it is, since it may say why the last start was refused.
  if (copy_) setNote(same ? QString() : QString(kChanged));
  const bool found = copy_ && !p.bestCandidate.empty();
  start_->setEnabled(!p.running);
  stop_->setEnabled(p.running);
  // Putting the best into the scene needs a body that still fits; saving it needs a result alone,
  // so Save stays on after an edit.
  apply_->setEnabled(same && found);
  watchTrial_->setEnabled(same && found && watch_);
  saveBest_->setEnabled(found);
  for (QWidget* w : std::initializer_list<QWidget*>{goal_, steps_, budget_, links_, keepHeight_,
                                                    seed_, algorithm_})
    w->setEnabled(!p.running);
  reachDistance_->setEnabled(!p.running && goal_->currentData().toInt() == int(Goal::Reach));
  body_->enable(p.running);
  // Goes on while the dialog is visible, even when idle, because an edit in the window can turn
  // Apply on or off. After closing it ticks until the search has really ended.
  if (!p.running && !isVisible()) timer_->stop();
}
void EvolveDialog::closeEvent(QCloseEvent* e) {
  // Closing ends the search; what it found stays for Apply when the dialog is shown again.
  search_.requestStop();
  // The default handling hides the dialog and doesn't delete it, as WA_DeleteOnClose isn't set, so
  // ShowEvolveDialog finds it again with its result.
  QDialog::closeEvent(e);
}

// Keeps one dialog per window: a later call finds the first by its type among the window's direct
// children and shows it again. The other arguments of such a call are ignored, so the dialog goes
// on with the document and callbacks it was made with. The window owns it as its Qt parent.
EvolveDialog* ShowEvolveDialog(QWidget* window, Document& doc, Gestures& gestures,
                               std::function<void()> applied, TrialWatcher watch) {
  auto* d = window->findChild<EvolveDialog*>(QString(), Qt::FindDirectChildrenOnly);
  if (!d) d = new EvolveDialog(window, doc, gestures, std::move(applied), std::move(watch));
  d->showDialog();
  return d;
}

}  // namespace velk
