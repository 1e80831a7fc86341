// Where the window's file boxes open: in the dialog folder while they have nothing to
// propose; else at the current file (the file last opened, loaded as a preset or from the
// command line, or saved) or at the box's own last file, in its folder with its name
// proposed. A preset is proposed by name in the folder where saves go.
#include <QAction>
#include <QComboBox>
#include <QLockFile>
#include <filesystem>
#include <fstream>

#include "core/construct.h"
#include "files/scene_writer.h"
#include "form_fixture.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPair =
    "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;VX100|Y100|D1|H0|U0|C0|R0|P1|;"
    "VX160|Y100|D2|H0|U0|C0|R0|P1|;LA1|B2|L60|T0.9|S40|P0|N20|E0|M180|P1|;";

class FileBoxesTest : public FormTest {
 protected:
  // A scene file in a folder of its own below the scratch folder.
  std::string scene(const std::string& name) {
    fs::create_directories(fs::path(path(name)).parent_path());
    std::ofstream(path(name)) << kPair;
    return path(name);
  }
  // The folder and the name the last box was opened with.
  std::pair<std::string, std::string> lastBox() const {
    if (dialogs.folders.empty()) return {};
    return {dialogs.folders.back(), dialogs.names.back()};
  }
  std::pair<std::string, std::string> box(const std::string& name) const {
    return {fs::path(path(name)).parent_path().string(), fs::path(name).filename().string()};
  }
  void choose(const char* entry, const std::string& answer = {}) {
    dialogs.fileAnswers = {answer};
    w<QAction>(entry)->trigger();
  }
};

TEST_F(FileBoxesTest, WithNothingToProposeEveryBoxOpensInTheDialogFolder) {
  start();
  struct Case {
    const char* entry;
    const char* title;
  };
  const Case cases[] = {{"mnuOpen", "Open Bot File"},
                        {"mnuSave", "Save to Bot File"},
                        {"mnuSaveAs", "Save to Bot File"},
                        {"mnuExportPicture", "Export Picture"},
                        {"mnuRecordRun", "Record Run"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    choose(c.entry);  // cancelled
    EXPECT_EQ(dialogs.titles.back(), c.title);
    EXPECT_EQ(lastBox(), std::make_pair(folder, std::string()));
  }
}

TEST_F(FileBoxesTest, OpenAndSaveProposeTheCurrentFile) {
  start();
  const std::string opened = scene("bots/pair.velk");
  choose("mnuOpen", opened);
  ASSERT_EQ(form->scene().doc.VertexCount, 2);
  choose("mnuSave");
  EXPECT_EQ(lastBox(), box("bots/pair.velk"));
  choose("mnuOpen");
  EXPECT_EQ(lastBox(), box("bots/pair.velk"));

  // Saved elsewhere, that file is the current one.
  fs::create_directories(path("saved"));
  choose("mnuSaveAs", path("saved/copy.velk"));
  ASSERT_TRUE(fs::exists(path("saved/copy.velk")));
  choose("mnuSave");
  EXPECT_EQ(lastBox(), box("saved/copy.velk"));

  // New leaves the scene without a file: Save opens where the last save went, proposing no
  // name; Open proposes the last file opened.
  dialogs.confirmAnswers = {true};
  w<QAction>("mnuNew")->trigger();
  choose("mnuSaveAs");
  EXPECT_EQ(lastBox(), std::make_pair(path("saved"), std::string()));
  choose("mnuOpen");
  EXPECT_EQ(lastBox(), box("bots/pair.velk"));
}

TEST_F(FileBoxesTest, APresetIsProposedByNameWhereSavesGo) {
  start();
  QComboBox* presets = w<QComboBox>("Combo1");
  const int walker = presets->findText("Walker.velk");
  presets->setCurrentIndex(walker);
  emit presets->activated(walker);
  ASSERT_GT(form->scene().doc.VertexCount, 0);
  choose("mnuSave");
  EXPECT_EQ(lastBox(), std::make_pair(folder, std::string("Walker.velk")));
  choose("mnuOpen");
  EXPECT_EQ(
      lastBox(),
      std::make_pair(fs::path(std::string(VELK_BIN_DIR) + "/presets").lexically_normal().string(),
                     std::string("Walker.velk")));
}

TEST_F(FileBoxesTest, PicturesAndRecordingsProposeTheirOwnLastFile) {
  start();
  AddVertex(form->scene(), {.X = 100, .Y = 100, .phase = 1});
  frame();
  fs::create_directories(path("pictures"));
  fs::create_directories(path("films"));
  choose("mnuExportPicture", path("pictures/view.png"));
  ASSERT_TRUE(fs::exists(path("pictures/view.png")));
  choose("mnuExportPicture");
  EXPECT_EQ(lastBox(), box("pictures/view.png"));
  choose("mnuRecordRun");  // the recording has a memory of its own
  EXPECT_EQ(lastBox(), std::make_pair(folder, std::string()));

  choose("mnuRecordRun", path("films/run.gif"));
  ASSERT_TRUE(w<QAction>("mnuRecordRun")->isChecked());
  frame();
  w<QAction>("mnuRecordRun")->trigger();  // ends it
  ASSERT_TRUE(fs::exists(path("films/run.gif")));
  choose("mnuRecordRun");
  EXPECT_EQ(lastBox(), box("films/run.gif"));
  choose("mnuExportPicture");
  EXPECT_EQ(lastBox(), box("pictures/view.png"));
  // Neither is proposed by the scene's boxes.
  choose("mnuSave");
  EXPECT_EQ(lastBox(), std::make_pair(folder, std::string()));
}

// The start file is the current file; the box of a close that cannot keep the scene in the
// resume file (another window holds it) proposes it too.
TEST_F(FileBoxesTest, TheStartFileIsProposedAlsoAtClose) {
  const std::string file = scene("bots/start.velk");
  QLockFile other(QString::fromStdString(path("resume.velk.lock")));
  ASSERT_TRUE(other.tryLock(0));
  form->hide();
  form.reset();
  Form1Paths paths;
  paths.dialogFolder = folder;
  paths.presetsFolder = std::string(VELK_BIN_DIR) + "/presets";
  paths.resumeFile = path("resume.velk");
  paths.startFile = file;
  form = std::make_unique<Form1>(paths);
  form->setDialogs(&dialogs);
  start();
  ASSERT_EQ(form->scene().doc.VertexCount, 2);
  choose("mnuSaveAs");
  EXPECT_EQ(lastBox(), box("bots/start.velk"));
  // Changed, the scene is saved where the user says at close.
  AddVertex(form->scene(), {.X = 300, .Y = 200, .phase = 1});
  dialogs.fileAnswers = {path("bots/kept.velk")};
  form->close();
  EXPECT_EQ(lastBox(), box("bots/start.velk"));
  EXPECT_TRUE(fs::exists(path("bots/kept.velk")));
}

}  // namespace
}  // namespace velk::testing
