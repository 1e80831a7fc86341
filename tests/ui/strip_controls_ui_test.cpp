// The muscle strip and the cycle controls through the real widgets.
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/construct.h"
#include "form_fixture.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

// Clicks the muscle strip, the cycle buttons and the auto-reverse menu item, and checks the link
// values, the muscle speed and the labels that result. Strip clicks act on the picked link, which
// pickLink sets up directly in the interaction state without a mouse gesture. Widget clicks take
// effect at once, while panel titles and wall contacts are checked after a frame.
class StripTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
  }
  // A point of the strip's drawing area: the strip has a one-pixel frame.
  static QPoint strip(int column, int row) { return QPoint(column + 1, row + 1); }
  // Needs an empty scene, since it takes the new link to be number 1. A failed ASSERT here leaves
  // only this helper, not the calling test.
  void pickLink() {
    Scene& s = form->scene();
    const int a = AddVertex(s, {.X = 100, .Y = 50, .phase = 1});
    const int b = AddVertex(s, {.X = 200, .Y = 50, .phase = 1});
    ASSERT_TRUE(AddLink(s, a, b));
    s.interaction.CurrentLink = 1;
    s.interaction.DragState = LinkPicked;
  }
};

TEST_F(StripTest, ClicksShapeThePickedMuscle) {
  pickLink();
  // A reference, so each check reads what the last click wrote.
  const Link& l = form->scene().doc.Links[1];
  // Timing is the column less 2, and strength is 19 less the row: column 52 gives 50 and row 9
  // gives 10.
  QTest::mouseClick(w<QWidget>("cycleview"), Qt::LeftButton, {}, strip(52, 9));
  EXPECT_EQ(l.timing, 50);
  EXPECT_EQ(l.stren, 10.0f);
  // Column 0 gives -2, which wraps round the cycle of 200 to 198; row 30 gives 19 - 30 = -11.
  QTest::mouseClick(w<QWidget>("cycleview"), Qt::LeftButton, {}, strip(0, 30));
  EXPECT_EQ(l.timing, 198);
  EXPECT_EQ(l.stren, -11.0f);
  QTest::mouseClick(w<QWidget>("cycleview"), Qt::LeftButton, {}, strip(60, 19));
  QTest::mouseClick(w<QWidget>("cycleview"), Qt::RightButton, {}, strip(88, 19));
  EXPECT_EQ(l.pspan, 28);  // |timing 58 - (88 - 2)|
  // The next frame shows the picked link's panel.
  frame();
  EXPECT_EQ(w<QGroupBox>("LBOX")->title(), "Link 1");
}

TEST_F(StripTest, ClicksWithoutAPickedLinkChangeNothing) {
  Scene& s = form->scene();
  // C++ does not fix the order in which the two AddVertex arguments run, so either vertex may get
  // number 1; the test relies only on the link's number.
  AddLink(s, AddVertex(s, {.X = 10, .Y = 10, .phase = 1}),
          AddVertex(s, {.X = 50, .Y = 10, .phase = 1}));
  const Link before = s.doc.Links[1];
  QTest::mouseClick(w<QWidget>("cycleview"), Qt::LeftButton, {}, strip(100, 5));
  EXPECT_EQ(s.doc.Links[1].timing, before.timing);
  EXPECT_EQ(s.doc.Links[1].stren, before.stren);
}

TEST_F(StripTest, PauseReverseAndSpeedButtons) {
  Scene& s = form->scene();
  w<QPushButton>("btnPause")->click();
  EXPECT_EQ(s.interaction.Paused, kTrue);
  EXPECT_TRUE(w<QPushButton>("btnPause")->styleSheet().contains("224"));
  EXPECT_EQ(w<QPushButton>("btnPause")->text(), "Pause");
  w<QPushButton>("btnPause")->click();
  EXPECT_EQ(s.interaction.Paused, kFalse);
  EXPECT_TRUE(w<QPushButton>("btnPause")->styleSheet().isEmpty());

  w<QPushButton>("btnRevers")->click();
  EXPECT_EQ(w<QLabel>("INDspd")->text(), "Spd: -3");
  w<QPushButton>("btnRevers")->click();
  EXPECT_EQ(w<QLabel>("INDspd")->text(), "Spd: 3");
  // Each click lowers the speed by 1, so three take it from 3 to 0.
  for (int i = 0; i < 3; ++i) w<QToolButton>("UpDown1Down")->click();
  EXPECT_EQ(s.doc.settings.MuscleSpeed, 0.0f);
  EXPECT_EQ(w<QLabel>("INDspd")->text(), "Spd: 0");
  w<QToolButton>("UpDown1Up")->click();
  EXPECT_EQ(w<QLabel>("INDspd")->text(), "Spd: 1");
}

TEST_F(StripTest, AutoReverseRewritesTheSpeedLabelAtAWall) {
  Scene& s = form->scene();
  AddVertex(s, {.X = 1, .Y = 100, .MomentX = -5, .phase = 1});  // about to cross the left wall
  w<QToolButton>("BTNpicSim")->click();
  frame();
  // The wall contact negates the starting speed of 3.
  EXPECT_EQ(s.doc.settings.MuscleSpeed, -3.0f);
  EXPECT_EQ(w<QLabel>("INDspd")->text(), "Spd: -3");
  // With the check mark off, a wall changes nothing.
  w<QAction>("mnuAutoRev")->trigger();
  EXPECT_FALSE(w<QAction>("mnuAutoRev")->isChecked());
  AddVertex(s, {.X = 636, .Y = 100, .MomentX = 5, .phase = 1});
  // Another reversal would bring the speed back to 3, so -3 shows that this wall was ignored.
  frame();
  EXPECT_EQ(s.doc.settings.MuscleSpeed, -3.0f);
}

}  // namespace
}  // namespace velk::testing
