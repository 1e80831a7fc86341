// The Evolve dialog through the real window: Options > Evolve... opens it
// beside the window, Start searches a copy of the scene on worker threads with the chosen
// algorithm while the window's frames go on, Stop ends the search early, Apply writes the
// best settings found into the scene as one step that Ctrl+Z undoes, Apply is off once the
// scene's body differs from the copy, Save Best As writes velk-evolve's result, the
// controls keep their places in every state, and the settings are kept between sessions.
#include "ui/evolve_dialog.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "core/validate.h"
#include "evolve/batch.h"
#include "evolve/problem.h"
#include "evolve/trial.h"
#include "evolve_app/search.h"
#include "evolve_dialog_fixture.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "form_fixture.h"

namespace velk::testing {
namespace {

// No test of this program writes the user's settings: for the whole run QSettings' user
// folder is a scratch folder (each test of the dialog then takes a fresh one of its own).
struct ScratchSettings : ::testing::Environment {
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.path());
  }
  QTemporaryDir dir;
};
[[maybe_unused]] const auto* const kScratchSettings =
    ::testing::AddGlobalTestEnvironment(new ScratchSettings);

TEST_F(EvolveDialogTest, StartSearchesACopyAndApplyIsOneStepThatCtrlZUndoes) {
  EvolveDialog* d = open();
  ASSERT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  EXPECT_EQ(d->windowTitle(), "Evolve");
  w<QAction>("mnuEvolve")->trigger();  // the same dialog, brought to the front
  EXPECT_EQ(only<EvolveDialog>(), d);
  EXPECT_FALSE(in<QPushButton>(d, "evolveApply")->isEnabled());  // nothing found yet
  EXPECT_FALSE(in<QPushButton>(d, "evolveStop")->isEnabled());

  // Settings other than the defaults, so that each is seen to reach the search.
  QComboBox* goal = in<QComboBox>(d, "evolveGoal");
  goal->setCurrentIndex(goal->findText("Walk left"));
  in<QSpinBox>(d, "evolveSteps")->setValue(150);
  in<QSpinBox>(d, "evolveBudget")->setValue(192);  // three generations of 64
  QComboBox* links = in<QComboBox>(d, "evolveLinks");
  links->setCurrentIndex(links->findText("All links"));
  in<QDoubleSpinBox>(d, "evolveKeepHeight")->setValue(0.3);
  in<QSpinBox>(d, "evolveSeed")->setValue(7);

  const Document before = s().doc;
  const int steps = undoCount();
  in<QPushButton>(d, "evolveStart")->click();
  EXPECT_FALSE(in<QPushButton>(d, "evolveStart")->isEnabled());
  EXPECT_TRUE(in<QPushButton>(d, "evolveStop")->isEnabled());
  EXPECT_FALSE(goal->isEnabled());  // the settings are fixed while it runs
  ASSERT_TRUE(waitForEnd(d));
  EXPECT_FALSE(in<QPushButton>(d, "evolveStop")->isEnabled());
  EXPECT_TRUE(s().doc == before) << "the search touched the scene";
  EXPECT_EQ(undoCount(), steps);

  // The same search without the window, on one thread: the dialog's must equal it.
  Document loaded;
  LoadDocument(loaded, SceneText(before));
  TrialSetup setup;
  setup.goal = Goal::WalkLeft;
  setup.steps = 150;
  setup.keepHeight = 0.3;
  const EvolveProblem problem = MakeProblem(loaded, LinkChoice::All, setup);
  SearchSettings settings;
  settings.budget = 192;
  settings.seed = 7;
  ThreadBatchEvaluator one(problem, 1);
  std::vector<GenerationReport> reports;
  const SearchResult expected =
      Search(problem, one, settings, [&](const GenerationReport& g) { reports.push_back(g); });
  ASSERT_EQ(reports.size(), 3u);

  QProgressBar* bar = in<QProgressBar>(d, "evolveProgress");
  EXPECT_EQ(bar->maximum(), 192);
  EXPECT_EQ(bar->value(), 192);
  EXPECT_TRUE(in<QLabel>(d, "evolveStatus")->text().startsWith("Done: 192 of 192 trials"))
      << in<QLabel>(d, "evolveStatus")->text().toStdString();
  const QList<QPointF> best = series(d, "Best"), mean = series(d, "Mean");
  ASSERT_EQ(best.size(), 3);
  ASSERT_EQ(mean.size(), 3);
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(best[g].x(), g);
    EXPECT_EQ(best[g].y(), reports[g].best) << g;
    EXPECT_EQ(mean[g].y(), reports[g].mean) << g;
  }

  ASSERT_TRUE(in<QPushButton>(d, "evolveApply")->isEnabled());
  in<QPushButton>(d, "evolveApply")->click();
  frame();
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoText(), "&Undo Evolve");
  Document want = before;
  ApplyCandidate(want, problem.links, expected.best);
  ASSERT_FALSE(want == before) << "the best settings are those the scene had";
  EXPECT_TRUE(s().doc == want) << "Apply changed more than the chosen links' muscle fields";
  EXPECT_EQ(validateScene(s()), "");
  // The scene as saved scores in the trial what the search found.
  Document replay;
  LoadDocument(replay, SceneText(s().doc));
  EXPECT_EQ(RunTrial(replay, setup).score, expected.bestScore);
  EXPECT_EQ(best.back().y(), expected.bestScore);

  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == before);
  EXPECT_EQ(undoCount(), steps);
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == want);
}

TEST_F(EvolveDialogTest, StopEndsTheSearchWhileTheWindowRunsAndApplyTakesTheBestSoFar) {
  EvolveDialog* d = open();
  QComboBox* goal = in<QComboBox>(d, "evolveGoal");
  goal->setCurrentIndex(goal->findText("Jump"));
  in<QSpinBox>(d, "evolveSteps")->setValue(300);
  in<QSpinBox>(d, "evolveBudget")->setValue(in<QSpinBox>(d, "evolveBudget")->maximum());
  const Document atStart = s().doc;
  in<QPushButton>(d, "evolveStart")->click();
  QProgressBar* bar = in<QProgressBar>(d, "evolveProgress");

  // The bot runs in the window while the search goes on over its copy.
  w<QToolButton>("BTNpicSim")->click();
  ASSERT_EQ(s().doc.EditMode, SimulateMode);
  int live = 0;
  for (int i = 1; i <= MaxVertices; ++i) live += s().doc.Vertices[i].InUse == kTrue ? i : 0;
  ASSERT_GT(live, 0);
  ASSERT_TRUE(frameUntil([&] { return bar->value() >= 128; }));  // two generations or more
  EXPECT_FALSE(s().doc == atStart) << "the window's frames did not run during the search";
  // Moving vertices are the same body: Apply stays on.
  EXPECT_TRUE(in<QPushButton>(d, "evolveApply")->isEnabled());
  EXPECT_FALSE(in<QLabel>(d, "evolveNote")->isVisible());

  in<QPushButton>(d, "evolveStop")->click();
  ASSERT_TRUE(waitForEnd(d));
  const int shown = bar->value();
  EXPECT_LT(shown, bar->maximum());
  EXPECT_TRUE(in<QLabel>(d, "evolveStatus")->text().startsWith("Stopped:"))
      << in<QLabel>(d, "evolveStatus")->text().toStdString();
  QTest::qWait(300);
  EXPECT_EQ(bar->value(), shown) << "trials went on after Stop";
  const EvolveProgress p = d->search().progress();
  EXPECT_FALSE(p.running);
  EXPECT_EQ(p.evaluations, static_cast<unsigned long long>(shown));
  EXPECT_EQ(p.evaluations % 64, 0u);  // whole generations only
  EXPECT_EQ(series(d, "Best").size(), static_cast<int>(p.evaluations / 64));

  w<QToolButton>("BTNpicCon")->click();
  frame();
  const Document before = s().doc;
  const int steps = undoCount();
  in<QPushButton>(d, "evolveApply")->click();
  frame();
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoText(), "&Undo Evolve");
  const std::vector<std::int16_t>& links = d->search().problem().links;
  EXPECT_EQ(fieldsOf(s().doc, links), p.bestCandidate);
  // The best so far is the candidate of the best score charted, in the copy's trial.
  EXPECT_EQ(d->search().problem().Run(p.bestCandidate).score, p.bestScore);
  EXPECT_EQ(series(d, "Best").back().y(), p.bestScore);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == before);
}

TEST_F(EvolveDialogTest, ApplyDuringASimulationRunIsAStepOfItsOwnAndTheRunGoesOn) {
  EvolveDialog* d = open();
  in<QSpinBox>(d, "evolveSteps")->setValue(100);
  in<QSpinBox>(d, "evolveBudget")->setValue(128);
  in<QPushButton>(d, "evolveStart")->click();
  ASSERT_TRUE(waitForEnd(d));
  const Document atConstruct = s().doc;
  const int steps = undoCount();
  w<QToolButton>("BTNpicSim")->click();
  for (int i = 0; i < 5; ++i) frame();
  const Document running = s().doc;
  in<QPushButton>(d, "evolveApply")->click();
  frame();
  // The run up to Apply, then Apply.
  const QUndoStack& stack = form->history().stack();
  ASSERT_EQ(undoCount(), steps + 2);
  EXPECT_EQ(stack.text(steps), kRunStepName);
  EXPECT_EQ(stack.text(steps + 1), "Evolve");
  EXPECT_EQ(s().doc.EditMode, SimulateMode);
  const EvolveProgress p = d->search().progress();
  EXPECT_EQ(fieldsOf(s().doc, d->search().problem().links), p.bestCandidate);
  // The simulation goes on as a run of its own, one more step when it ends.
  for (int i = 0; i < 5; ++i) frame();
  w<QToolButton>("BTNpicCon")->click();
  frame();
  EXPECT_EQ(undoCount(), steps + 3);
  EXPECT_EQ(stack.text(steps + 2), kRunStepName);
  // Back through the second run and Apply to where the first run stood at Apply.
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Z, Qt::ControlModifier);
  Document runEnd = running;
  runEnd.EditMode = ConstructMode;
  EXPECT_TRUE(s().doc == runEnd);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == atConstruct);
}

TEST_F(EvolveDialogTest, ApplyIsOffWithANoteOnceTheBodyDiffersFromTheCopy) {
  EvolveDialog* d = open();
  in<QSpinBox>(d, "evolveSteps")->setValue(50);
  in<QSpinBox>(d, "evolveBudget")->setValue(64);
  in<QPushButton>(d, "evolveStart")->click();
  ASSERT_TRUE(waitForEnd(d));
  QPushButton* apply = in<QPushButton>(d, "evolveApply");
  QLabel* note = in<QLabel>(d, "evolveNote");
  ASSERT_TRUE(apply->isEnabled());
  EXPECT_FALSE(note->isVisible());

  // Every vertex deleted through the Edit menu: the copy's links have nowhere to go.
  w<QAction>("mnuSelectAll")->trigger();
  w<QAction>("mnuDeleteSelection")->trigger();
  frame();
  const int steps = undoCount();
  ASSERT_TRUE(frameUntil([&] { return !apply->isEnabled(); }, 5000));
  EXPECT_TRUE(note->isVisible());
  EXPECT_TRUE(note->text().contains("changed since Start")) << note->text().toStdString();
  const Document changed = s().doc;
  d->apply();  // refused, even when called past the button
  EXPECT_EQ(undoCount(), steps);
  EXPECT_TRUE(s().doc == changed);

  // Undone, the body is the copy's again.
  key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(frameUntil([&] { return apply->isEnabled(); }, 5000));
  EXPECT_FALSE(note->isVisible());
}

TEST_F(EvolveDialogTest, AScenewithoutMusclesStartsNothing) {
  dialogs.confirmAnswers = {true};
  w<QToolButton>("btnNew")->click();
  frame();
  EvolveDialog* d = open();
  in<QPushButton>(d, "evolveStart")->click();
  frame();
  EXPECT_FALSE(d->running());
  EXPECT_TRUE(in<QPushButton>(d, "evolveStart")->isEnabled());
  EXPECT_FALSE(in<QPushButton>(d, "evolveStop")->isEnabled());
  EXPECT_FALSE(in<QPushButton>(d, "evolveApply")->isEnabled());
  EXPECT_EQ(in<QProgressBar>(d, "evolveProgress")->value(), 0);
  EXPECT_TRUE(in<QLabel>(d, "evolveNote")->isVisible());
  EXPECT_TRUE(in<QLabel>(d, "evolveNote")->text().contains("no muscle"));
}

// Where the screen has room, the dialog opens beside the window's frame (right first, then
// left), inside the screen's available area: the scene stays in sight. It is neither modal
// nor kept above everything. The offscreen screen is narrow, so the window is moved mostly
// past an edge to leave room.
TEST_F(EvolveDialogTest, OpensBesideTheWindowWhereTheScreenHasRoom) {
  const QRect area = form->screen()->availableGeometry();
  const int width = form->frameGeometry().width();
  struct Case {
    const char* what;
    int windowLeft;
    bool right;
  };
  const Case cases[] = {
      {"the window at the left, room on its right", area.left() - width + 60, true},
      {"the window at the right, room on its left", area.right() + 1 - 60, false},
      {"again at the left, opened once more", area.left() - width + 80, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->move(c.windowLeft, area.top() + 10);
    QApplication::processEvents();
    EvolveDialog* d = open();  // the first opening has no frame of its own yet
    QApplication::processEvents();
    const QRect placed = d->frameGeometry();
    const QRect window = form->frameGeometry();
    ASSERT_LE(placed.width(), area.width() - 80) << "no room for the dialog";
    EXPECT_FALSE(placed.intersects(window));
    EXPECT_TRUE(area.contains(placed));
    if (c.right) {
      EXPECT_EQ(placed.left(), window.right() + 1);
    } else {
      EXPECT_EQ(placed.right() + 1, window.left());
    }
    EXPECT_FALSE(d->isModal());
    EXPECT_FALSE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    d->close();
    QApplication::processEvents();
  }
}

// The geometry of the dialog and of every widget among its controls, for comparison.
std::map<std::string, std::string> LayoutOf(EvolveDialog* d) {
  QApplication::processEvents();
  d->layout()->activate();
  QApplication::processEvents();
  auto text = [](const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  };
  std::map<std::string, std::string> layout;
  layout["dialog"] = text(QRect(QPoint(0, 0), d->size()));
  auto* controls = d->findChild<QWidget*>("evolveControls");
  if (!controls) return layout;
  layout["evolveControls"] = text(controls->geometry());
  int unnamed = 0;
  for (QWidget* w : controls->findChildren<QWidget*>()) {
    const std::string name = w->objectName().isEmpty() ? std::string(w->metaObject()->className()) +
                                                             " " + std::to_string(unnamed++)
                                                       : w->objectName().toStdString();
    layout[name] = text(QRect(w->mapTo(controls, QPoint(0, 0)), w->size()));
  }
  return layout;
}

// Nothing moves or grows while a search runs, when it ends, or when a note comes and goes:
// the labels and buttons that change have room of their own.
TEST_F(EvolveDialogTest, KeepsItsSizeAndItsControlsStillInEveryState) {
  EvolveDialog* d = open();
  in<QSpinBox>(d, "evolveSteps")->setValue(200);
  in<QSpinBox>(d, "evolveBudget")->setValue(in<QSpinBox>(d, "evolveBudget")->maximum());
  const std::map<std::string, std::string> before = LayoutOf(d);
  ASSERT_TRUE(before.count("evolveControls")) << "the dialog has no evolveControls";
  QLabel* left = in<QLabel>(d, "evolveTimeLeft");
  EXPECT_EQ(left->text(), "");

  in<QPushButton>(d, "evolveStart")->click();
  ASSERT_TRUE(frameUntil([&] { return !left->text().isEmpty(); }));  // the first generation
  const QRegularExpression estimate("^about (\\d+ s|\\d+ min|\\d+ h \\d+ min) left$");
  EXPECT_TRUE(estimate.match(left->text()).hasMatch()) << left->text().toStdString();
  EXPECT_TRUE(in<QLabel>(d, "evolveStatus")->text().startsWith("Searching: "));
  EXPECT_EQ(LayoutOf(d), before) << "while searching";

  in<QPushButton>(d, "evolveStop")->click();
  ASSERT_TRUE(waitForEnd(d));
  EXPECT_EQ(left->text(), "");
  EXPECT_EQ(LayoutOf(d), before) << "stopped";

  QLabel* note = in<QLabel>(d, "evolveNote");
  w<QAction>("mnuSelectAll")->trigger();
  w<QAction>("mnuDeleteSelection")->trigger();
  ASSERT_TRUE(frameUntil([&] { return note->isVisible(); }, 5000));
  EXPECT_EQ(LayoutOf(d), before) << "with the note that the body changed";
  key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(frameUntil([&] { return !note->isVisible(); }, 5000));
  EXPECT_EQ(LayoutOf(d), before) << "the note gone";

  dialogs.confirmAnswers = {true};
  w<QToolButton>("btnNew")->click();
  frame();
  in<QPushButton>(d, "evolveStart")->click();
  ASSERT_TRUE(note->isVisible());
  EXPECT_EQ(LayoutOf(d), before) << "with the note that there is no muscle";
}

// A sentence under the goal, the steps, the keep height and the algorithm says what each
// means; the goal's and the algorithm's follow the choice.
TEST_F(EvolveDialogTest, ExplainsEachChoice) {
  EvolveDialog* d = open();
  QComboBox* goal = in<QComboBox>(d, "evolveGoal");
  QLabel* goalMeaning = in<QLabel>(d, "evolveGoalMeaning");
  QDoubleSpinBox* reach = in<QDoubleSpinBox>(d, "evolveReachDistance");
  const std::pair<Goal, const char*> goals[] = {
      {Goal::Walk, "mean X of the vertices moves right"},
      {Goal::WalkLeft, "mean X of the vertices moves left"},
      {Goal::Jump, "from the first time a vertex touches the ground"},
      {Goal::Climb, "mean height of the vertices rises"},
      {Goal::Cross, "farthest that the mean X"},
      {Goal::Reach, "how early the mean X"}};
  for (const auto& [g, words] : goals) {
    goal->setCurrentIndex(goal->findData(static_cast<int>(g)));
    EXPECT_EQ(goalMeaning->text(), GoalMeaning(g)) << GoalName(g);
    EXPECT_TRUE(goalMeaning->text().contains(words)) << GoalName(g);
    EXPECT_TRUE(goalMeaning->text().contains("pixels") || g == Goal::Reach) << GoalName(g);
    EXPECT_TRUE(goalMeaning->isVisible());
    // The distance is a field of reach:X alone.
    EXPECT_EQ(reach->isEnabled(), g == Goal::Reach) << GoalName(g);
  }

  // velk-evolve's --algorithm names, its default first.
  QComboBox* algorithm = in<QComboBox>(d, "evolveAlgorithm");
  QLabel* algorithmMeaning = in<QLabel>(d, "evolveAlgorithmMeaning");
  ASSERT_EQ(algorithm->count(), 3);
  EXPECT_EQ(algorithm->itemData(0).toInt(), static_cast<int>(kDefaultAlgorithm));
  EXPECT_EQ(algorithm->currentIndex(), 0);
  for (int i = 0; i < algorithm->count(); ++i) {
    const std::optional<Algorithm> named = ParseAlgorithm(algorithm->itemText(i).toStdString());
    ASSERT_TRUE(named) << algorithm->itemText(i).toStdString();
    EXPECT_EQ(static_cast<int>(*named), algorithm->itemData(i).toInt());
    algorithm->setCurrentIndex(i);
    EXPECT_EQ(algorithmMeaning->text(), AlgorithmMeaning(*named));
  }
  EXPECT_TRUE(AlgorithmMeaning(Algorithm::PsoGen).contains("the default"));

  const QString keep = in<QLabel>(d, "evolveKeepHeightMeaning")->text();
  EXPECT_TRUE(keep.contains("mean vertex height ever falls below this fraction of its start"));
  EXPECT_TRUE(keep.contains("scores 0"));
  // The trial's set-up as the sentence tells it.
  const QString conditions = in<QLabel>(d, "evolveTrialConditions")->text();
  for (const char* words :
       {"640 x 341", "ceiling on", "without side walls", "without Auto Reverse"})
    EXPECT_TRUE(conditions.contains(words)) << words;
  const PhysicsInputs trial = TrialInputs();
  PhysicsInputs view;
  SetInputsView(view, 640, 341);
  EXPECT_TRUE(trial.ceiling);
  EXPECT_FALSE(trial.walls);
  EXPECT_FALSE(trial.autoReverse);
  EXPECT_EQ(trial.RightWall, view.RightWall);
  EXPECT_EQ(trial.Ceiling, view.Ceiling);
}

// Each algorithm gives, generation by generation, what velk-evolve's search gives with it.
TEST_F(EvolveDialogTest, TheChosenAlgorithmReachesTheSearch) {
  EvolveDialog* d = open();
  EvolveChoices c;
  c.goal = Goal::Jump;
  c.steps = 80;
  c.budget = 128;
  c.links = LinkChoice::All;
  c.keepHeight = 0.2;
  c.seed = 5;
  std::map<Algorithm, Candidate> found;
  for (Algorithm a : {Algorithm::Gaco, Algorithm::Random, Algorithm::PsoGen}) {
    SCOPED_TRACE(AlgorithmName(a));
    c.algorithm = a;
    d->setChoices(c);
    EXPECT_EQ(d->choices(), c);
    in<QPushButton>(d, "evolveStart")->click();
    ASSERT_TRUE(waitForEnd(d));
    std::vector<GenerationReport> reports;
    const SearchResult expected = headless(c, &reports);
    ASSERT_EQ(reports.size(), 2u);
    const QList<QPointF> best = series(d, "Best"), mean = series(d, "Mean");
    ASSERT_EQ(best.size(), 2);
    for (int g = 0; g < 2; ++g) {
      EXPECT_EQ(best[g].y(), reports[g].best) << g;
      EXPECT_EQ(mean[g].y(), reports[g].mean) << g;
    }
    const EvolveProgress p = d->search().progress();
    EXPECT_EQ(p.bestCandidate, expected.best);
    EXPECT_EQ(p.bestScore, expected.bestScore);
    found[a] = expected.best;
  }
  // The three searches differ, so that an algorithm left out on the way would show.
  EXPECT_NE(found[Algorithm::Gaco], found[Algorithm::PsoGen]);
  EXPECT_NE(found[Algorithm::Random], found[Algorithm::PsoGen]);
  EXPECT_NE(found[Algorithm::Gaco], found[Algorithm::Random]);
}

// Save Best As writes the very bytes velk-evolve --out writes for the same scene and
// settings; a cancelled box writes nothing, a failed write is reported.
TEST_F(EvolveDialogTest, SaveBestAsWritesWhatVelkEvolveWrites) {
  EvolveDialog* d = open();
  QPushButton* save = in<QPushButton>(d, "evolveSaveBest");
  EXPECT_FALSE(save->isEnabled());  // nothing found yet
  EvolveChoices c;
  c.steps = 120;
  c.budget = 128;
  c.keepHeight = 0.3;
  c.seed = 11;
  c.algorithm = Algorithm::Gaco;
  d->setChoices(c);
  const std::string scene = path("scene.velk");
  ASSERT_TRUE(File_Save(s().doc, scene));
  in<QPushButton>(d, "evolveStart")->click();
  ASSERT_TRUE(waitForEnd(d));
  ASSERT_TRUE(save->isEnabled());

  dialogs.fileAnswers = {path("best.velk")};
  save->click();
  ASSERT_EQ(dialogs.titles.size(), 1u);
  EXPECT_EQ(dialogs.titles.back(), kSaveBestTitle);
  const std::string written = FileText(path("best.velk"));
  ASSERT_FALSE(written.empty());
  EvolveProblem problem;
  const SearchResult expected = headless(c, nullptr, &problem);
  EXPECT_EQ(written, problem.ResultText(expected.best));

  QProcess evolve;
  evolve.start(QString::fromLatin1(VELK_BIN_DIR "/velk-evolve"),
               {QString::fromStdString(scene),
                "--goal",
                "walk",
                "--steps",
                "120",
                "--budget",
                "128",
                "--islands",
                "1",
                "--keep-height",
                "0.30",
                "--seed",
                "11",
                "--algorithm",
                "gaco",
                "--links",
                "muscles",
                "--threads",
                "2",
                "--out",
                QString::fromStdString(path("cli.velk"))});
  ASSERT_TRUE(evolve.waitForFinished(60000));
  ASSERT_EQ(evolve.exitCode(), 0) << evolve.readAllStandardError().toStdString();
  EXPECT_EQ(written, FileText(path("cli.velk")));

  // Cancelled: no file, no message.
  dialogs.fileAnswers = {""};
  EXPECT_FALSE(d->saveBestAs());
  // Into a folder that does not exist: the error, and no file.
  dialogs.fileAnswers = {path("missing/best.velk")};
  EXPECT_FALSE(d->saveBestAs());
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(dialogs.errors[0].find("missing") != std::string::npos) << dialogs.errors[0];
  EXPECT_FALSE(std::filesystem::exists(path("missing/best.velk")));
  EXPECT_EQ(dialogs.titles.size(), 3u);
}

// The seven settings are those of the last opening, also after New and in a new session,
// kept in the settings folder in velk-evolve's own texts.
TEST_F(EvolveDialogTest, RemembersItsSettingsAcrossNewAndBetweenSessions) {
  EvolveDialog* d = open();
  EXPECT_EQ(d->choices(), EvolveChoices{}) << "the first opening: the defaults";
  EvolveChoices want;
  want.goal = Goal::Jump;
  want.steps = 432;
  want.budget = 1280;
  want.links = LinkChoice::All;
  want.keepHeight = 0.45;
  want.seed = 99;
  want.algorithm = Algorithm::Random;
  // As a user sets them, field by field.
  QComboBox* goal = in<QComboBox>(d, "evolveGoal");
  goal->setCurrentIndex(goal->findData(static_cast<int>(want.goal)));
  in<QSpinBox>(d, "evolveSteps")->setValue(want.steps);
  in<QSpinBox>(d, "evolveBudget")->setValue(want.budget);
  QComboBox* links = in<QComboBox>(d, "evolveLinks");
  links->setCurrentIndex(links->findData(static_cast<int>(want.links)));
  in<QDoubleSpinBox>(d, "evolveKeepHeight")->setValue(want.keepHeight);
  in<QSpinBox>(d, "evolveSeed")->setValue(want.seed);
  QComboBox* algorithm = in<QComboBox>(d, "evolveAlgorithm");
  algorithm->setCurrentIndex(algorithm->findData(static_cast<int>(want.algorithm)));
  ASSERT_EQ(d->choices(), want);
  d->close();

  dialogs.confirmAnswers = {true};
  w<QToolButton>("btnNew")->click();
  frame();
  EXPECT_EQ(open()->choices(), want) << "after New";

  const QString file = dir.path() + "/settings/velk/velk.conf";
  ASSERT_TRUE(QFile::exists(file));
  const QSettings stored(file, QSettings::IniFormat);
  EXPECT_EQ(stored.value("evolve/goal").toString(), "jump");
  EXPECT_EQ(stored.value("evolve/keep_height").toString(), "0.45");
  EXPECT_EQ(stored.value("evolve/algorithm").toString(), "random");

  // A new session: a new window, its dialog made anew.
  FormTest::TearDown();
  FormTest::SetUp();
  start();
  frame();
  EXPECT_EQ(open()->choices(), want) << "in a new session";
}

// What counts as the same body: live slots, wheels, link ends, rest lengths, stiffness.
TEST(EvolveSameBody, OnlyTheBodysStructureCounts) {
  Document base;
  LoadDocument(base, "");
  for (int i = 1; i <= 3; ++i) {
    base.Vertices[i].InUse = kTrue;
    base.Vertices[i].X = 100.0f * static_cast<float>(i);
    base.Vertices[i].Y = 50;
  }
  base.Links[1] = Link{.InUse = kTrue, .id1 = 1, .id2 = 2, .Leng = 100, .Tens = 0.9f};
  base.Links[2] = Link{.InUse = kTrue, .id1 = 2, .id2 = 3, .Leng = 100, .Tens = 0.9f, .stren = 4};
  struct Case {
    const char* what;
    std::function<void(Document&)> change;
    bool same;
  };
  const Case cases[] = {
      {"nothing", [](Document&) {}, true},
      {"a vertex moved", [](Document& d) { d.Vertices[2].X += 7; }, true},
      {"momentum", [](Document& d) { d.Vertices[3].MomentY = 2; }, true},
      {"muscle fields", [](Document& d) { d.Links[2].timing = 40, d.Links[1].stren = 3; }, true},
      {"a vertex added", [](Document& d) { d.Vertices[4].InUse = kTrue; }, false},
      {"a vertex deleted", [](Document& d) { d.Vertices[3].InUse = kFalse; }, false},
      {"a wheel", [](Document& d) { d.Vertices[1].HasWheel = kTrue, d.Vertices[1].Radius = 25; },
       false},
      {"a link deleted", [](Document& d) { d.Links[1].InUse = kFalse; }, false},
      {"a link re-linked", [](Document& d) { d.Links[2].id2 = 1; }, false},
      {"a rest length", [](Document& d) { d.Links[1].Leng = 90; }, false},
      {"a stiffness", [](Document& d) { d.Links[2].Tens = 0.5f; }, false},
  };
  for (const Case& c : cases) {
    Document d = base;
    c.change(d);
    EXPECT_EQ(SameBody(base, d), c.same) << c.what;
    EXPECT_EQ(SameBody(d, base), c.same) << c.what;
  }
}

}  // namespace
}  // namespace velk::testing
