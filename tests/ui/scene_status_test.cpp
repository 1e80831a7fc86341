// What the status line says about the scene through the real window: how many vertices a
// multi-selection holds, the picked muscle's numbers (also as the strip's tool tip) and the
// paused muscles, each in the mode text's place or before it while it holds, and the line
// exactly as before once it ends.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>

#include "core/construct.h"
#include "core/status_texts.h"
#include "editor/commands.h"
#include "editor/frozen.h"
#include "form_fixture.h"

namespace velk::testing {
namespace {

class SceneStatusTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    frame();
  }
  Scene& s() { return form->scene(); }
  std::string status() { return w<QLabel>("ModeIND")->text().toStdString(); }
  std::string stripTip() { return w<QWidget>("cycleview")->toolTip().toStdString(); }
  QWidget* view() { return w<QWidget>("Main"); }
  QPoint at(float x, float y) {
    return QPoint(static_cast<int>(x), view()->height() - 3 - static_cast<int>(y));
  }
  void click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mouseMove(view(), p + QPoint(0, 1));
    QTest::mouseMove(view(), p);
    QTest::mousePress(view(), b, m, p);
    QTest::mouseRelease(view(), b, m, p);
    frame();
  }
  void rightClickAway() { click(at(600, 320), Qt::RightButton); }
  // A point of the strip's drawing area: the strip has a one-pixel frame.
  void stripClick(Qt::MouseButton b, int column, int row) {
    QTest::mouseClick(w<QWidget>("cycleview"), b, {}, QPoint(column + 1, row + 1));
    frame();
  }
  // Vertices in a row, 40 pixels apart, none selected.
  void vertices(int n) {
    for (int i = 0; i < n; ++i) AddVertex(s(), {.X = 100.0f + 40 * i, .Y = 100, .phase = 1});
    ClearMultiSelect(s().interaction);
    frame();
  }
};

TEST_F(SceneStatusTest, AMultiSelectionSaysHowManyVerticesItHolds) {
  const std::string construct(kConstructStatus);
  vertices(4);
  EXPECT_EQ(status(), construct);
  // One vertex selected: the line is as before.
  click(at(100, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(status(), construct);
  click(at(140, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(status(), " 2 vertices selected");
  click(at(180, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(status(), " 3 vertices selected");
  // What an operation writes meanwhile shows once the selection ends.
  w<QPushButton>("btnResetLinks")->click();
  frame();
  EXPECT_EQ(status(), " 3 vertices selected");
  click(at(180, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(status(), " 2 vertices selected");
  rightClickAway();  // clears a selection of several
  EXPECT_EQ(status(), kLinksResetStatus);
  // In Simulate mode too; the switch writes its mode text, which comes back after.
  w<QAction>("mnuSelectAll")->trigger();
  frame();
  EXPECT_EQ(status(), " 4 vertices selected");
  w<QAction>("mnuSimulate")->trigger();
  frame();
  EXPECT_EQ(status(), " 4 vertices selected");
  rightClickAway();
  EXPECT_EQ(status(), std::string(kSimulateStatus));
  // Deleted vertices count no more.
  w<QAction>("mnuConstruct")->trigger();
  w<QAction>("mnuSelectAll")->trigger();
  frame();
  w<QAction>("mnuDeleteSelection")->trigger();
  frame();
  EXPECT_EQ(status(), construct);
}

TEST_F(SceneStatusTest, ThePickedMuscleShowsItsNumbersAsTheFileStoresThem) {
  const int a = AddVertex(s(), {.X = 100, .Y = 50, .phase = 1});
  const int b = AddVertex(s(), {.X = 200, .Y = 50, .phase = 1});
  const int c = AddVertex(s(), {.X = 300, .Y = 50, .phase = 1});
  ASSERT_TRUE(AddLink(s(), a, b));
  ASSERT_TRUE(AddLink(s(), b, c));
  ClearMultiSelect(s().interaction);
  frame();
  EXPECT_EQ(stripTip(), "");
  // A click on the second link's handle picks it.
  click(at(250, 50));
  ASSERT_EQ(s().interaction.DragState, LinkPicked);
  ASSERT_EQ(s().interaction.CurrentLink, 2);
  EXPECT_EQ(status(), " Link 2: timing 180, half-width 40, strength 0");
  EXPECT_EQ(stripTip(), "Link 2: timing 180, half-width 40, strength 0");
  // Shaped in the strip: the numbers follow.
  stripClick(Qt::LeftButton, 52, 9);
  EXPECT_EQ(status(), " Link 2: timing 50, half-width 40, strength 10");
  stripClick(Qt::RightButton, 88, 19);
  EXPECT_EQ(status(), " Link 2: timing 50, half-width 36, strength 10");
  EXPECT_EQ(stripTip(), "Link 2: timing 50, half-width 36, strength 10");
  stripClick(Qt::LeftButton, 0, 30);
  EXPECT_EQ(status(), " Link 2: timing 198, half-width 36, strength -11");
  // A fraction of strength as the file writes it.
  s().doc.Links[2].stren = 2.5f;
  frame();
  EXPECT_EQ(stripTip(), "Link 2: timing 198, half-width 36, strength 2.5");
  // Shift-clicks select vertices while the link stays picked: its numbers still show.
  click(at(100, 50), Qt::LeftButton, Qt::ShiftModifier);
  click(at(300, 50), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(status(), " Link 2: timing 198, half-width 36, strength 2.5");
  // Dropped: the line and the tip are as before.
  rightClickAway();
  EXPECT_EQ(status(), std::string(kConstructStatus));
  EXPECT_EQ(stripTip(), "");
  // Delete Muscle: the strength the file then holds.
  click(at(150, 50));
  ASSERT_EQ(s().interaction.CurrentLink, 1);
  s().doc.Links[1].stren = 7;
  w<QAction>("mnuDeleteMuscle")->trigger();
  frame();
  EXPECT_EQ(status(), " Link 1: timing 180, half-width 40, strength 0");
}

TEST_F(SceneStatusTest, PausedMusclesPutPausedBeforeTheTextAfterTheFrozenMark) {
  const std::string simulate(kSimulateStatus), frozen(kFrozenMark);
  w<QAction>("mnuSimulate")->trigger();
  frame();
  EXPECT_EQ(status(), simulate);
  w<QPushButton>("btnPause")->click();
  frame();
  EXPECT_EQ(status(), " Paused " + simulate);
  // Frozen too: the frozen mark first, where a long line cannot hide it.
  w<QAction>("mnuFreeze")->trigger();
  frame();
  EXPECT_EQ(status(), frozen + " Paused " + simulate);
  // Before a message as before the mode text.
  vertices(2);
  w<QAction>("mnuSelectAll")->trigger();
  frame();
  EXPECT_EQ(status(), frozen + " Paused " + " 2 vertices selected");
  w<QPushButton>("btnPause")->click();
  frame();
  EXPECT_EQ(status(), frozen + " 2 vertices selected");
  w<QPushButton>("btnPause")->click();
  rightClickAway();
  w<QAction>("mnuFreeze")->trigger();
  frame();
  EXPECT_EQ(status(), " Paused " + simulate);
  // Construct mode runs no muscles: no mark there, and back with Simulate mode.
  w<QAction>("mnuConstruct")->trigger();
  frame();
  EXPECT_EQ(status(), std::string(kConstructStatus));
  w<QAction>("mnuSimulate")->trigger();
  frame();
  EXPECT_EQ(status(), " Paused " + simulate);
  w<QPushButton>("btnPause")->click();
  frame();
  EXPECT_EQ(status(), simulate);
}

}  // namespace
}  // namespace velk::testing
