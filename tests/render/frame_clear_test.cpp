// Each frame starts from a buffer in the ground colour, whatever earlier frames drew and
// whoever else wrote into the image: a renderer that has drawn other frames before gives
// the same pixels as a fresh one.
#include <QPainter>

#include "render_fixture.h"
#include "support/marked_full_scene.h"
#include "support/scene_builder.h"

namespace velk {
namespace {

class FrameClearTest : public RenderTest {
 protected:
  // The frame as a renderer that has drawn nothing before would draw it.
  QImage freshFrame(const Scene& scene) {
    Renderer fresh;
    fresh.resizeBuffer(r.Buffer.width(), r.Buffer.height());
    Scene copy = scene;
    RecordingControls same = c;
    DrawLikeWindow(fresh, copy, view, same);
    return fresh.Buffer;
  }
  void expectLikeFresh() {
    const QImage want = freshFrame(s);
    frame();
    EXPECT_TRUE(r.Buffer == want);
  }
};

TEST_F(FrameClearTest, EverythingOfEarlierFramesIsCleared) {
  // A full scene with every mark: rubber band, ring, target, wheels, crosses.
  view.handles = true;
  s = MarkedFullScene(640, 341);
  s.interaction.DragState = Linking;
  s.interaction.CurrentVertex = 10;
  s.interaction.MouseX = 630;
  s.interaction.MouseY = 2;
  frame();
  // Then the same scene moved, then shrunk to a corner, then empty.
  for (auto& v : s.doc.Vertices) v.X += 7.5f, v.Y -= 3.25f;
  expectLikeFresh();
  for (auto& v : s.doc.Vertices) v.X *= 0.1f, v.Y *= 0.1f;
  expectLikeFresh();
  s = Scene{};
  SetViewGeometry(s.view, 640, 341);
  expectLikeFresh();
  EXPECT_EQ(r.Buffer.pixel(630, 2), kWhite);
}

TEST_F(FrameClearTest, WritesByOthersAndAnotherGroundAreCleared) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 120, .Y = 100});
  NextLink(s.doc, {.id1 = a, .id2 = b, .phase = 1});
  frame();
  {
    QPainter p(&r.Buffer);  // somebody draws far from the scene
    p.fillRect(500, 10, 20, 20, QColor(255, 0, 0));
  }
  expectLikeFresh();
  s.view.GroundColour = Rgb{200, 210, 220};
  expectLikeFresh();
  s.view.GroundColour = Rgb{255, 255, 255};
  expectLikeFresh();
}

TEST_F(FrameClearTest, HoverRingBeyondItsLinkIsCleared) {
  // Handles and vertices off: the ring reaches further from the line than the line does.
  view.vertices = false;
  // The right end takes the lower slot, the order this scene has always had.
  const int right = NextVertex(s.doc, {.X = 300, .Y = 100});
  const int left = NextVertex(s.doc, {.X = 100, .Y = 100});
  NextLink(s.doc, {.id1 = left, .id2 = right, .phase = 1});
  s.interaction.HoverLink = 1;
  frame();
  s.doc.Links[1].InUse = kFalse;
  expectLikeFresh();
}

TEST_F(FrameClearTest, FarOffCoordinatesAndResizes) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100});
  const int b = NextVertex(s.doc, {.X = 3e9f, .Y = -3e9f, .Radius = 30000});
  NextLink(s.doc, {.id1 = a, .id2 = b, .phase = 1});
  frame();
  s.doc.Vertices[b].InUse = kFalse;
  s.doc.Links[1].InUse = kFalse;
  expectLikeFresh();
  r.resizeBuffer(300, 200);
  SetViewGeometry(s.view, 300, 200);
  expectLikeFresh();
}

TEST_F(FrameClearTest, TheChangedAreaIsTheWholeBufferAfterAnotherImageOrWriter) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 120, .Y = 100});
  NextLink(s.doc, {.id1 = a, .id2 = b, .phase = 1});
  frame();
  EXPECT_EQ(r.changedArea(), r.Buffer.rect());  // the first frame fills the whole buffer
  frame();
  const QRect drawn = r.changedArea();
  EXPECT_FALSE(drawn.isEmpty());
  EXPECT_TRUE(r.Buffer.rect().contains(drawn));
  EXPECT_NE(drawn, r.Buffer.rect());  // only around the link, both frames drew the same
  EXPECT_TRUE(drawn.contains(110, Row(100)));
  // A new image of the same size during a yield: all of it may differ from the picture
  // shown before.
  c.yields = 0;
  c.onYield = [&] {
    if (c.yields == 1) r.resizeBuffer(640, 341);
  };
  frame();
  c.onYield = nullptr;
  EXPECT_EQ(r.changedArea(), r.Buffer.rect());
  frame();
  EXPECT_EQ(r.changedArea(), drawn);
  {
    QPainter p(&r.Buffer);  // somebody draws into the image between frames
    p.fillRect(500, 10, 20, 20, QColor(255, 0, 0));
  }
  frame();
  EXPECT_EQ(r.changedArea(), r.Buffer.rect());
}

}  // namespace
}  // namespace velk
