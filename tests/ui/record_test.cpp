// File > Export Picture... and Record Run... through the real window: the picture is the
// view as the renderer drew it, the recording holds the view's frames in real time, shows
// "REC" while it runs, ends when chosen again or when the mode changes, and changes
// neither the scene nor its timing.
#include <QAction>
#include <QImageReader>
#include <QLabel>
#include <filesystem>

#include "core/construct.h"
#include "files/scene_writer.h"
#include "form_fixture.h"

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

TEST_F(RecordTest, ARecordingHoldsTheFramesInRealTimeAndEndsWithTheMode) {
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
  w<QAction>("mnuConstruct")->trigger();
  frame();  // the mode changed: the recording ends
  EXPECT_FALSE(w<QAction>("mnuRecordRun")->isChecked());
  EXPECT_FALSE(rec()->isVisibleTo(form.get()));
  QImageReader gif(QString::fromStdString(path("run.gif")));
  ASSERT_TRUE(gif.canRead()) << gif.errorString().toStdString();
  // The recording began with the frame of the choice, and every other one after.
  std::vector<QImage> frames;
  for (QImage img = gif.read(); !img.isNull(); img = gif.read())
    frames.push_back(img.convertToFormat(QImage::Format_RGB32));
  ASSERT_EQ(frames.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(frames[i], kept[i]) << "frame " << i;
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
