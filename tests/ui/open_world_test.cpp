// The open world in the window: Options > Side Walls (the document's setting, one step of
// the history, read by the physics), View > Follow Bot, the camera's zoom and pan by the
// wheel, the keys and the middle button, and the full-screen layout keeping the camera.
#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "core/camera_moves.h"
#include "core/construct.h"
#include "core/physics.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/camera_input.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

class OpenWorldTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    frame();
  }
  Scene& s() { return form->scene(); }
  QWidget* view() { return w<QWidget>("Main"); }
  int steps() { return form->history().stack().index(); }
  QString undoText() { return w<QAction>("mnuUndo")->text(); }
  // A bar of two vertices drifting sideways without gravity or air: dx a step.
  void drifter(float x, float dx) {
    Document& d = s().doc;
    d.settings.Gravity = 0;
    d.settings.Atmosphere = 0;
    const int a = AddVertex(s(), {.X = x, .Y = 100, .MomentX = dx, .phase = 1});
    const int b = AddVertex(s(), {.X = x + 20, .Y = 100, .MomentX = dx, .phase = 1});
    AddLink(s(), a, b);
    ClearMultiSelect(s().interaction);
    frame();
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(form.get(), k, m);
    frame();
  }
  // A wheel event over the scene view at (x, y) in its pixels.
  void wheel(QPoint angle, Qt::KeyboardModifiers m, QPointF at = {100, 200}) {
    QWheelEvent e(at, view()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, m, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(view(), &e);
  }
  // A mouse event on the scene view with the buttons held after it.
  void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at) {
    QMouseEvent e(type, at, view()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view(), &e);
  }
  double meanX() const {
    double sum = 0;
    int n = 0;
    for (int i = 1; i <= MaxVertices; ++i)
      if (form->scene().doc.Vertices[i].InUse == kTrue) {
        sum += form->scene().doc.Vertices[i].X;
        ++n;
      }
    return sum / n;
  }
};

// Side Walls is the document's setting: one step, undone and redone with its check mark;
// without walls a bot passes the view's right edge, and nothing reverses the muscles.
TEST_F(OpenWorldTest, SideWallsIsOneStepOfTheDocumentThatThePhysicsReads) {
  QAction* walls = w<QAction>("mnuSideWalls");
  EXPECT_TRUE(walls->isChecked());
  EXPECT_TRUE(s().doc.SideWalls);
  drifter(600, 4);
  const Document before = s().doc;
  const int at = steps();
  walls->trigger();
  frame();
  EXPECT_FALSE(s().doc.SideWalls);
  EXPECT_FALSE(walls->isChecked());
  EXPECT_EQ(steps(), at + 1);
  EXPECT_EQ(undoText(), "&Undo Side Walls Off");
  EXPECT_NE(SceneText(s().doc).find(";S0;"), std::string::npos) << SceneText(s().doc);

  // The window's steps are those of the physics without walls, Auto Reverse checked.
  ASSERT_TRUE(w<QAction>("mnuAutoRev")->isChecked());
  w<QAction>("mnuSimulate")->trigger();
  PhysicsInputs in = WindowInputs(s().interaction, s().view, true, true);
  in.walls = false;
  for (int i = 0; i < 30; ++i) {
    Document expected = s().doc;
    RunSteps(expected, 1, in);
    form->cyclePhysics();
    ASSERT_TRUE(s().doc == expected) << i;
  }
  EXPECT_GT(s().doc.Vertices[2].X, s().view.RightWall);  // past where the wall stood
  EXPECT_EQ(s().doc.settings.MuscleSpeed, before.settings.MuscleSpeed);
  EXPECT_EQ(s().doc.LastWallHit, before.LastWallHit);

  // During a run the switch is a step of its own, and the run goes on after it.
  walls->trigger();
  frame();
  EXPECT_TRUE(s().doc.SideWalls);
  EXPECT_TRUE(walls->isChecked());
  EXPECT_TRUE(form->history().stack().undoText() == "Side Walls On");
  EXPECT_EQ(undoText(), "&Undo Simulation Run");  // the run that goes on
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_LE(s().doc.Vertices[2].X, s().view.RightWall);  // the wall stands again
  w<QAction>("mnuConstruct")->trigger();

  // Undo takes back the second run, the switch, the first run and the first switch.
  for (bool on : {true, false, false, true}) {
    w<QAction>("mnuUndo")->trigger();
    frame();
    EXPECT_EQ(s().doc.SideWalls, on);
    EXPECT_EQ(walls->isChecked(), on);
  }
  EXPECT_TRUE(s().doc == before);
  w<QAction>("mnuRedo")->trigger();
  frame();
  EXPECT_FALSE(s().doc.SideWalls);
  EXPECT_FALSE(walls->isChecked());
}

// Without walls, a bot at the left edge goes on leftwards and Auto Reverse never fires;
// with them it reverses the muscles at its first contact.
TEST_F(OpenWorldTest, WithoutWallsAutoReverseNeverFires) {
  drifter(30, -3);
  const float speed = s().doc.settings.MuscleSpeed;
  for (bool walls : {true, false}) {
    SCOPED_TRACE(walls ? "walls" : "no walls");
    const Document start = s().doc;
    if (!walls) w<QAction>("mnuSideWalls")->trigger();
    w<QAction>("mnuSimulate")->trigger();
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(s().doc.settings.MuscleSpeed, walls ? -speed : speed);
    if (walls)
      EXPECT_GE(s().doc.Vertices[1].X, 0.0f);
    else
      EXPECT_LT(s().doc.Vertices[1].X, -50.0f);
    w<QAction>("mnuConstruct")->trigger();
    frame();
    s().doc = start;  // as it was, walls and all
    s().doc.LastWallHit = 0;
  }
}

// Follow Bot moves the camera once a step after the step, as FollowBot on the view; without
// walls it goes where the bot goes, with them the view stays within their span.
TEST_F(OpenWorldTest, FollowBotKeepsTheBotAtTheCentre) {
  QAction* follow = w<QAction>("mnuFollowBot");
  EXPECT_FALSE(follow->isChecked());
  drifter(300, 3);
  const int at = steps();
  w<QAction>("mnuSideWalls")->trigger();
  w<QAction>("mnuSimulate")->trigger();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(s().view.camera.atHome()) << "off: the camera stays";

  key(Qt::Key_F6);
  ASSERT_TRUE(follow->isChecked());
  for (bool walls : {false, true}) {
    SCOPED_TRACE(walls ? "walls" : "no walls");
    for (int i = 0; i < 60; ++i) {
      View expected = s().view;
      Document next = s().doc;
      RunSteps(next, 1, WindowInputs(s(), true, true));
      FollowBot(expected, next, walls);
      form->cyclePhysics();
      ASSERT_EQ(s().view.camera, expected.camera) << i;
    }
    if (!walls) {
      // The mean X of the bot stays within the slack of the view's centre.
      EXPECT_GT(meanX(), 400);
      EXPECT_GT(s().view.camera.offsetX, 0);
      EXPECT_LE(std::abs(meanX() - s().view.camera.offsetX - 320), kFollowSlack + 0.5);
      w<QAction>("mnuSideWalls")->trigger();
    }
  }
  // At zoom 1 the 640-pixel view is the walls' span: the camera is back home.
  EXPECT_EQ(s().view.camera.offsetX, 0);
  // Zoomed in, it moves within the span: 0 .. (637 + 3) * 2 - 640.
  s().view.camera = Camera{.zoom = 2};
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_GT(s().view.camera.offsetX, 0);
  EXPECT_LE(s().view.camera.offsetX, 640.0 * 2 - 640);
  // View state only: the steps are the two switches and the run between them.
  EXPECT_EQ(steps(), at + 3);

  // In Construct mode nothing steps and nothing follows.
  w<QAction>("mnuConstruct")->trigger();
  const Camera still = s().view.camera;
  s().doc.Vertices[1].X += 300;
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(s().view.camera, still);
}

// The wheel with Ctrl zooms about the pointer, a step of the ladder per notch (parts of a
// notch add up); the wheel pans up and down, Shift or a sideways wheel left and right; the
// keys zoom about the centre and Actual Size goes home. None is a step of the history.
TEST_F(OpenWorldTest, WheelAndKeysZoomAndPanTheCamera) {
  drifter(300, 0);
  const int at = steps();
  const Document doc = s().doc;
  const QImage strip = form->renderer().CycleBuffer;
  const auto worldUnder = [&](float x, float y) {
    const ScreenTransform screen(s().view.camera, s().view.ViewHeight);
    return std::pair(screen.worldX(x), screen.worldY(y));
  };

  const auto point = worldUnder(100, 200);
  wheel({0, 120}, Qt::ControlModifier);
  EXPECT_EQ(s().view.camera.zoom, SteppedZoom(1, 1));
  const auto after = worldUnder(100, 200);
  EXPECT_NEAR(after.first, point.first, 1e-3);
  EXPECT_NEAR(after.second, point.second, 1e-3);
  wheel({0, -240}, Qt::ControlModifier);  // two notches out
  EXPECT_EQ(s().view.camera.zoom, SteppedZoom(1, -1));
  wheel({0, 60}, Qt::ControlModifier);  // half a notch: nothing yet
  EXPECT_EQ(s().view.camera.zoom, SteppedZoom(1, -1));
  wheel({0, 60}, Qt::ControlModifier);
  EXPECT_EQ(s().view.camera.zoom, 1);
  for (int i = 0; i < 20; ++i) wheel({0, 120}, Qt::ControlModifier);
  EXPECT_EQ(s().view.camera.zoom, kMaxZoom);

  key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_TRUE(s().view.camera.atHome());

  const struct {
    const char* name;
    QPoint angle;
    Qt::KeyboardModifiers modifiers;
    double offsetX, offsetY;  // after the event, from home
  } pans[] = {
      {"wheel up: the picture down, the sky in sight", {0, 120}, {}, 0, kWheelPanStep},
      {"wheel down at home: nothing below the floor", {0, -120}, {}, 0, 0},
      {"Shift+wheel up: the picture right", {0, 120}, Qt::ShiftModifier, -kWheelPanStep, 0},
      {"Shift+wheel down: the picture left", {0, -120}, Qt::ShiftModifier, kWheelPanStep, 0},
      {"a sideways wheel", {-120, 0}, {}, kWheelPanStep, 0},
      {"a sideways wheel with Shift", {120, 0}, Qt::ShiftModifier, -kWheelPanStep, 0},
      {"a quarter notch", {0, 30}, {}, 0, kWheelPanStep / 4},
  };
  for (const auto& p : pans) {
    SCOPED_TRACE(p.name);
    s().view.camera = Camera{};
    wheel(p.angle, p.modifiers);
    EXPECT_EQ(s().view.camera.offsetX, p.offsetX);
    EXPECT_EQ(s().view.camera.offsetY, p.offsetY);
    EXPECT_EQ(s().view.camera.zoom, 1);
  }

  // The keys: about the view's centre, the world point there stays.
  const struct {
    Qt::Key key;
    int steps;  // from zoom 1
  } keys[] = {{Qt::Key_Equal, 1}, {Qt::Key_Plus, 1}, {Qt::Key_Minus, -1}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    s().view.camera = Camera{};
    const auto centre = worldUnder(320, 170.5f);
    key(k.key, Qt::ControlModifier);
    EXPECT_EQ(s().view.camera.zoom, SteppedZoom(1, k.steps));
    EXPECT_NEAR(worldUnder(320, 170.5f).first, centre.first, 1e-3);
    EXPECT_NEAR(worldUnder(320, 170.5f).second, centre.second, 1e-3);
  }
  w<QAction>("mnuZoomIn")->trigger();
  w<QAction>("mnuZoomIn")->trigger();
  EXPECT_EQ(s().view.camera.zoom, SteppedZoom(1, 1));
  w<QAction>("mnuZoomOut")->trigger();
  EXPECT_EQ(s().view.camera.zoom, 1);
  PanView(s().view, 30, 20);
  w<QAction>("mnuZoomHome")->trigger();
  EXPECT_TRUE(s().view.camera.atHome());

  // The strip is drawn as before; the document and the history are untouched.
  frame();
  EXPECT_EQ(form->renderer().CycleBuffer, strip);
  EXPECT_TRUE(s().doc == doc);
  EXPECT_EQ(steps(), at);
}

// The middle button drags the picture and changes nothing else; its release ends a hold
// as every release does.
TEST_F(OpenWorldTest, MiddleDragPansAndOnlyPans) {
  drifter(300, 0);
  const Document doc = s().doc;
  const int at = steps();
  mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {200, 200});
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, {215, 230});
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, {230, 250});
  mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {230, 250});
  EXPECT_EQ(s().view.camera.offsetX, -30);
  EXPECT_EQ(s().view.camera.offsetY, 50);
  EXPECT_EQ(s().view.camera.zoom, 1);
  // After the release the mouse moves the picture no more.
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {300, 300});
  EXPECT_EQ(s().view.camera.offsetX, -30);
  frame();
  EXPECT_TRUE(s().doc == doc);
  EXPECT_EQ(steps(), at);
  EXPECT_EQ(s().interaction.DragState, Idle);  // no vertex made, no chain started
  // Up is as far as the floor lets it: the view never shows more below the floor.
  mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {200, 200});
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, {200, 100});
  mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {200, 100});
  EXPECT_EQ(s().view.camera.offsetY, 0);

  // In Simulate mode, a vertex held by the left button is let go at the middle release.
  s().view.camera = Camera{};
  w<QAction>("mnuSimulate")->trigger();
  frame();
  const QPointF on(s().doc.Vertices[1].X, s().view.ViewHeight - 3 - s().doc.Vertices[1].Y);
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, on + QPointF(0, 1));
  mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, on);
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, on);
  ASSERT_EQ(s().interaction.HeldVertex, 1);
  mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::LeftButton | Qt::MiddleButton, on);
  mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::LeftButton, on);
  EXPECT_EQ(s().interaction.HeldVertex, 0);
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, on);
}

// The full-screen layout keeps the camera where it is, and the walls move out with the
// view; a following camera then keeps within the wider span.
TEST_F(OpenWorldTest, FullScreenKeepsTheCamera) {
  drifter(300, 3);
  const Camera camera{.offsetX = 100, .offsetY = 30, .zoom = 2};
  s().view.camera = camera;
  key(Qt::Key_F11);
  frame();
  ASSERT_TRUE(w<QAction>("fs")->isChecked());
  ASSERT_GT(s().view.ViewWidth, 640);
  EXPECT_EQ(s().view.camera, camera);
  EXPECT_EQ(s().view.RightWall, s().view.ViewWidth - 3.0f);
  EXPECT_EQ(s().view.Ceiling, s().view.ViewHeight - 6.0f);
  EXPECT_EQ(form->renderer().Buffer.size(), view()->size());

  // Following with walls: within 0 .. floor((RightWall + 3) * zoom - ViewWidth).
  key(Qt::Key_F6);
  w<QAction>("mnuSimulate")->trigger();
  for (int i = 0; i < 100; ++i) frame();
  const double span = (s().view.RightWall + 3.0) * 2 - s().view.ViewWidth;
  EXPECT_NE(s().view.camera.offsetX, camera.offsetX) << "the camera followed";
  EXPECT_GE(s().view.camera.offsetX, 0);
  EXPECT_LE(s().view.camera.offsetX, std::floor(span));
  View settled = s().view;
  EXPECT_FALSE(FollowBot(settled, s().doc, true)) << "where FollowBot puts it";
  w<QAction>("mnuConstruct")->trigger();
  key(Qt::Key_F6);

  const Camera placed = s().view.camera;
  key(Qt::Key_F11);
  frame();
  ASSERT_FALSE(w<QAction>("fs")->isChecked());
  EXPECT_EQ(s().view.ViewWidth, 640);
  EXPECT_EQ(s().view.RightWall, 637.0f);
  EXPECT_EQ(s().view.camera, placed);
}

}  // namespace
}  // namespace velk::testing
