// The Evolve dialog's search of the body with its muscles, through the real window: with
// "Body and muscles" chosen Start runs velk-evolve's body search (--body) on a copy of the
// scene, the chart and the progress show its generations, Apply puts the best body with
// its muscles in the scene as one step that Ctrl+Z undoes, Watch Trial runs the best
// body's trial; the body's fields are off while the muscles alone are searched, and a scene
// whose body cannot be searched shows why and starts nothing.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "core/validate.h"
#include "evolve/body.h"
#include "evolve/trial.h"
#include "evolve_dialog_fixture.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "ui/evolve_choices.h"

namespace velk::testing {
namespace {

class EvolveBodyDialogTest : public EvolveDialogTest {
 protected:
  // A short body search of the Walker: two generations of 64 bodies, each tuned with two
  // generations of 16 trials.
  static EvolveChoices bodyChoices() {
    EvolveChoices c;
    c.bodies = true;
    c.steps = 100;
    c.innerBudget = 32;
    c.budget = 2 * 64 * 32;
    c.bodyReach = 20;
    c.seed = 3;
    return c;
  }
  // Chooses what to search as a user does, by the combo box's text.
  void chooseSearch(EvolveDialog* d, const char* text) {
    QComboBox* search = in<QComboBox>(d, "evolveSearch");
    const int index = search->findText(text);
    ASSERT_GE(index, 0) << text;
    search->setCurrentIndex(index);
  }
  // Runs the choices' search in the dialog to its end.
  void searchToTheEnd(EvolveDialog* d, const EvolveChoices& c) {
    d->setChoices(c);
    ASSERT_EQ(d->choices(), c);
    in<QPushButton>(d, "evolveStart")->click();
    ASSERT_TRUE(d->running());
    ASSERT_TRUE(waitForEnd(d));
  }
  // The fields of the body search.
  std::vector<QWidget*> bodyFields(EvolveDialog* d) {
    return {in<QSpinBox>(d, "evolveBodyReach"), in<QSpinBox>(d, "evolveInnerBudget"),
            in<QCheckBox>(d, "evolveNewLinks"), in<QCheckBox>(d, "evolveWheels")};
  }
  std::string status() { return w<QLabel>("ModeIND")->text().toStdString(); }
};

TEST_F(EvolveBodyDialogTest, ABodySearchRunsAsVelkEvolvesAndApplyReplacesTheBodyInOneStep) {
  EvolveDialog* d = open();
  const EvolveChoices c = bodyChoices();
  // As a user sets them, field by field.
  chooseSearch(d, "Body and muscles");
  in<QSpinBox>(d, "evolveBodyReach")->setValue(c.bodyReach);
  in<QSpinBox>(d, "evolveInnerBudget")->setValue(c.innerBudget);
  in<QSpinBox>(d, "evolveSteps")->setValue(c.steps);
  in<QSpinBox>(d, "evolveBudget")->setValue(c.budget);
  in<QSpinBox>(d, "evolveSeed")->setValue(c.seed);
  ASSERT_EQ(d->choices(), c);

  const Document before = s().doc;
  const int steps = undoCount();
  in<QPushButton>(d, "evolveStart")->click();
  EXPECT_FALSE(in<QPushButton>(d, "evolveStart")->isEnabled());
  EXPECT_FALSE(in<QComboBox>(d, "evolveSearch")->isEnabled());
  ASSERT_TRUE(waitForEnd(d));
  EXPECT_TRUE(s().doc == before) << "the search touched the scene";
  EXPECT_EQ(undoCount(), steps);
  ASSERT_NE(d->search().problem().body, nullptr) << "not a search of bodies";

  // velk-evolve's body search of the same scene and choices, on one thread.
  EvolveProblem problem;
  std::vector<GenerationReport> reports;
  const SearchResult expected = headless(c, &reports, &problem);
  ASSERT_EQ(reports.size(), 2u);
  const EvolveProgress p = d->search().progress();
  EXPECT_EQ(p.bestCandidate, expected.best);
  EXPECT_EQ(p.bestScore, expected.bestScore);
  const QList<QPointF> best = series(d, "Best"), mean = series(d, "Mean");
  ASSERT_EQ(best.size(), 2);
  ASSERT_EQ(mean.size(), 2);
  for (int g = 0; g < 2; ++g) {
    EXPECT_EQ(best[g].y(), reports[g].best) << g;
    EXPECT_EQ(mean[g].y(), reports[g].mean) << g;  // of the valid bodies
  }
  // The bar counts the budget's trials, the status the generations and the valid bodies.
  QProgressBar* bar = in<QProgressBar>(d, "evolveProgress");
  EXPECT_EQ(bar->maximum(), c.budget);
  EXPECT_EQ(bar->value(), c.budget);
  EXPECT_EQ(in<QLabel>(d, "evolveStatus")->text(),
            QString("Done: 2 of 2 generations, best %1, mean %2 over %3 of 64 bodies")
                .arg(expected.bestScore, 0, 'f', 1)
                .arg(reports[1].mean, 0, 'f', 1)
                .arg(reports[1].valid));

  QPushButton* apply = in<QPushButton>(d, "evolveApply");
  ASSERT_TRUE(apply->isEnabled());
  apply->click();
  frame();
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoText(), "&Undo Evolve");
  // The best body with its muscles, as its scene text holds them; the rest as it was.
  Document bestBody;
  LoadDocument(bestBody, problem.ResultText(expected.best));
  Document want = before;
  want.Vertices = bestBody.Vertices;
  want.Links = bestBody.Links;
  ASSERT_FALSE(SameBody(want, before)) << "the best body is the scene's own";
  EXPECT_TRUE(s().doc == want);
  EXPECT_EQ(validateScene(s()), "");
  EXPECT_EQ(SceneText(s().doc), problem.ResultText(expected.best));
  // The scene as saved scores in the trial what the search found.
  Document replay;
  LoadDocument(replay, SceneText(s().doc));
  EXPECT_EQ(RunTrial(replay, c.trial()).score, expected.bestScore);
  // The body Apply put there may be replaced again: Apply stays on, without the note.
  QLabel* note = in<QLabel>(d, "evolveNote");
  d->refresh();
  EXPECT_TRUE(apply->isEnabled());
  EXPECT_FALSE(note->isVisible());

  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == before);
  EXPECT_EQ(undoCount(), steps);
  d->refresh();
  EXPECT_TRUE(apply->isEnabled()) << "the body at Start";
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == want);

  // A body the user changed is neither: Apply is off with the note, and refused.
  w<QAction>("mnuSelectAll")->trigger();
  w<QAction>("mnuDeleteSelection")->trigger();
  frame();
  ASSERT_TRUE(frameUntil([&] { return !apply->isEnabled(); }, 5000));
  EXPECT_TRUE(note->isVisible());
  EXPECT_TRUE(note->text().contains("changed since Start")) << note->text().toStdString();
  const Document changed = s().doc;
  const int changedSteps = undoCount();
  d->apply();
  EXPECT_EQ(undoCount(), changedSteps);
  EXPECT_TRUE(s().doc == changed);
}

// Watch Trial with a body found: the best body with its muscles and without walls as one
// step, then its trial from the search's own start to the best score, digit for digit;
// Undo takes back the run and the step.
TEST_F(EvolveBodyDialogTest, WatchTrialRunsTheBestBodysTrial) {
  EvolveDialog* d = open();
  const EvolveChoices c = bodyChoices();
  searchToTheEnd(d, c);
  const Document before = s().doc;
  const int steps = undoCount();
  const EvolveProgress p = d->search().progress();
  QPushButton* watch = in<QPushButton>(d, "evolveWatch");
  ASSERT_TRUE(watch->isEnabled());
  watch->click();
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(form->history().stack().undoText(), "Watch Trial");
  // The trial's own start: the best body as a load of its scene text leaves it. What no
  // file holds stays the window's.
  Document start = d->search().problem().TrialStart(p.bestCandidate);
  ASSERT_FALSE(SameBody(start, before)) << "the best body is the scene's own";
  start.SideWalls = false;
  start.EditMode = SimulateMode;
  start.VertexCount = s().doc.VertexCount;
  start.LastWallHit = s().doc.LastWallHit;
  EXPECT_TRUE(s().doc == start) << SceneText(s().doc);
  // The body Watch Trial put there is one that Apply may replace.
  d->refresh();
  EXPECT_TRUE(in<QPushButton>(d, "evolveApply")->isEnabled());
  EXPECT_FALSE(in<QLabel>(d, "evolveNote")->isVisible());
  for (int i = 0; i < c.steps + 2; ++i) frame();
  ASSERT_NE(status().find(": the trial's score"), std::string::npos) << status();
  const QRegularExpressionMatch shown =
      QRegularExpression("walk: (\\S+) of").match(QString::fromStdString(status()));
  ASSERT_TRUE(shown.hasMatch()) << status();
  EXPECT_EQ(shown.captured(1).toStdString(), JsonNumber(p.bestScore)) << status();

  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == before);
  EXPECT_EQ(undoCount(), steps);
}

// The body's fields count only when the body is searched: off while the muscles alone are,
// the distance off without new links, everything fixed while a search runs; a muscle
// search ignores what they hold.
TEST_F(EvolveBodyDialogTest, TheBodysFieldsAreOffUnlessTheBodyIsSearched) {
  EvolveDialog* d = open();
  EXPECT_FALSE(d->choices().bodies) << "the muscles unless chosen";
  QComboBox* search = in<QComboBox>(d, "evolveSearch");
  QCheckBox* newLinks = in<QCheckBox>(d, "evolveNewLinks");
  QDoubleSpinBox* distance = in<QDoubleSpinBox>(d, "evolveNewLinkReach");
  const struct {
    const char* what;
    std::function<void()> act;
    bool bodies;    // the choices say so
    bool body;      // the body's fields are on
    bool distance;  // and the distance of the new links
  } cases[] = {
      {"the muscles", [] {}, false, false, false},
      {"the body and muscles", [&] { chooseSearch(d, "Body and muscles"); }, true, true, false},
      {"with new links", [&] { newLinks->setChecked(true); }, true, true, true},
      {"without them again", [&] { newLinks->setChecked(false); }, true, true, false},
      {"new links, then the muscles",
       [&] {
         newLinks->setChecked(true);
         chooseSearch(d, "Muscles");
       },
       false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(d->choices().bodies, c.bodies);
    EXPECT_TRUE(search->isEnabled());
    for (QWidget* field : bodyFields(d))
      EXPECT_EQ(field->isEnabled(), c.body) << field->objectName().toStdString();
    EXPECT_EQ(distance->isEnabled(), c.distance);
  }

  // A muscle search with the body's fields set: no body in its problem.
  EvolveChoices muscles = bodyChoices();
  muscles.bodies = false;
  muscles.budget = 64;
  muscles.newLinks = true;
  muscles.wheels = true;
  searchToTheEnd(d, muscles);
  EXPECT_EQ(d->search().problem().body, nullptr);
  EXPECT_EQ(in<QProgressBar>(d, "evolveProgress")->maximum(), 64);

  // While a body search runs, what to search and every field of the body are fixed.
  EvolveChoices longSearch = bodyChoices();
  longSearch.newLinks = true;
  longSearch.budget = kMaxDialogBudget;
  d->setChoices(longSearch);
  in<QPushButton>(d, "evolveStart")->click();
  ASSERT_TRUE(d->running());
  EXPECT_FALSE(search->isEnabled());
  for (QWidget* field : bodyFields(d))
    EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
  EXPECT_FALSE(distance->isEnabled());
  in<QPushButton>(d, "evolveStop")->click();
  ASSERT_TRUE(waitForEnd(d));
  EXPECT_TRUE(search->isEnabled());
  for (QWidget* field : bodyFields(d))
    EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
  EXPECT_TRUE(distance->isEnabled());
}

// A scene whose body cannot be searched: the note says why, as velk-evolve would, and
// nothing starts; what an earlier search found is no longer offered.
TEST_F(EvolveBodyDialogTest, ABodyThatCannotBeSearchedShowsWhyAndStartsNothing) {
  EvolveDialog* d = open();
  const QString rules =
      "The scene's body breaks the rules: a vertex unlinked, too low, in a block or near another.";
  const auto walker = [&] {
    choosePreset("Walker.velk");
    if (s().doc.EditMode != ConstructMode) w<QToolButton>("BTNpicCon")->click();
    frame();
  };
  const auto emptyScene = [&] {
    dialogs.confirmAnswers = {true};
    w<QToolButton>("btnNew")->click();
    frame();
  };
  const struct {
    const char* what;
    std::function<void()> scene;
    QString note;
  } cases[] = {
      {"an empty scene", emptyScene, "The scene has no link."},
      {"a link without a strength",
       [&] {
         emptyScene();
         for (int i = 1; i <= 2; ++i) {
           s().doc.Vertices[i].InUse = kTrue;
           s().doc.Vertices[i].X = 100.0f * static_cast<float>(i);
           s().doc.Vertices[i].Y = 100;
         }
         s().doc.Links[1] = Link{.InUse = kTrue, .id1 = 1, .id2 = 2, .Leng = 100, .Tens = 0.5f};
         frame();
       },
       "The scene has no muscle (no link with a strength): choose All links."},
      {"a block on a vertex",
       [&] {
         walker();
         const Vertex& v = s().doc.Vertices[1];
         s().doc.Blocks.assign({{v.X - 10, v.Y - 10, 20, 20}});
         frame();
       },
       rules},
      {"a vertex of no link",
       [&] {
         walker();
         int free = 1;
         while (s().doc.Vertices[free].InUse == kTrue) ++free;
         s().doc.Vertices[free] = s().doc.Vertices[1];
         s().doc.Vertices[free].X += 200;
         frame();
       },
       rules},
  };
  // A search found something first, so that a failed Start is seen to drop it.
  searchToTheEnd(d, bodyChoices());
  ASSERT_TRUE(in<QPushButton>(d, "evolveApply")->isEnabled());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.scene();
    ASSERT_EQ(validateScene(s()), "");
    in<QPushButton>(d, "evolveStart")->click();
    frame();
    EXPECT_FALSE(d->running());
    EXPECT_TRUE(in<QPushButton>(d, "evolveStart")->isEnabled());
    for (const char* name : {"evolveStop", "evolveApply", "evolveWatch", "evolveSaveBest"})
      EXPECT_FALSE(in<QPushButton>(d, name)->isEnabled()) << name;
    EXPECT_EQ(in<QLabel>(d, "evolveStatus")->text(), "");
    QLabel* note = in<QLabel>(d, "evolveNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), c.note);
  }
  // The rules are the body search's: the muscles of the same scene are searched.
  chooseSearch(d, "Muscles");
  in<QPushButton>(d, "evolveStart")->click();
  EXPECT_TRUE(d->running());
  EXPECT_FALSE(in<QLabel>(d, "evolveNote")->isVisible());
  ASSERT_TRUE(waitForEnd(d));
}

// What to search and the body's fields are those of the last opening in a new session.
TEST_F(EvolveBodyDialogTest, RemembersTheBodysChoicesBetweenSessions) {
  EvolveDialog* d = open();
  EvolveChoices want = d->choices();
  want.bodies = true;
  want.bodyReach = 120;
  want.innerBudget = 80;
  want.newLinks = true;
  want.newLinkReach = 72.5;
  want.wheels = true;
  // As a user sets them, field by field.
  chooseSearch(d, "Body and muscles");
  in<QSpinBox>(d, "evolveBodyReach")->setValue(want.bodyReach);
  in<QSpinBox>(d, "evolveInnerBudget")->setValue(want.innerBudget);
  in<QCheckBox>(d, "evolveNewLinks")->setChecked(want.newLinks);
  in<QDoubleSpinBox>(d, "evolveNewLinkReach")->setValue(want.newLinkReach);
  in<QCheckBox>(d, "evolveWheels")->setChecked(want.wheels);
  ASSERT_EQ(d->choices(), want);
  d->close();

  FormTest::TearDown();
  FormTest::SetUp();
  start();
  frame();
  EXPECT_EQ(open()->choices(), want) << "in a new session";
}

}  // namespace
}  // namespace velk::testing
