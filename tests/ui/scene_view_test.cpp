// Gestures made with real mouse and key events on the scene view.
#include <QGroupBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "core/construct.h"
#include "core/validate.h"
#include "form_fixture.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

// Sends real mouse and key events to the scene view and then checks the scene's document and
// interaction state. SetUp starts the form and draws a frame, at() turns model points into view
// positions, and press, move, release and click send the events there. click also runs a frame and
// validates the scene, so panels and menus can be checked straight after it; after a bare press or
// release the test must call frame() itself. Vertices from vertexAt bypass the mouse, so a test
// can begin with objects in place and no chain started by a click.
class SceneViewTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    frame();
  }
  // Screen point of a model point: the floor lies 3 pixels above the view's bottom edge.
  QPoint at(float x, float y) const {
    // Model Y grows upwards and widget Y downwards, hence the subtraction: in a view 400 pixels
    // high, at(100, 100) is (100, 297). The casts drop fractions.
    return QPoint(static_cast<int>(x), w<QWidget>("Main")->height() - 3 - static_cast<int>(y));
  }
  // A move to the same point as the last one delivers no event: step off it first.
  void move(QPoint p) {
    QTest::mouseMove(w<QWidget>("Main"), p + QPoint(0, 1));
    QTest::mouseMove(w<QWidget>("Main"), p);
  }
  void press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    // The pointer is brought to p before the button goes down, so a press during a chain or drag
    // is also preceded by moves.
    move(p);
    QTest::mousePress(w<QWidget>("Main"), b, m, p);
  }
  void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(w<QWidget>("Main"), b, {}, p);
  }
  void click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    press(p, b, m);
    release(p, b);
    frame();
    // An empty string means that validation found nothing wrong. EXPECT lets the test run on, so
    // one broken gesture may be reported again at each later click.
    EXPECT_EQ(validateScene(s()), "");
  }
  Scene& s() { return form->scene(); }
  int live() const {
    // Slots are numbered from 1 to 200, and 0 means "none" in the interaction state. Counting the
    // slots in use, not looking for the highest one, keeps the result right after a deletion
    // leaves a gap.
    int n = 0;
    for (int i = 1; i <= 200; ++i) n += form->scene().doc.Vertices[i].InUse == kTrue;
    return n;
  }
  int liveLinks() const {
    int n = 0;
    for (int i = 1; i <= 200; ++i) n += form->scene().doc.Links[i].InUse == kTrue;
    return n;
  }
  // A vertex made outside the gestures, unselected and not current.
  int vertexAt(float x, float y) {
    const int v = AddVertex(s(), {.X = x, .Y = y, .phase = 1});
    ClearMultiSelect(s().interaction);
    frame();
    return v;
  }
};

TEST_F(SceneViewTest, ThreeClicksInEmptySpaceMakeAChainAndARightClickEndsIt) {
  click(at(100, 100));
  click(at(200, 100));
  click(at(300, 150));
  // ASSERT, because the checks below read fixed slots. An open chain of three vertices has two
  // links.
  ASSERT_EQ(live(), 3);
  ASSERT_EQ(liveLinks(), 2);
  // Each new vertex is linked to the previous one.
  EXPECT_EQ(s().doc.Links[1].id1, 2);
  EXPECT_EQ(s().doc.Links[1].id2, 1);
  EXPECT_EQ(s().doc.Links[2].id1, 3);
  EXPECT_EQ(s().doc.Links[2].id2, 2);
  // Each vertex made in empty space takes over the selection, so only the last one stays selected.
  EXPECT_EQ(s().interaction.Selected[1], kFalse);
  EXPECT_EQ(s().interaction.Selected[2], kFalse);
  EXPECT_EQ(s().interaction.Selected[3], kTrue);
  EXPECT_EQ(s().interaction.CurrentVertex, 3);
  EXPECT_EQ(s().doc.Vertices[1].Y, 100.0f);
  EXPECT_EQ(s().interaction.DragState, Linking);
  EXPECT_EQ(w<QGroupBox>("VBOX")->title(), "Vertex 3");
  EXPECT_TRUE(w<QMenu>("mnusel")->menuAction()->isVisible());

  // The right click only ends the chain: it makes no vertex at (400, 150), and vertex 3 stays
  // current.
  click(at(400, 150), Qt::RightButton);
  EXPECT_EQ(s().interaction.DragState, Idle);
  EXPECT_EQ(s().interaction.CurrentVertex, 3);
  EXPECT_EQ(live(), 3);
}

TEST_F(SceneViewTest, ClickingAVertexAndReleasingStartsAChainFromIt) {
  const int a = vertexAt(100, 100);
  const int b = vertexAt(200, 100);
  click(at(100, 100));
  EXPECT_EQ(s().interaction.DragState, Linking);
  EXPECT_EQ(s().interaction.DragVertex, a);
  click(at(200, 100));
  ASSERT_EQ(liveLinks(), 1);
  // Joining an existing vertex keeps the start of the chain selected as well, unlike a chain of
  // new vertices, where only the last stays selected.
  EXPECT_EQ(s().interaction.Selected[a], kTrue);
  EXPECT_EQ(s().interaction.Selected[b], kTrue);
  EXPECT_EQ(s().interaction.CurrentVertex, b);
}

TEST_F(SceneViewTest, ShiftClickTogglesAVertexOnlyAndCtrlClickIsAPlainClick) {
  const int a = vertexAt(100, 100);
  const int b = vertexAt(200, 100);
  ASSERT_TRUE(AddLink(s(), a, b));
  frame();
  click(at(100, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(s().interaction.Selected[a], kTrue);
  EXPECT_EQ(s().interaction.DragState, Idle);
  click(at(100, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(s().interaction.Selected[a], kFalse);
  // Empty space and a handle: nothing.
  click(at(400, 250), Qt::LeftButton, Qt::ShiftModifier);
  // The handle lies halfway along the link: (100 + 200) / 2 = 150.
  click(at(150, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(live(), 2);
  EXPECT_EQ(s().interaction.DragState, Idle);
  EXPECT_EQ(s().interaction.CurrentLink, 0);
  // Ctrl with the click is a plain click: a new vertex in empty space.
  click(at(400, 250), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(live(), 3);
  EXPECT_EQ(s().interaction.DragState, Linking);
}

TEST_F(SceneViewTest, HandlesArePickedAndLoseToVertices) {
  const int a = vertexAt(100, 100);
  const int b = vertexAt(200, 100);
  const int c = vertexAt(150, 102);  // close to the handle of a-b at (150, 100)
  ASSERT_TRUE(AddLink(s(), a, b));
  frame();
  // The click falls exactly on the handle and 2 units below c, yet c is picked: a vertex within
  // reach wins even when the handle is nearer.
  click(at(150, 100));
  EXPECT_EQ(s().interaction.CurrentVertex, c);
  EXPECT_EQ(s().interaction.DragState, Linking);
  EXPECT_EQ(s().interaction.CurrentLink, 0);

  // While a chain is drawn, a handle press picks the link and ends the chain.
  DeleteVertex(s().doc, c);
  frame();
  // Counted after c is deleted, so the comparison below shows the effect of the click alone. With
  // c gone, the same point now reaches the handle.
  const int before = liveLinks();
  click(at(150, 100));
  EXPECT_EQ(s().interaction.DragState, LinkPicked);
  EXPECT_EQ(s().interaction.CurrentLink, 1);
  EXPECT_EQ(s().interaction.CurrentVertex, 0);
  EXPECT_EQ(liveLinks(), before);
  EXPECT_TRUE(w<QGroupBox>("LBOX")->isVisible());
  EXPECT_EQ(w<QGroupBox>("LBOX")->title(), "Link 1");
  EXPECT_TRUE(w<QMenu>("mnulinkthing")->menuAction()->isVisible());
}

TEST_F(SceneViewTest, SixPixelsAwayIsNotAHit) {
  vertexAt(100, 100);
  click(at(106, 100));
  EXPECT_EQ(live(), 2);  // a new vertex beside it
  EXPECT_EQ(liveLinks(), 0);
  // Ends the chain begun by the new vertex; otherwise the next click would continue it.
  click(at(200, 200), Qt::RightButton);
  ClearMultiSelect(s().interaction);
  click(at(105, 100));  // within the box of vertex 1 (X 100 < 105 < 106)
  EXPECT_EQ(live(), 2);
  // The point is 5 units from vertex 1 and only 1 from vertex 2 at X 106, so the pick does not
  // simply go to the nearest vertex.
  EXPECT_EQ(s().interaction.CurrentVertex, 1);
}

TEST_F(SceneViewTest, SimulateModeDragHoldsTheVertexAndReleaseStartsItFromRest) {
  const int a = vertexAt(100, 100);
  const int b = vertexAt(150, 100);
  ASSERT_TRUE(AddLink(s(), a, b));
  QTest::keyClick(form.get(), Qt::Key_F3);
  ASSERT_EQ(s().doc.EditMode, SimulateMode);
  press(at(100, 100));
  EXPECT_EQ(s().interaction.DragState, Dragging);
  EXPECT_EQ(s().interaction.HeldVertex, a);
  move(at(120, 200));
  // Two simulated frames pass with the link attached, and the held vertex must still be exactly at
  // the pointer with no momentum gathered.
  frame();
  frame();
  EXPECT_EQ(s().doc.Vertices[a].X, 120.0f);
  EXPECT_EQ(s().doc.Vertices[a].Y, 200.0f);
  EXPECT_EQ(s().doc.Vertices[a].MomentX, 0.0);
  EXPECT_EQ(s().doc.Vertices[a].MomentY, 0.0);
  release(at(120, 200));
  EXPECT_EQ(s().interaction.DragState, Idle);
  EXPECT_EQ(s().interaction.HeldVertex, 0);
  // Released lasts for one frame: letting go sets it, and the next frame clears it.
  EXPECT_EQ(s().doc.Vertices[a].Released, kTrue);
  frame();
  EXPECT_EQ(s().doc.Vertices[a].Released, kFalse);
}

TEST_F(SceneViewTest, SimulateModePressOnEmptySpaceHidesThePanelAndMovesNothing) {
  const int a = vertexAt(100, 0);
  click(at(100, 0));
  ASSERT_EQ(s().interaction.CurrentVertex, a);
  w<QToolButton>("BTNpicSim")->click();
  // A copy, not a reference, so it keeps the position from before the drag.
  const Vertex before = s().doc.Vertices[a];
  press(at(400, 200));
  EXPECT_EQ(s().interaction.DragState, Dragging);
  // The drag state is entered with no vertex in hand, so the move that follows has nothing to
  // carry.
  EXPECT_EQ(s().interaction.DragVertex, 0);
  EXPECT_EQ(s().interaction.CurrentVertex, 0);
  move(at(300, 100));
  release(at(300, 100));
  EXPECT_EQ(s().interaction.DragState, Idle);
  // CurrentVertex is cleared at the press, but the panel is checked only after a frame, which
  // release() does not run.
  frame();
  EXPECT_FALSE(w<QGroupBox>("VBOX")->isVisible());
  EXPECT_EQ(s().doc.Vertices[a].X, before.X);
  EXPECT_EQ(live(), 1);
  EXPECT_EQ(validateScene(s()), "");
}

TEST_F(SceneViewTest, ModeSwitchWhileChainingResumesTheChainOnReturn) {
  click(at(100, 100));
  ASSERT_EQ(s().interaction.DragState, Linking);
  QTest::keyClick(form.get(), Qt::Key_F3);
  EXPECT_EQ(s().interaction.DragState, Linking);
  QTest::keyClick(form.get(), Qt::Key_F2);
  click(at(200, 100));
  // The new vertex is linked to vertex 1, made before the switch; id2 holds the older end.
  EXPECT_EQ(liveLinks(), 1);
  EXPECT_EQ(s().doc.Links[1].id2, 1);
}

TEST_F(SceneViewTest, DeleteKeyActsOnlyWhileTheViewHasTheFocus) {
  // A widget has keyboard focus only while its window is active, so the focus checks below depend
  // on this wait.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  click(at(100, 100));
  ASSERT_EQ(live(), 1);
  w<QWidget>("focusdummy")->setFocus();
  QTest::keyClick(w<QWidget>("focusdummy"), Qt::Key_Delete);
  EXPECT_EQ(live(), 1);
  w<QWidget>("Main")->setFocus();
  ASSERT_TRUE(w<QWidget>("Main")->hasFocus());
  // Only the Delete key deletes: the full stop's Qt code is 46 too.
  QTest::keyClick(w<QWidget>("Main"), Qt::Key_Period);
  EXPECT_EQ(live(), 1);
  QTest::keyClick(w<QWidget>("Main"), Qt::Key_Delete);
  EXPECT_EQ(live(), 0);
}

TEST_F(SceneViewTest, CtrlWPutsAWheelOnTheSelectedVertices) {
  click(at(100, 100));
  ASSERT_EQ(s().interaction.CurrentVertex, 1);
  ASSERT_TRUE(w<QMenu>("mnusel")->menuAction()->isVisible());
  QTest::keyClick(form.get(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(s().doc.Vertices[1].HasWheel, kTrue);
  EXPECT_EQ(s().doc.Vertices[1].Radius, 25);
}

TEST_F(SceneViewTest, FullTableCreatesNothingAndKeepsTheGesture) {
  // Fills all 200 slots with a grid of 20 columns and 10 rows, 30 units apart. The last vertex, i
  // = 199, is at (10 + 19 * 30, 10 + 9 * 30) = (580, 280), which leaves (625, 320) clear of the
  // grid.
  for (int i = 0; i < 200; ++i)
    AddVertex(s(), {.X = 10.0f + (i % 20) * 30, .Y = 10.0f + (i / 20) * 30, .phase = 1});
  ClearMultiSelect(s().interaction);
  frame();
  click(at(625, 320));  // empty space
  EXPECT_EQ(live(), 200);
  // A vertex that could not be made must not become the start of a chain, so the state stays Idle.
  EXPECT_EQ(s().interaction.DragState, Idle);
  EXPECT_EQ(s().interaction.CurrentVertex, 0);
  EXPECT_EQ(liveLinks(), 0);
  EXPECT_EQ(validateScene(s()), "");
}

}  // namespace
}  // namespace velk::testing
