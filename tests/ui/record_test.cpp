// File > Export Picture... and Record Run... through the real window: the picture is the
// view as the renderer drew it, the recording holds the view's frames in real time across
// mode switches, shows "REC" while it runs, ends when chosen again, at a change of the
// view's size or at a load, and changes neither the scene nor its timing.
#include <QAction>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <functional>

#include "core/construct.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

class RecordTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    Scene& s = form->scene();
    const int a = AddVertex(s, {.X = 100, .Y = 150, .phase = 1});
    const int b = AddVertex(s, {.X = 180, .Y = 150, .Radius = 12, .phase = 1});
    AddLink(s, a, b);
    s.doc.Links[1].stren = 15;
    frame();
  }
  QLabel* rec() { return form->findChild<QLabel*>("INDrec"); }
  bool recording() { return w<QAction>("mnuRecordRun")->isChecked(); }
  void record(const std::string& name) {
    dialogs.fileAnswers = {path(name)};
    w<QAction>("mnuRecordRun")->trigger();
    ASSERT_TRUE(recording());
  }
  // The frames of a GIF file, each with its delay in milliseconds.
  struct Gif {
    std::vector<QImage> frames;
    std::vector<int> delays;
  };
  Gif read(const std::string& name) {
    Gif out;
    QImageReader gif(QString::fromStdString(path(name)));
    EXPECT_TRUE(gif.canRead()) << gif.errorString().toStdString();
    for (QImage img = gif.read(); !img.isNull(); img = gif.read()) {
      out.frames.push_back(img.convertToFormat(QImage::Format_RGB32));
      out.delays.push_back(gif.nextImageDelay());
    }
    return out;
  }
};

TEST_F(RecordTest, ExportPictureWritesTheViewAsDrawn) {
  dialogs.fileAnswers = {path("view.png")};
  const std::string before = SceneText(form->scene().doc);
  w<QAction>("mnuExportPicture")->trigger();
  const QImage png(QString::fromStdString(path("view.png")));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), form->renderer().Buffer);
  EXPECT_EQ(SceneText(form->scene().doc), before);
  // A folder that is not there: said, nothing written.
  dialogs.fileAnswers = {path("no-such-folder/view.png")};
  w<QAction>("mnuExportPicture")->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("no-such-folder"), std::string::npos);
}

TEST_F(RecordTest, ARecordingHoldsTheFramesInRealTime) {
  w<QAction>("mnuSimulate")->trigger();
  frame();
  dialogs.fileAnswers = {path("run.gif")};
  w<QAction>("mnuRecordRun")->trigger();
  ASSERT_TRUE(w<QAction>("mnuRecordRun")->isChecked());
  ASSERT_NE(rec(), nullptr);
  EXPECT_TRUE(rec()->isVisibleTo(form.get()));
  // Every other frame of Simulate mode is kept: the frames at 0, 2, 4, ... 18.
  std::vector<QImage> kept;
  for (int f = 0; f < 20; ++f) {
    frame();
    if (f % 2 == 0) kept.push_back(form->renderer().Buffer.copy());
  }
  EXPECT_FALSE(std::filesystem::exists(path("run.gif")));  // whole, at the end only
  w<QAction>("mnuRecordRun")->trigger();
  EXPECT_FALSE(w<QAction>("mnuRecordRun")->isChecked());
  EXPECT_FALSE(rec()->isVisibleTo(form.get()));
  // The recording began with the frame of the choice, and every other one after, each
  // shown for the two frames of 25 ms it stands for.
  const Gif gif = read("run.gif");
  ASSERT_EQ(gif.frames.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(gif.frames[i], kept[i]) << "frame " << i;
    EXPECT_EQ(gif.delays[i], 50) << "frame " << i;
  }
}

TEST_F(RecordTest, ARecordingGoesOnAcrossModeSwitchesInRealTime) {
  record("play.gif");
  // Construct mode keeps every third frame of 15 ms, Simulate mode every other of 25 ms;
  // each switch starts its mode's count afresh with the next frame.
  std::vector<QImage> kept;
  std::vector<int> expectedMs;  // the time each kept frame stands for
  auto frames = [&](int n, int every, int ms) {
    for (int f = 0; f < n; ++f) {
      frame();
      if (f % every == 0) {
        kept.push_back(form->renderer().Buffer.copy());
        expectedMs.push_back(every * ms);
      }
    }
  };
  frames(9, 3, 15);
  w<QAction>("mnuSimulate")->trigger();
  frames(10, 2, 25);
  EXPECT_TRUE(recording());
  EXPECT_TRUE(rec()->isVisibleTo(form.get()));
  w<QAction>("mnuConstruct")->trigger();
  frames(6, 3, 15);
  EXPECT_TRUE(recording());
  w<QAction>("mnuRecordRun")->trigger();
  const Gif gif = read("play.gif");
  ASSERT_EQ(gif.frames.size(), kept.size());
  // The delays are whole hundredths: each stretch of one mode keeps its time within one.
  std::size_t i = 0;
  for (const auto& [count, ms] : {std::pair{3, 45}, std::pair{5, 50}, std::pair{2, 45}}) {
    int sum = 0;
    for (int k = 0; k < count; ++k, ++i) {
      EXPECT_EQ(gif.frames[i], kept[i]) << "frame " << i;
      sum += gif.delays[i];
    }
    EXPECT_NEAR(sum, count * ms, 10) << "the stretch ending with frame " << i;
  }
}

TEST_F(RecordTest, LoadsAndViewSizeChangesEndARecordingEditsAndUndoDoNot) {
  // A run, so that Undo has a step to take back.
  w<QAction>("mnuSimulate")->trigger();
  for (int f = 0; f < 5; ++f) frame();
  w<QAction>("mnuConstruct")->trigger();
  frame();
  ASSERT_TRUE(SaveTextFile(path("other.velk"), "M0;VX10|Y10|D1|;VX60|Y10|D2|;"));
  struct Case {
    const char* name;
    std::function<void()> act;
    bool ends;
  };
  const Case cases[] = {
      {"Undo", [&] { w<QAction>("mnuUndo")->trigger(); }, false},
      {"Redo", [&] { w<QAction>("mnuRedo")->trigger(); }, false},
      {"New answered No",
       [&] {
         dialogs.confirmAnswers = {false};
         w<QAction>("mnuNew")->trigger();
       },
       false},
      {"Open cancelled",
       [&] {
         dialogs.fileAnswers = {""};
         w<QAction>("mnuOpen")->trigger();
       },
       false},
      {"New",
       [&] {
         dialogs.confirmAnswers = {true};
         w<QAction>("mnuNew")->trigger();
       },
       true},
      {"Open into the empty scene",
       [&] {
         dialogs.fileAnswers = {path("other.velk")};
         w<QAction>("mnuOpen")->trigger();
       },
       true},
      {"a preset",
       [&] {
         QComboBox* presets = w<QComboBox>("Combo1");
         const int walker = presets->findText("Walker.velk");
         presets->setCurrentIndex(walker);
         emit presets->activated(walker);
       },
       true},
      {"Open over a scene",
       [&] {
         dialogs.confirmAnswers = {true};
         dialogs.fileAnswers = {path("other.velk")};
         w<QAction>("mnuOpen")->trigger();
       },
       true},
      {"full screen on", [&] { QTest::keyClick(form.get(), Qt::Key_F11); }, true},
      {"full screen off", [&] { QTest::keyClick(form.get(), Qt::Key_F11); }, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "case" + std::to_string(n++) + ".gif";
    record(name);
    frame();
    c.act();
    frame();
    frame();
    EXPECT_EQ(recording(), !c.ends);
    EXPECT_EQ(rec()->isVisibleTo(form.get()), !c.ends);
    EXPECT_EQ(std::filesystem::exists(path(name)), c.ends);  // an ended recording is in place
    if (recording()) w<QAction>("mnuRecordRun")->trigger();
    EXPECT_GE(read(name).frames.size(), 1u);
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

// What the view shows is recorded, camera and all: off home, and following the bot.
TEST_F(RecordTest, ARecordingHoldsTheViewThroughTheCamera) {
  Scene& s = form->scene();
  s.view.camera = Camera{.offsetX = -60, .offsetY = 40, .zoom = 1.5};
  w<QAction>("mnuSideWalls")->trigger();
  w<QAction>("mnuFollowBot")->trigger();
  s.doc.Vertices[1].MomentX = s.doc.Vertices[2].MomentX = 4;
  w<QAction>("mnuSimulate")->trigger();
  frame();
  record("camera.gif");
  std::vector<QImage> shown;
  Surface* view = w<Surface>("Main");
  for (int f = 0; f < 12; ++f) {
    frame();
    if (f % 2 == 0) shown.push_back(view->image().copy());
  }
  w<QAction>("mnuRecordRun")->trigger();
  EXPECT_NE(s.view.camera.offsetX, -60) << "the camera followed the bot";
  const Gif gif = read("camera.gif");
  ASSERT_EQ(gif.frames.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(gif.frames[i], shown[i]) << i;
  // The same scene from the camera at home is another picture.
  Scene home = s;
  home.view.camera = Camera{};
  Renderer renderer;
  renderer.resizeBuffer(home.view.ViewWidth, home.view.ViewHeight);
  renderer.drawScene(home, ViewOptions{}, [] {});
  EXPECT_NE(renderer.Buffer, gif.frames.back());
}

TEST_F(RecordTest, ChosenAgainTheRecordingEnds) {
  dialogs.fileAnswers = {path("construct.gif")};
  w<QAction>("mnuRecordRun")->trigger();
  for (int f = 0; f < 6; ++f) frame();
  w<QAction>("mnuRecordRun")->trigger();
  EXPECT_FALSE(w<QAction>("mnuRecordRun")->isChecked());
  QImageReader gif(QString::fromStdString(path("construct.gif")));
  EXPECT_EQ(gif.imageCount(), 2);  // frames 0 and 3 of Construct mode's every third
}

}  // namespace
}  // namespace velk::testing
