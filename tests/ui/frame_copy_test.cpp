// The scene view copies and repaints only where the renderer drew, this frame or the one
// before: its image must still equal the back buffer after every frame, whatever changed.
#include <QTest>

#include "core/construct.h"
#include "form_fixture.h"
#include "support/scene_builder.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

class FrameCopyTest : public FormTest {
 protected:
  // The base set-up creates the form that start() needs. One frame is then drawn, so each test
  // begins with a view that has been painted once.
  void SetUp() override {
    FormTest::SetUp();
    start();
    frame();
  }
  ::testing::AssertionResult viewShowsBuffer() {
    const QImage& view = w<Surface>("Main")->image();
    const QImage& buffer = form->renderer().Buffer;
    // The two images may differ in size; only the area they share is compared, which keeps each
    // pixel() call inside both.
    const QRect both = view.rect().intersected(buffer.rect());
    for (int y = both.top(); y <= both.bottom(); ++y)
      for (int x = both.left(); x <= both.right(); ++x)
        if (view.pixel(x, y) != buffer.pixel(x, y))
          return ::testing::AssertionFailure() << "differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(FrameCopyTest, TheViewEqualsTheBufferAfterEveryFrame) {
  Scene& s = form->scene();
  for (int i = 0; i < 12; ++i) {
    // Places the vertices on a slanting line from 40, 60 to 535, 159. Every third one, from i = 0,
    // gets radius 14 and the others 0.
    const int a = AddVertex(s, {.X = 40.0f + 45 * i,
                                .Y = 60.0f + 9 * i,
                                .MomentX = 0.5 * i,
                                .MomentC = 3,
                                .Radius = static_cast<std::int16_t>(i % 3 ? 0 : 14),
                                .phase = 1});
    if (i > 0) AddLink(s, a, a - 1);
  }
  s.doc.Links[2].stren = 20;
  const struct {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so the scene is passed in as an
    // argument.
    void (*change)(Scene&);
  } steps[] = {
      {"nothing", [](Scene&) {}},
      {"a far vertex", [](Scene& s) { s.doc.Vertices[3].X = 630, s.doc.Vertices[3].Y = 330; }},
      {"back again", [](Scene& s) { s.doc.Vertices[3].X = 10, s.doc.Vertices[3].Y = 5; }},
      {"a vertex freed", [](Scene& s) { DeleteVertex(s.doc, 5); }},
      {"hover and selection",
       [](Scene& s) { s.interaction.HoverVertex = 2, s.interaction.Selected[7] = kTrue; }},
      {"another ground",
       [](Scene& s) {
         s.view.GroundColour = Rgb{230, 240, 250};
       }},
      {"the ground back",
       [](Scene& s) {
         s.view.GroundColour = Rgb{255, 255, 255};
       }},
      {"everything freed",
       [](Scene& s) {
         for (int i = 1; i <= MaxVertices; ++i) DeleteVertex(s.doc, i);
       }},
  };
  // The steps build on one another: vertex 3 goes to 630, 330 and then to 10, 5, so the pixels it
  // left behind must be renewed too.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(s);
    frame();
    EXPECT_TRUE(viewShowsBuffer());
  }
}

TEST_F(FrameCopyTest, ARunAndTheFullScreenSwitchKeepTheViewEqual) {
  Scene& s = form->scene();
  for (int i = 0; i < 20; ++i)
    AddVertex(s,
              {.X = 30.0f + 30 * i, .Y = 200.0f - 5 * i, .MomentX = 1.5, .MomentY = 2, .phase = 1});
  // From here frame() also calls cyclePhysics() as long as EditMode is SimulateMode.
  w<QAction>("mnuSimulate")->trigger();
  for (int f = 0; f < 40; ++f) {
    frame();
    // ASSERT stops at the first frame that differs, since later ones would mostly repeat the
    // failure.
    ASSERT_TRUE(viewShowsBuffer()) << "frame " << f;
  }
  // The switch changes the size of the view and of the buffer, so the comparison covers a new
  // area.
  w<QAction>("fs")->trigger();
  for (int f = 0; f < 10; ++f) {
    frame();
    ASSERT_TRUE(viewShowsBuffer()) << "full screen, frame " << f;
  }
  w<QAction>("fs")->trigger();
  frame();
  EXPECT_TRUE(viewShowsBuffer());
}

}  // namespace
}  // namespace velk::testing
